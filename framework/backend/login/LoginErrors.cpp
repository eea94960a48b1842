#include "framework/backend/login/LoginErrors.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/backend/login/OrvaneLogin.h"
#include "framework/core/attributes/AttrUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/http/Url.h"

#include <fmt/format.h>

namespace Orvane::Login {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;
using Network::HttpResponse;

constexpr std::string_view kHttpCode = "http_code";
constexpr std::size_t kSignatureUidLength = 8;

/// The error object in the body of a failure.
Error BodyError(const HttpResponse& response) {
    return response.HasError() ? Attributes::AttrUtils::GetError(response.TryParseJson()).value_or(Error()) : Error();
}

/// The best account there is of a failure; empty for a success.
Error GeneralError(const HttpResponse& response) {
    if (!response.HasError()) {
        return {};
    }
    if (const Error error = BodyError(response); error.HasError()) {
        return error;
    }
    return response.GetError().HasError() ? response.GetError()
                                          : Error(response.StatusCode(), HttpResponse::ServerErrorMessage);
}

} // namespace

Error LoginErrors::HandleLoginErrors(const HttpResponse& response) {
    switch (response.StatusCode()) {
    case ForceUpgradeError:
        LoadGenericData(response);
        return NotifyStatus(response, ErrorType::Upgrade, Error(kUpgradeMessage));
    case NotSupportedDeviceError:
        LoadGenericData(response);
        return NotifyStatus(response, ErrorType::DeviceNotSupported,
                            Error(NotSupportedDeviceError, "The device is not supported."));
    case InvalidSecurityTokenError:
        return NotifyStatus(response, ErrorType::InvalidSecurityToken, Error("The user cannot be recovered."));
    case InvalidPrivilegeTokenError:
        m_login.SetPrivilegeToken({});
        m_login.Identity().ImpersonatedUserId = 0;
        return NotifyStatus(response, ErrorType::InvalidPrivilegeToken, Error("Privilege token is invalid."));
    case MaintenanceMode:
        if (!BodyError(response).HasError()) {
            return HandleResponseErrors(response, ErrorType::Login);
        }
        [[fallthrough]];
    default: return NotifyStatus(response, ErrorType::Login, GeneralError(response));
    }
}

Error LoginErrors::HandleLinkErrors(const HttpResponse& response) {
    switch (response.StatusCode()) {
    case InvalidLinkDataError:
        return NotifyStatus(response, ErrorType::InvalidLinkData, Error("Link data is invalid."));
    case InvalidProviderTokenError:
        return NotifyStatus(response, ErrorType::InvalidProviderToken, Error("Provider token is invalid."));
    default: return NotifyStatus(response, ErrorType::Link, GeneralError(response));
    }
}

Error LoginErrors::HandleResponseErrors(const HttpResponse& response, ErrorType kind) {
    if (response.StatusCode() == MaintenanceMode) {
        LoadGenericData(response);
        return NotifyStatus(response, ErrorType::MaintenanceMode, Error("Game is under maintenance."));
    }
    if (response.StatusCode() == InvalidSessionError) {
        return NotifyStatus(response, ErrorType::InvalidSession, Error("Session is invalid."));
    }
    if (response.HasConnectionError()) {
        const char* message = response.StatusCode() == HttpResponse::TimeOutError
                                  ? "The connection timed out."
                                  : "The connection could not be established.";
        return NotifyStatus(response, ErrorType::Connection, Error(response.ErrorCode(), message));
    }
    return NotifyStatus(response, kind, GeneralError(response));
}

void LoginErrors::LoadGenericData(const HttpResponse& response) {
    // As in a reply that succeeds, what is cut short is not taken.
    m_login.LoadGenericData(response.TryParseWholeJson().value_or(Attr())[OrvaneLogin::AttrKeyGenericData].AsDic());
}

Error LoginErrors::NotifyStatus(const HttpResponse& response, ErrorType kind, const Error& error) {
    return error.HasError() ? NotifyError(kind, error, {{kHttpCode, response.StatusCode()}}) : error;
}

Error LoginErrors::NotifyError(ErrorType kind, const Error& error, const AttrDic& data) {
    AttrDic shown = Network::RedactAttr(data).AsDic();
    const std::string status = data.ContainsKey(kHttpCode) ? '-' + data[kHttpCode].ToString() : "";
    shown.Set(AttrKeySignature, fmt::format("{}{}:{}", static_cast<int>(kind), status, SignatureSuffix()));
    TrackError(kind, error, data[kHttpCode].ToInt());
    RaiseSafely(IsLinkError(kind) ? m_login.LinkErrorEvent() : m_login.ErrorEvent(), kind, error, shown);
    return error;
}

std::string LoginErrors::SignatureSuffix() const {
    const std::string id = fmt::format("{:X}", m_login.UserId());
    if (!m_login.DeviceInfo) {
        return id;
    }
    const std::string uid = m_login.DeviceInfo->Uid();
    return id + ':' + uid.substr(0, uid.size() >= kSignatureUidLength ? kSignatureUidLength : 0);
}

void LoginErrors::TrackError(ErrorType kind, const Error& error, int httpCode) {
    if (!m_login.TrackEvent || !CanTrackLoginError(error.Code())) {
        return;
    }
    const AttrDic details{{"error_type", static_cast<int>(kind)},
                          {"error_code", error.Code()},
                          {"error_desc", error.Msg()},
                          {kHttpCode, httpCode}};
    m_login.Track(IsLinkError(kind) ? "errors.link_error" : "errors.login_error",
                  {{"error", AttrDic{{"login", details}}}});
}

bool LoginErrors::CanTrackLoginError(int code) {
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    if (code == m_lastTrackedCode && now - m_lastTrackedTimestamp < TrackErrorMinElapsedTime) {
        return false;
    }
    m_lastTrackedTimestamp = now;
    m_lastTrackedCode = code;
    return true;
}

} // namespace Orvane::Login
