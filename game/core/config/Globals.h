#pragma once

#include "game/core/data/BaseConfig.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Globals {

/// Loose settings, as named texts.
class GlobalsConfig : public GameData::Config::BaseConfig {
public:
    struct Global {
        std::string Key, Value;

        void Describe(Host::Fields& fields);
    };

    /// The first entry of that key.
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;

    void Describe(Host::Fields& fields) override;

private:
    std::vector<Global> m_globals;
};

/// Reads the globals as texts and numbers. A setting that the configuration lacks, or holds blank or, read as a
/// number, as no number, is the game's own, since a configuration from elsewhere may break what the game needs; what
/// neither has reads as nothing, or 0.
class GlobalsManager {
public:
    GlobalsManager(Host::AssetPtr<GlobalsConfig> globals, Host::AssetPtr<GlobalsConfig> own)
        : m_globals(std::move(globals)), m_own(std::move(own)) {}

    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
    [[nodiscard]] int GetInt(std::string_view key) const { return Number<int>(key); }
    [[nodiscard]] std::int64_t GetLong(std::string_view key) const { return Number<std::int64_t>(key); }
    [[nodiscard]] float GetFloat(std::string_view key) const { return Number<float>(key); }
    [[nodiscard]] double GetDouble(std::string_view key) const { return Number<double>(key); }

private:
    /// What `read` gives of the setting that is not blank, the configuration's or else the game's own.
    template <class Read>
    auto Setting(std::string_view key, const Read& read) const {
        return GameData::Config::SentOrOwn(m_globals.get(), m_own.get(), [&](const GlobalsConfig* globals) {
            const std::optional<std::string> text = globals != nullptr ? globals->Get(key) : std::nullopt;
            return text && !Support::Trim(*text).empty() ? read(*text) : decltype(read(*text))();
        });
    }

    template <class T>
    T Number(std::string_view key) const {
        return Setting(key, [](const std::string& text) { return Support::Parse<T>(text); }).value_or(0);
    }

    Host::AssetPtr<GlobalsConfig> m_globals;
    Host::AssetPtr<GlobalsConfig> m_own;
};

} // namespace Globals

namespace M3Core {

/// Scratch values that last as long as the process, and are never saved.
struct GlobalPerSessionDataManager {
    struct TutorialSessionData {
        std::string TemplateName;
        std::array<int, 3> Counters{};

        void Reset() { *this = {}; }
    };

    TutorialSessionData Tutorials;
};

} // namespace M3Core
