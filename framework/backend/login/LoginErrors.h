#pragma once

#include "framework/backend/login/ILogin.h"
#include "framework/http/HttpResponse.h"

namespace Orvane::Login {

class OrvaneLogin;

/// The statuses to which the backend gives a meaning of its own.
enum BackendStatus {
    LooseToLinkedError = 264,
    LinkedToLooseError = 265,
    LinkedToSameError = 266,
    LinkedToLinkedError = 267,
    ForceUpgradeError = 285,
    NotSupportedDeviceError = 478,
    InvalidSecurityTokenError = 480,
    InvalidSessionError = 482,
    InvalidLinkDataError = 483,
    InvalidProviderTokenError = 484,
    InvalidPrivilegeTokenError = 486,
    MaintenanceMode = 503,
};

inline constexpr const char* kUpgradeMessage = "The game needs to be upgraded.";

/// Tells what is wrong with the backend's replies, and signs, tracks and raises the login's errors.
class LoginErrors {
public:
    /// In seconds, for errors of one code.
    static constexpr int TrackErrorMinElapsedTime = 60;

    explicit LoginErrors(OrvaneLogin& login) : m_login(login) {}

    /// Each notifies the error that it returns. The kind is for failures that have none of their own.
    Base::Error HandleLoginErrors(const Network::HttpResponse& response);
    Base::Error HandleLinkErrors(const Network::HttpResponse& response);
    Base::Error HandleResponseErrors(const Network::HttpResponse& response, ErrorType kind);

    /// The listeners get the data with its secrets masked and a signature added. Returns the error.
    Base::Error NotifyError(ErrorType kind, const Base::Error& error, const Attributes::AttrDic& data = {});

private:
    Base::Error NotifyStatus(const Network::HttpResponse& response, ErrorType kind, const Base::Error& error);
    void LoadGenericData(const Network::HttpResponse& response);
    [[nodiscard]] std::string SignatureSuffix() const;
    void TrackError(ErrorType kind, const Base::Error& error, int httpCode);
    [[nodiscard]] bool CanTrackLoginError(int code);

    OrvaneLogin& m_login;
    std::int64_t m_lastTrackedTimestamp = 0;
    int m_lastTrackedCode = 0;
};

} // namespace Orvane::Login
