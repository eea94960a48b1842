#include "game/widgets/Sounds.h"

#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameDataLoader.h"
#include "host/audio/Audio.h"

namespace M3Core::Match3SoundUtils {
namespace {

/// Looked up each time, because a load replaces the document.
std::shared_ptr<SettingsModel> Settings() {
    const auto game = Orvane::Dependency::Services::Resolve<GameManager>();
    const auto settings = game ? game->GameDataLoader->GetGameModel()->Settings : nullptr;
    return settings ? settings
                    : std::make_shared<SettingsModel>(SettingsModel{.SfxEnabled = false, .MusicEnabled = false});
}

/// A setting is kept as soon as it changes, so that a kill right after keeps it too.
void SaveIfChanged(bool& setting, bool value) {
    if (std::exchange(setting, value) != value) {
        if (const auto game = Orvane::Dependency::Services::Resolve<GameManager>()) {
            game->SaveSoon();
        }
    }
}

} // namespace

bool SfxEnabled() {
    return Settings()->SfxEnabled;
}

void SetSfxEnabled(bool enabled) {
    SaveIfChanged(Settings()->SfxEnabled, enabled);
    for (const std::string& bus : Host::GetAudio().BusNames()) {
        Host::GetAudio().SetBusMuted(bus, !enabled);
    }
}

void ToggleSfx() {
    SetSfxEnabled(!SfxEnabled());
}

bool MusicEnabled() {
    return Settings()->MusicEnabled;
}

void SetMusicEnabled(bool enabled) {
    SaveIfChanged(Settings()->MusicEnabled, enabled);
    Host::GetAudio().SetMusicMuted(!enabled);
}

void ToggleMusic() {
    SetMusicEnabled(!MusicEnabled());
}

void Apply() {
    SetSfxEnabled(SfxEnabled());
    SetMusicEnabled(MusicEnabled());
}

} // namespace M3Core::Match3SoundUtils
