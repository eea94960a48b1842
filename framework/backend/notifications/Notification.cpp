/*
 * Works out when a notification fires, from a fixed delay and a random offset that is drawn once
 * and then kept. FireDelay combines the two on each call, so a delay set later still gets the same
 * offset.
 */
#include "framework/backend/notifications/Notification.h"

#include "framework/core/utils/RandomUtils.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"

#include <fmt/format.h>

namespace Orvane::Notifications {
namespace {

// In seconds. Held per runtime, so a changed default does not carry over into another one.
struct Defaults {
    int maxOffset = 7200;
};

} // namespace

Notification::Notification(std::int64_t fireDelay, OffsetType offsetType)
    : m_fireDelay(fireDelay), m_offsetType(offsetType) {
    // An offset is drawn for OffsetType::None too, but FireDelay leaves it out.
    SetMaxOffset(Host::PerRuntime<Defaults>().maxOffset);
}

void Notification::SetDefaultMaxOffset(int seconds) {
    Host::PerRuntime<Defaults>().maxOffset = seconds;
}

void Notification::SetMaxOffset(int seconds) {
    m_randomOffset = Utils::RandomUtils::Range(0, seconds + 1);
}

// With a delay of 3600 and an offset of 600, Positive gives 4200, Negative 3000 and None 3600.
std::int64_t Notification::FireDelay() const {
    switch (m_offsetType) {
    case OffsetType::Positive: return m_fireDelay + m_randomOffset;
    case OffsetType::Negative: return m_fireDelay - m_randomOffset;
    default: return m_fireDelay;
    }
}

std::string Notification::ToString() const {
    return fmt::format("Notification: -- Title: {}-- Message: {}  -- FireDelay: {} -- Channel: {}", Title, Message,
                       FireDelay(), ChannelID);
}

void NotificationChannel::Describe(Host::Fields& fields) {
    fields("identifier", Identifier);
    fields("name", Name);
    fields("description", Description);
}

} // namespace Orvane::Notifications
