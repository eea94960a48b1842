/*
 * Turns the exception behind each dropped message into a bounded, single-line reason and counts
 * the drop. The log is written only from within a drop; the total is never reset, while the count
 * since the last line starts again from zero.
 */
#include "framework/core/network/DroppedMessages.h"

#include "host/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace Orvane::Network {

namespace {

std::string Tellable(std::string_view reason) {
    const bool cut = reason.size() > DroppedMessages::kReasonLength;
    // If bytes 199 and 200, counted from 0, form one UTF-8 character, the length falls back from
    // 200 to 199 and the whole character is left out.
    std::size_t length = std::min(reason.size(), DroppedMessages::kReasonLength);
    // A cut does not split a character of the text.
    while (cut && length > 0 && (static_cast<unsigned char>(reason[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::string told(reason.substr(0, length));
    for (char& c : told) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
    if (cut) {
        told += "...";
    }
    return told;
}

} // namespace

void DroppedMessages::Drop(const std::exception& reason) {
    m_lastReason = Tellable(reason.what());
    ++m_count;
    ++m_unlogged;
    const auto now = std::chrono::steady_clock::now();
    // The first drop finds no earlier time and is logged at once.
    if (m_lastLog && now - *m_lastLog < kLogInterval) {
        return;
    }
    Host::LogWarning(fmt::format("{}: dropped {} {}{} {} ({} in all), the last because: {}", m_source, m_unlogged,
                                 m_noun, m_unlogged == 1 ? "" : "s", m_kind, m_count, m_lastReason));
    m_lastLog = now;
    m_unlogged = 0;
}

} // namespace Orvane::Network
