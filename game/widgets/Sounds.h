#pragma once

namespace M3Core {

/// The names of sounds, for `Host::GetAudio().PlaySound`.
namespace AudioIds {
inline constexpr char BombDestroying[] = "BombDestroying";
inline constexpr char ButtonMain[] = "btn_main";
inline constexpr char ButtonPlay[] = "btn_play";
inline constexpr char ButtonSettings[] = "btn_settings";
inline constexpr char ButtonBooster[] = "btn_booster";
inline constexpr char ButtonNews[] = "btn_main";
inline constexpr char GoldPurchase[] = "btn_main";
inline constexpr char ChipDestroying[] = "ChipDestroying";
inline constexpr char ChipLanding[] = "ChipLanding";
inline constexpr char Booster1[] = "Booster1";
inline constexpr char Booster2[] = "Booster2";
inline constexpr char Booster3[] = "Booster3";
inline constexpr char GoalsCompleted[] = "GoalsCompleted";
inline constexpr char GameWon[] = "WellDone";
inline constexpr char GameLost[] = "YouLose";
inline constexpr char EventActivate[] = "activate";
inline constexpr char MusicMap[] = "MusicMap";
inline constexpr char MusicLevel[] = "MusicLevel";
} // namespace AudioIds

/// The player's sound switches, which live in the current document. Without one they read as off.
namespace Match3SoundUtils {

[[nodiscard]] bool SfxEnabled();
void SetSfxEnabled(bool enabled);
void ToggleSfx();

[[nodiscard]] bool MusicEnabled();
void SetMusicEnabled(bool enabled);
void ToggleMusic();

/// Makes the host's audio follow both switches.
void Apply();

} // namespace Match3SoundUtils
} // namespace M3Core
