#pragma once

#include "framework/core/base/Error.h"
#include "support/Event.h"

#include <vector>

namespace Orvane::Social {

struct GoogleUser {
    enum class AgeGroup { Unknown, Underage, Adult };

    std::string UserId;
    std::string Name;
    std::string PhotoUrl;
    AgeGroup Age = AgeGroup::Unknown;
};

/// The player's Google Play Games account. Any callback may be empty.
class IGoogle : public virtual Support::Object {
public:
    /// Raised when a sign-in ends, and on signing out.
    [[nodiscard]] Support::Event<>& StateChangeEvent() { return m_stateChange; }
    [[nodiscard]] virtual bool IsConnected() const = 0;
    /// Null while nobody is signed in.
    [[nodiscard]] virtual const GoogleUser* User() const = 0;
    [[nodiscard]] virtual const std::vector<GoogleUser>& Friends() const = 0;
    /// The server auth code of the sign-in.
    [[nodiscard]] virtual std::string AccessToken() const = 0;

    virtual void Login(Base::ErrorDelegate callback, bool silent) = 0;

private:
    Support::Event<> m_stateChange;
};

} // namespace Orvane::Social
