/*
 * Runs a login from its first request to its callback, and prepares requests that belong to the
 * session. `Login` leads to `Attempt`, which ends the login or sends a request whose answer comes
 * to `OnLoginResponse`; from there it goes back to `Attempt` for a retry or on to `EndLogin`. Two
 * counters bound the retries over all attempts of one login, and `EndLogin` refills them. An
 * attempt looks at the launch link before it makes a request, as the link may change the server
 * and the user that the address is built from.
 */
#include "framework/backend/login/OrvaneLogin.h"

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/login/Callbacks.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/http/Url.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Orvane::Login {
namespace {

using Attributes::AttrDic;
using Base::Error;
using Base::ErrorDelegate;
using Network::HttpRequest;
using Network::HttpResponse;
using Network::UrlParts;

constexpr std::string_view kLoadExternalSourceHost = "load-external-user";

/// With a scheme and a final slash, if it is not empty.
std::string Normalise(std::string_view url) {
    // An address without a scheme is taken as http. An empty one stays empty, so callers can tell
    // that no server is set.
    const std::string fixed = Utils::StringUtils::FixBaseUri(url);
    return fixed.empty() || !UrlParts(fixed).scheme.empty() ? fixed : "http://" + fixed;
}

void AddDeviceParams(AttrDic& params, const Hardware::IDeviceInfo& device, const std::string& language,
                     const std::string& privilegeToken) {
    params.Set("device_model", device.String());
    params.Set("client_version", device.AppInfo().ShortVersion());
    params.Set("platform", device.Platform());
    params.Set("client_language", language);
    params.Set("device_language", device.AppInfo().Language());
    params.Set("client_build", device.AppInfo().Version());
    params.Set("client_appid", device.AppInfo().Id());
    params.Set("device_os", device.PlatformVersion());
    params.Set("device_adid", device.AdvertisingId());
    params.Set("device_adid_enabled", device.AdvertisingIdEnabled() ? "1" : "0");
    if (!privilegeToken.empty()) {
        params.Set("privileged_session_token", privilegeToken);
    }
    params.Set("device_total_memory", std::to_string(device.MemoryInfo().TotalMemory()));
    params.Set("device_used_memory", std::to_string(device.MemoryInfo().UsedMemory()));
    params.Set("device_total_storage", std::to_string(device.StorageInfo().TotalStorage()));
    params.Set("device_used_storage", std::to_string(device.StorageInfo().UsedStorage()));
    params.Set("device_max_texture_size", std::to_string(device.MaxTextureSize()));
    params.Set("device_screen_width", Support::ToText(device.ScreenSize().x));
    params.Set("device_screen_height", Support::ToText(device.ScreenSize().y));
    params.Set("device_screen_dpi", Support::ToText(device.ScreenDpi()));
    params.Set("device_cpu_cores", std::to_string(device.CpuCores()));
    params.Set("device_cpu_freq", std::to_string(device.CpuFreq()));
    params.Set("device_cpu_model", device.CpuModel());
    params.Set("device_opengl_vendor", device.OpenglVendor());
    params.Set("device_opengl_renderer", device.OpenglRenderer());
    params.Set("device_opengl_shading", std::to_string(device.OpenglShadingVersion()));
    params.Set("device_opengl_version", device.OpenglVersion());
    params.Set("device_opengl_memory", std::to_string(device.OpenglMemorySize()));
}

AttrDic Timings(const HttpResponse& response) {
    // Size and speed are sent divided by 1024: a download size of 2048 is told as 2.
    return {{"duration", response.Duration()},
            {"transfer_duration", response.TransferDuration},
            {"connection_duration", response.ConnectionDuration},
            {"download_size", response.DownloadSize / 1024},
            {"download_speed", response.DownloadSpeed / 1024}};
}

} // namespace

// Members are initialised in the order of their declaration, so `m_config` has to be declared
// ahead of the two counters that read it.
OrvaneLogin::OrvaneLogin(std::shared_ptr<Network::IHttpClient> client, LoginConfig config)
    : m_httpClient(std::move(client)), m_config(std::move(config)),
      m_securityTokenRetries(m_config.SecurityTokenErrors), m_connectivityRetries(m_config.ConnectivityErrors) {
    OrvaneLogin::SetBaseUrl(m_config.BaseUrl);
    // Added after `SetBaseUrl`, in its normalised form, so that a launch link can lead back to the
    // first server once another has been set.
    m_config.TrustedUrls.push_back(m_baseUrl);
}

// The request goes first, while the client that sent it and the state that its answer would change
// are still in place.
void OrvaneLogin::Dispose() {
    AbandonLoginRequest();
    m_users.ClearUsersCache();
    m_users.ClearFriends();
    m_links.Clear();
    m_httpClient->Dispose();
    NewUserStreamEvent().Clear();
    ConfirmLinkEvent().Clear();
}

// The address is checked before it is stored, so a refused one leaves the old in force. An empty
// address is accepted.
void OrvaneLogin::SetBaseUrl(std::string_view url) {
    std::string base = Normalise(url);
    if (!base.empty() && !UrlParts(base).IsAbsolute()) {
        throw Support::ArgumentException("Invalid base Url.");
    }
    m_baseUrl = std::move(base);
}

std::string OrvaneLogin::Language() const {
    return Localization ? Localization->CurrentLanguage() : std::string();
}

// When this answers true, the callback has already been given its error, so the caller has to
// return without calling it again.
bool OrvaneLogin::CheckFakeEnvironment(const ErrorDelegate& callback) const {
    if (!FakeEnvironment()) {
        return false;
    }
    Complete(callback, Error("Not supported"));
    return true;
}

// The base ends in a slash and the path loses its leading one, so neither is doubled: user 42
// without device info and the path "/login" give "42/0/login" after the base.
std::string OrvaneLogin::GetUrl(std::string_view path) {
    const std::string device = DeviceInfo ? Utils::StringUtils::EscapeDataString(DeviceInfo->Uid()) : "0";
    return fmt::format("{}{}/{}/{}", FakeEnvironment() ? DefaultBaseUrl : m_baseUrl, UserId(), device,
                       Support::TrimStart(path, "/"));
}

// A timeout of 0 counts as not set, and one that the caller chose is kept. The method and the
// address are replaced whatever they were.
void OrvaneLogin::SetupHttpRequest(HttpRequest& request, std::string_view path) {
    if (request.Timeout() == 0) {
        request.SetTimeout(Timeout);
    }
    if (request.ActivityTimeout() == 0) {
        request.SetActivityTimeout(ActivityTimeout);
    }
    request.SetMethod(HttpRequest::MethodType::POST);
    request.SetUrl(GetUrl(path));
    if (const std::string session = SessionId(); !session.empty()) {
        request.AddQueryParam(HttpParamSessionId, session);
    }
}

HttpRequest OrvaneLogin::SessionRequest(std::string_view path) {
    HttpRequest request;
    SetupHttpRequest(request, path);
    return request;
}

std::shared_ptr<Network::IHttpConnection> OrvaneLogin::Send(HttpRequest request,
                                                            Network::HttpResponseDelegate callback) {
    return m_httpClient->Send(std::move(request), Support::Weakly(this, std::move(callback)));
}

// Takes from the same count as the login's own retries, but stops at 0 instead of going below it:
// with 1 left it answers true and leaves 0, and the next call answers false.
bool OrvaneLogin::TakeConnectivityRetry(const HttpResponse& response) {
    const bool retry = response.HasRecoverableError() && m_connectivityRetries > 0;
    m_connectivityRetries -= retry;
    return retry;
}

void OrvaneLogin::Track(const std::string& name, const AttrDic& data) const {
    Complete(TrackEvent, name, data, nullptr);
}

void OrvaneLogin::SetAppSource(const Orvane::AppEvents::AppSource& source) {
    if (source.Empty() || source.Host() != kLoadExternalSourceHost) {
        return;
    }
    // Kept in a variable because `Find` answers pointers into it, which are used further down.
    const Utils::StringMap parameters = source.Parameters();
    if (const std::string* url = parameters.Find("envurl")) {
        // Checked before anything of the link is applied: a refused server also drops the token
        // and the user id, so neither takes effect with the server in use. An address that passes
        // is absolute, so `SetBaseUrl` does not throw on it.
        if (!IsTrusted(*url)) {
            Host::LogWarning("A launch link that leads to an unknown server was ignored.");
            return;
        }
        SetBaseUrl(*url);
    }
    if (const std::string* token = parameters.Find("privilegedToken")) {
        m_privilegeToken = *token;
    }
    const std::string* text = parameters.Find("userId");
    // A missing or unreadable id changes nothing. When a retry reads the same link again, `UserId`
    // already answers the impersonated id, so this is not repeated.
    if (const auto id = Support::Parse<std::uint64_t>(text != nullptr ? *text : ""); id && *id != UserId()) {
        m_identity.ImpersonatedUserId = *id;
        if (CommandQueue) {
            CommandQueue->SetAutoSyncEnabled(false);
        }
    }
}

// Compares scheme and authority in lower case and leaves out the path, so another port or http in
// place of https makes another server. An address that is not absolute gives an empty text, which
// is refused before the search, since the list may hold an empty base address that would match it.
bool OrvaneLogin::IsTrusted(std::string_view url) const {
    const auto serverOf = [](std::string_view address) {
        const std::string base = Normalise(address);
        const UrlParts parts(base);
        return parts.IsAbsolute() ? Support::ToLower(fmt::format("{}://{}", parts.scheme, parts.authority)) : "";
    };
    const std::string server = serverOf(url);
    return !server.empty() && std::ranges::count(m_config.TrustedUrls, server, serverOf) > 0;
}

void OrvaneLogin::LoginLinks(ErrorDelegate callback) {
    m_links.LoginLinks(LinkInfo::Filter::Normal, std::move(callback));
}

void OrvaneLogin::Login(ErrorDelegate callback) {
    const auto pin = Pin();
    m_identity.RetryFailedRead();
    Track("game.loading", {});
    Attempt(callback, 0);
}

// Listeners are told before the new login starts. It has no callback, so its outcome reaches
// nobody through one.
void OrvaneLogin::Restart() {
    RaiseSafely(RestartEvent());
    Login(nullptr);
}

void OrvaneLogin::Attempt(const ErrorDelegate& callback, int lastErrorCode) {
    if (AppEvents) {
        SetAppSource(AppEvents->Source());
    }
    m_links.DropConfirmations();
    AbandonLoginRequest();
    // The counts are tested for being below zero, not at it, so a count of 0 still allows the
    // attempt at hand. The error carries the code of the answer that used up the last retry.
    if (m_securityTokenRetries < 0) {
        const Error error(lastErrorCode, "Max amount of login retries reached.");
        EndLogin(m_errors.NotifyError(ErrorType::LoginMaxRetries, error), callback);
    } else if (m_connectivityRetries < 0) {
        const Error error(lastErrorCode, "There was an error with the connection.");
        EndLogin(m_errors.NotifyError(ErrorType::Connection, error), callback);
    } else if (FakeEnvironment()) {
        EndLogin(StartWithoutReply([this] { RaiseEmptyGameData(); }), callback);
    } else {
        SendLoginRequest(callback);
    }
}

void OrvaneLogin::SendLoginRequest(const ErrorDelegate& callback) {
    HttpRequest request = CreateLoginRequest();
    RaiseSafely(HttpRequestEvent(), request);
    // Guards against an answer that arrives inside `Send`. If request 1 is refused there, the
    // nested attempt sends request 2 and stores its connection; back here 1 is no longer the
    // latest number, so the connection of 2 stays and can still be cancelled.
    const int number = ++m_loginRequests;
    const auto connection =
        Send(std::move(request), [=, this](const HttpResponse& response) { OnLoginResponse(response, callback); });
    // An answer that came at once may have led to another request already.
    if (number == m_loginRequests) {
        m_loginConnection = connection;
    }
}

void OrvaneLogin::AbandonLoginRequest() {
    // The member is emptied before the connection is cancelled, so a call that comes back here
    // meanwhile finds nothing to cancel twice.
    if (const auto connection = std::exchange(m_loginConnection, nullptr)) {
        connection->Release();
        connection->Cancel();
    }
}

HttpRequest OrvaneLogin::CreateLoginRequest() {
    HttpRequest request(GetUrl(LoginUri), HttpRequest::MethodType::POST);
    request.AddHeader(HttpRequest::AcceptHeader, HttpRequest::ContentTypeJson);
    request.SetTimeout(Timeout);
    request.SetActivityTimeout(ActivityTimeout);

    AttrDic params{{HttpParamSecurityToken, SecurityToken()},
                   {"ts", std::to_string(Utils::TimeUtils::GetTimestamp(Utils::TimeUtils::DeviceNow()))}};
    if (DeviceInfo) {
        AddDeviceParams(params, *DeviceInfo, Language(), m_privilegeToken);
    }
    // Without a pending link change both values are 0. The code outlasts failed attempts, so a
    // retry sends it again, until `EndLogin` drops it after a success.
    params.Set("link_change", m_links.LinkChangeCode ? "1" : "0");
    params.Set("link_change_code", m_links.LinkChangeCode.value_or(0));
    request.SetParams(params);
    return request;
}

void OrvaneLogin::OnLoginResponse(const HttpResponse& response, const ErrorDelegate& callback) {
    m_loginConnection.reset();
    const int status = response.StatusCode();
    // Only an id that the backend has not accepted may be given up for a new one. A registered
    // player would lose the account that way, so the same answer is then handled as an error
    // further down. The count keeps a backend that refuses every new id from being asked forever.
    if (status == InvalidSecurityTokenError && !m_identity.UserHasRegistered()) {
        (void)m_identity.ReplaceUser();
        --m_securityTokenRetries;
        Attempt(callback, response.ErrorCode());
        return;
    }
    // Maintenance and a failed connection are not retried here: the one is left to the error
    // handling, the other may become an offline start.
    if (response.HasRecoverableError() && status != MaintenanceMode && status != HttpResponse::ConnectionFailedError) {
        --m_connectivityRetries;
        Attempt(callback, response.ErrorCode());
        return;
    }

    // Dropped so that the next reply fills a new object, as reading generic data reuses one that
    // is there.
    m_data.reset();
    const bool offline = response.ErrorCode() == HttpResponse::ConnectionFailedError;
    Error error = offline ? Error() : m_errors.HandleLoginErrors(response);
    if (!error.HasError()) {
        m_user.reset();
        bool accepted = true;
        // An offline start counts as a success without a user: the handlers get a null reader and
        // go on with what the device holds.
        error = offline ? StartWithoutReply([&] { NewUserStreamEvent().Raise(nullptr, accepted); })
                        : ReadNewLocalUser(response);
    }
    if (!error.HasError()) {
        Track("game.login", {{"login", Timings(response)}});
    }
    EndLogin(error, callback);
}

void OrvaneLogin::EndLogin(const Error& error, const ErrorDelegate& callback) {
    // Refilled before the callback runs, since the callback may start another login, which needs
    // full counts and whose own counting must not be overwritten afterwards.
    m_securityTokenRetries = m_config.SecurityTokenErrors;
    m_connectivityRetries = m_config.ConnectivityErrors;
    if (!error.HasError()) {
        m_links.LinkChangeCode.reset();
    }
    Complete(callback, error);
    // Automatic link logins follow the callback, and are left out while another player is
    // impersonated, so that this device's accounts are not brought into that player's session.
    if (!error.HasError() && m_identity.ImpersonatedUserId == 0) {
        m_links.LoginLinks(LinkInfo::Filter::Auto, nullptr);
    }
}

} // namespace Orvane::Login
