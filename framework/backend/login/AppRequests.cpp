#include "framework/backend/login/AppRequests.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/backend/login/OrvaneLogin.h"
#include "framework/core/attributes/Json.h"
#include "support/Text.h"

namespace Orvane::Login {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;
using Network::HttpRequest;
using Network::HttpResponse;

AttrDic Addressees(const UserList& recipients) {
    std::vector<UserMapping> accounts;
    for (const auto& user : recipients) {
        if (const auto [id, provider] = user->AppRequestRecipient(); !id.empty()) {
            accounts.push_back({id, provider.empty() ? std::string(kBackendProvider) : provider});
        }
    }
    return GroupByProvider(accounts);
}

/// The reply is a list of requests, or holds them under their ids.
std::vector<AppRequest> ReadRequests(const Attr& reply) {
    std::vector<AppRequest> requests;
    for (const auto& [key, value] : reply.AsDic()) {
        AttrDic data = value.AsDic();
        if (reply.IsDic()) {
            data.Set("id", key);
        }
        requests.emplace_back(data["type"].ToString(), data);
    }
    return requests;
}

} // namespace

void AppRequests::SendAppRequest(const AppRequest& request, Base::ErrorDelegate callback) {
    if (m_login.CheckFakeEnvironment(callback)) {
        return;
    }
    HttpRequest call = m_login.SessionRequest(OrvaneLogin::AppRequestsUri);
    const AttrDic body{{"type", request.Type}, {"to", Addressees(request.Recipients)}};
    call.SetBody(Attributes::JsonAttrSerializer().Serialize(body));
    m_login.Send(std::move(call), [=, this](const HttpResponse& response) {
        const Error error = m_login.m_errors.HandleResponseErrors(response, ErrorType::AppRequest);
        error.HasError() ? Complete(callback, error) : NotifyRecipients(request, 0, callback);
    });
}

void AppRequests::NotifyRecipients(const AppRequest& request, std::size_t linkIndex,
                                   const Base::ErrorDelegate& callback) {
    const auto links = m_login.Links().All();
    if (linkIndex >= links.size()) {
        Complete(callback, Error());
        return;
    }
    const auto onAnswer = [=, this](const Error& error) {
        error.HasError() ? Complete(callback, error) : NotifyRecipients(request, linkIndex + 1, callback);
    };
    links[linkIndex]->NotifyAppRequestRecipients(request, Support::Weakly(&m_login, onAnswer));
}

void AppRequests::GetReceivedAppRequests(AppRequestDelegate callback) {
    if (m_login.FakeEnvironment()) {
        Complete(callback, std::vector<AppRequest>(), Error());
        return;
    }
    HttpRequest call = m_login.SessionRequest(OrvaneLogin::AppRequestsUri);
    call.SetMethod(HttpRequest::MethodType::GET);
    m_login.Send(std::move(call), [=, this](const HttpResponse& response) {
        std::vector<AppRequest> requests;
        Error error = m_login.m_errors.HandleResponseErrors(response, ErrorType::ReceiveAppRequests);
        try {
            if (!error.HasError()) {
                requests = ReadRequests(Attributes::JsonAttrParser().Parse(response.Body()).value_or(Attr()));
            }
        } catch (const Support::Exception& failure) {
            error =
                m_login.m_errors.NotifyError(ErrorType::ReceiveAppRequests, Error(failure.what()), {{"data", Attr()}});
        }
        Complete(callback, requests, error);
    });
}

void AppRequests::DeleteAppRequest(std::span<const std::string> ids, Base::ErrorDelegate callback) {
    if (m_login.CheckFakeEnvironment(callback)) {
        return;
    }
    HttpRequest call = m_login.SessionRequest(OrvaneLogin::AppRequestsUri);
    call.SetMethod(HttpRequest::MethodType::DELETE);
    call.AddQueryParam("request_ids", Support::Join(ids, ","));
    m_login.Send(std::move(call), [=, this](const HttpResponse& response) {
        Complete(callback, m_login.m_errors.HandleResponseErrors(response, ErrorType::ReceiveAppRequests));
    });
}

} // namespace Orvane::Login
