#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Base {

/// An expected failure, handed to a completion callback. One without a code and a message means success.
class Error {
public:
    static constexpr char Separator = ':';

    Error() = default;
    explicit Error(int code, std::string msg = {}, std::string detail = {})
        : m_code(code), m_msg(std::move(msg)), m_detail(std::move(detail)) {}
    explicit Error(std::string msg, std::string detail = {}) : Error(0, std::move(msg), std::move(detail)) {}

    /// Reads back what `ToString` wrote, provided that the message holds no separator.
    [[nodiscard]] static Error FromString(std::string_view text);
    [[nodiscard]] static bool IsNullOrEmpty(const std::optional<Error>& error) { return !error || !error->HasError(); }

    [[nodiscard]] bool HasError() const { return m_code != 0 || !m_msg.empty(); }
    /// "404: Not found", or "404: Not found: page" with a detail.
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] int Code() const { return m_code; }
    [[nodiscard]] const std::string& Msg() const { return m_msg; }
    [[nodiscard]] const std::string& Detail() const { return m_detail; }
    /// The server's message for the player.
    [[nodiscard]] const std::string& ClientMsg() const { return m_clientMsg; }
    /// The translation key of the message for the player.
    [[nodiscard]] const std::string& ClientLocalize() const { return m_clientLocalize; }

    void SetCode(int code) { m_code = code; }
    void SetMsg(std::string msg) { m_msg = std::move(msg); }
    void SetDetail(std::string detail) { m_detail = std::move(detail); }
    void SetClientMsg(std::string msg) { m_clientMsg = std::move(msg); }
    void SetClientLocalize(std::string key) { m_clientLocalize = std::move(key); }
    void SetData(int code, std::string msg, std::string detail);
    /// Keeps the texts for the player.
    void Clear() { SetData(0, {}, {}); }

    bool operator==(const Error&) const = default;

private:
    int m_code = 0;
    std::string m_msg;
    std::string m_detail;
    std::string m_clientMsg;
    std::string m_clientLocalize;
};

using ErrorDelegate = std::function<void(const Error&)>;

} // namespace Orvane::Base
