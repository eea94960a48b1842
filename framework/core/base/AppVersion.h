#pragma once

#include <array>
#include <compare>
#include <string>
#include <string_view>

namespace Orvane::Base {

/// A version of two to four numbers, such as 1.2.3.4. Whatever is not one becomes the zero version.
class AppVersion {
public:
    static const AppVersion Zero;

    AppVersion() = default;
    explicit AppVersion(std::string_view text);
    AppVersion(int major, int minor, int revision, int build);

    /// Leaves out a revision and build that are trailing zeros.
    [[nodiscard]] static std::string CreateVersionString(int major, int minor, int revision, int build);

    /// Reads this version anew from the text. The zero version stays as it is.
    const AppVersion& Parse(std::string_view text);

    [[nodiscard]] int Major() const { return m_parts[0]; }
    [[nodiscard]] int Minor() const { return m_parts[1]; }
    [[nodiscard]] int Revision() const { return m_parts[2]; }
    [[nodiscard]] int Build() const { return m_parts[3]; }
    void SetMajor(int value) { m_parts[0] = value; }
    void SetMinor(int value) { m_parts[1] = value; }
    void SetRevision(int value) { m_parts[2] = value; }
    void SetBuild(int value) { m_parts[3] = value; }

    /// The text as it was when the version was made, whatever was set since.
    [[nodiscard]] const std::string& ToString() const { return m_text; }

    /// -1, 0 or 1.
    [[nodiscard]] int CompareTo(const AppVersion& other) const { return (*this > other) - (*this < other); }
    bool operator==(const AppVersion& other) const { return m_parts == other.m_parts; }
    std::strong_ordering operator<=>(const AppVersion& other) const { return m_parts <=> other.m_parts; }
    bool operator==(std::string_view text) const { return *this == AppVersion(text); }
    std::strong_ordering operator<=>(std::string_view text) const { return *this <=> AppVersion(text); }

private:
    std::array<int, 4> m_parts{};
    std::string m_text = "0.0";
};

} // namespace Orvane::Base
