#pragma once

#include <cstdint>
#include <string>

namespace Host {
class Fields;
}

namespace Orvane::Notifications {

/// A message that the device shows later. A random offset keeps all players from coming back at the same moment.
class Notification {
public:
    enum class OffsetType { None, Negative, Positive };

    Notification(std::int64_t fireDelay, OffsetType offsetType);

    /// In seconds, for the notifications made from now on. It starts at two hours.
    static void SetDefaultMaxOffset(int seconds);
    /// Draws a new offset, from 0 up to and including that many seconds.
    void SetMaxOffset(int seconds);

    /// In seconds from scheduling, with the offset.
    [[nodiscard]] std::int64_t FireDelay() const;
    /// Without the offset.
    void SetFireDelay(std::int64_t seconds) { m_fireDelay = seconds; }
    [[nodiscard]] std::string ToString() const;

    std::string Title, Message, ChannelID;

private:
    std::int64_t m_fireDelay;
    std::int64_t m_randomOffset = 0;
    OffsetType m_offsetType;
};

/// A kind of notification that Android lets the player switch off by itself.
struct NotificationChannel {
    std::string Identifier, Name, Description;

    void Describe(Host::Fields& fields);
};

} // namespace Orvane::Notifications
