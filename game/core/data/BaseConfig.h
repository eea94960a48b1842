#pragma once

#include "host/assets/Stored.h"

#include <cstdint>
#include <string>

namespace GameData {

/// An asset that other sources know by a name of its own.
class IdentifiedDataAsset : public Host::Asset {
public:
    std::string Identifier;

    void Describe(Host::Fields& fields) override;
};

namespace Config {

/// One section of the game's tuning, which the server can replace by a newer one.
class BaseConfig : public IdentifiedDataAsset {
public:
    /// The time of the last edit, in ticks of 100 ns since the start of the year 1.
    [[nodiscard]] std::int64_t Version() const { return m_version; }
    void UpdateVersion();
    /// Throws `Host::ContentError` naming the member whose value the game cannot play with, such as a cap of no lives.
    /// The shipped sections are checked as the content is read, and those from the server or the device before they
    /// are used or saved.
    virtual void Check() const {}

    void Describe(Host::Fields& fields) override;

private:
    std::int64_t m_version = 0;
};

/// What `take` gives of a value that the server or an older device sent, or, where it gives nothing, of the game's own,
/// which then stands in for it: a setting or a level that the game cannot use is the game's, as a whole section that
/// fails `BaseConfig::Check` is the device's.
template <class Value, class Take>
[[nodiscard]] auto SentOrOwn(const Value& sent, const Value& own, const Take& take) -> decltype(take(sent)) {
    if (auto taken = take(sent)) {
        return taken;
    }
    return take(own);
}

} // namespace Config
} // namespace GameData
