/*
 * Provides logins that work without a player's account: one hands out empty game data, the other
 * downloads a configuration and passes it to the handlers that normally receive a user's data. The
 * download's request can be changed by handlers before it is sent. Its reply is checked as a
 * whole, then read, and any failure is both raised as an event and given to the callback.
 */
#include "framework/backend/login/AccountlessLogins.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/core/attributes/JsonStreamReader.h"
#include "framework/http/Url.h"

#include <fmt/format.h>

namespace Orvane::Login {

using Base::Error;

void AccountlessLogin::SetupHttpRequest(Network::HttpRequest& request, std::string_view path) {
    request.SetUrl(Utils::StringUtils::CombineUri(m_baseUrl, path));
}

void EmptyLogin::Login(Base::ErrorDelegate callback) {
    // Raised before the callback, so the data handlers have run by the time the login reports
    // success.
    RaiseEmptyGameData();
    Complete(callback, Error());
}

std::string ConfigLoginEnvironment::Endpoint() const {
    return fmt::format("{}/products/{}/envs/{}/download", Server, GameId, Environment);
}

void ConfigLogin::Login(Base::ErrorDelegate callback) {
    Network::HttpRequest request(BaseUrl());
    HttpRequestEvent().Raise(request);
    m_httpClient->Send(std::move(request), Support::Weakly(this, [=, this](const Network::HttpResponse& response) {
                           Complete(callback, OnResponse(response));
                       }));
}

Error ConfigLogin::OnResponse(const Network::HttpResponse& response) {
    Error error = response.GetError();
    std::string signature;
    if (response.HasError()) {
        // Only a failed request carries its redacted body as the signature. A body that is not
        // JSON leaves it empty.
        signature = Network::RedactAttr(response.TryParseJson().value_or("")).ToString();
    } else {
        try {
            // The document is the game's data as a login reply holds it, so one cut short is refused before any of
            // it is taken.
            const IO::Bytes& body = response.Body();
            const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
            // A blank body passes even if the check finds a problem with it.
            if (const auto problem = Attributes::WholeDocumentProblem(text);
                problem && !Attributes::IsBlankJson(text)) {
                throw Support::FormatException("The configuration is not whole: " + *problem);
            }
            // Runs the handlers inside this `try`, so an exception of theirs derived from
            // `std::exception` also fails the login.
            ReadConfig(body);
            return {};
        } catch (const std::exception& failure) {
            error = Error(failure.what());
        }
    }
    // A failed response may carry no error of its own. The status code then makes one, so that a
    // failure never looks like success.
    if (!error.HasError()) {
        error = Error(response.StatusCode(), "Could not load the configuration.");
    }
    RaiseSafely(ErrorEvent(), ErrorType::GameDataParse, error, Attributes::AttrDic{{AttrKeySignature, signature}});
    return error;
}

void ConfigLogin::ReadConfig(const IO::Bytes& document) {
    Attributes::ConfigStreamReader reader(document);
    // The reply's opening brace, its one property's name, and the start of that property's value.
    for (int token = 0; token < 3; ++token) {
        // For `{"a":{...}}` the three reads take `{`, the name `a` and the inner `{`, which leaves
        // the reader at the data itself.
        reader.Read();
    }
    // Stream handlers take precedence, and the document is parsed into memory only if there are
    // none.
    if (NewUserStreamEvent().HasHandlers()) {
        bool accepted = true;
        NewUserStreamEvent().Raise(&reader, accepted);
    } else if (NewUserEvent().HasHandlers()) {
        NewUserEvent().Raise(reader.ParseElement(), false);
    }
}

} // namespace Orvane::Login
