#pragma once

#include "support/Exceptions.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace Orvane::Network {

/// Counts the messages from the network that could not be read and were dropped, and tells the log of them now and
/// then rather than once a message, so that a peer that sends nothing but damage cannot fill the log.
class DroppedMessages {
public:
    /// At most one line in this time, which counts what was dropped since the last one.
    static constexpr std::chrono::seconds kLogInterval{10};
    /// The reason is kept and told to at most this many bytes: it may quote what the peer sent, which can be as long
    /// as a message.
    static constexpr std::size_t kReasonLength = 200;

    /// The source names the reader in the log; the noun and the kind say what was dropped, and why.
    explicit DroppedMessages(std::string source, std::string noun = "message",
                             std::string kind = "that could not be read")
        : m_source(std::move(source)), m_noun(std::move(noun)), m_kind(std::move(kind)) {}

    void Drop(const std::exception& reason);

    /// Reads a message; one that fails its reading is dropped, and false is returned. Only what damaged bytes throw
    /// is caught: a fault of the program's own still goes up.
    template <class Reading>
    bool Read(Reading&& reading) {
        try {
            reading();
            return true;
        } catch (const Support::Exception& damage) {
            Drop(damage);
            return false;
        }
    }

    [[nodiscard]] std::uint64_t Count() const { return m_count; }
    /// Why the last one was dropped, cut to `kReasonLength` and with control characters blanked, so that a peer's
    /// bytes quoted in it can neither make the log's lines long nor start a line of their own.
    [[nodiscard]] const std::string& LastReason() const { return m_lastReason; }

private:
    std::string m_source;
    std::string m_noun;
    std::string m_kind;
    std::string m_lastReason;
    std::uint64_t m_count = 0;
    std::uint64_t m_unlogged = 0;
    std::optional<std::chrono::steady_clock::time_point> m_lastLog;
};

} // namespace Orvane::Network
