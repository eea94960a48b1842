#pragma once

#include "host/assets/Stored.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Host {

/// What makes sound audible.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    virtual void PlayClip(const std::filesystem::path& file, float volume) = 0;
    /// Loops the file; an empty path stops the music.
    virtual void PlayMusic(const std::filesystem::path& file) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

/// A named sound, stored as "Audio/<name>". A bare .wav or .ogg file there is a group of one clip.
class SoundGroup : public Asset {
public:
    /// Paths of sound files without their extension, played in turn. Without any, the file beside the group.
    std::vector<std::string> clips;
    std::string bus = "Effects";
    float volume = 1;
    /// A repeat within this time is dropped, so that a cascade does not pile up into noise.
    float minInterval = 0.05f;

    [[nodiscard]] const std::filesystem::path& File(std::size_t turn) const { return m_files[turn % m_files.size()]; }

    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    std::vector<std::filesystem::path> m_files;
};

/// Plays named sounds and music. Silent without a device.
class Audio {
public:
    explicit Audio(IAudioDevice* device) : m_device(device) {}

    /// Raised with the name of each sound that is really played.
    Support::Event<const std::string&> Played;

    /// An unknown name is a warning; an empty one is nothing.
    void PlaySound(const std::string& name, float volume = 1);
    /// Music that is playing already goes on; an empty name stops it.
    void PlayMusic(const std::string& name);
    [[nodiscard]] const std::string& CurrentMusic() const { return m_music; }

    [[nodiscard]] std::vector<std::string> BusNames();
    [[nodiscard]] bool IsBusMuted(const std::string& bus) const { return m_mutedBuses.Contains(bus); }
    void SetBusMuted(const std::string& bus, bool muted);
    [[nodiscard]] bool IsMusicMuted() const { return m_musicMuted; }
    void SetMusicMuted(bool muted);

private:
    struct History {
        double lastPlayed = -1e9;
        std::size_t plays = 0;
    };

    void ApplyMusicVolume();

    IAudioDevice* m_device;
    Support::OrderedMap<std::string, History> m_history;
    Support::OrderedSet<std::string> m_mutedBuses;
    std::string m_music;
    float m_musicVolume = 1;
    bool m_musicMuted = false;
};

[[nodiscard]] Audio& GetAudio();

} // namespace Host
