#include "host/sdl/Speakers.h"

#include "host/Math.h"
#include "host/sdl/SdlHandle.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>

namespace Host::Sdl {
namespace {

constexpr int kChannels = 24;
constexpr int kFadeMilliseconds = 600;

int MixerVolume(float volume) {
    return Support::RoundToInt(Clamp01(volume) * MIX_MAX_VOLUME);
}

class Speakers : public IAudioDevice {
public:
    ~Speakers() override {
        Mix_HaltChannel(-1);
        m_music.reset();
        m_clips.clear();
        Mix_CloseAudio();
    }

    void PlayClip(const std::filesystem::path& file, float volume) override {
        const auto [entry, isNew] = m_clips.try_emplace(file);
        if (isNew) {
            entry->second.reset(Mix_LoadWAV(file.c_str()));
        }
        if (const int channel = Mix_GroupAvailable(-1); channel >= 0 && entry->second) {
            Mix_Volume(channel, MixerVolume(volume));
            Mix_PlayChannel(channel, entry->second.get(), 0);
        }
    }

    void PlayMusic(const std::filesystem::path& file) override {
        m_music.reset(file.empty() ? nullptr : Mix_LoadMUS(file.c_str()));
        if (m_music) {
            Mix_FadeInMusic(m_music.get(), -1, kFadeMilliseconds);
        }
    }

    void SetMusicVolume(float volume) override { Mix_VolumeMusic(MixerVolume(volume)); }

private:
    std::map<std::filesystem::path, Handle<Mix_Chunk, Mix_FreeChunk>> m_clips;
    Handle<Mix_Music, Mix_FreeMusic> m_music;
};

/// The sound libraries complain at length on standard error when the machine has no sound card.
bool OpenMixerQuietly() {
    const int console = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(nowhere, STDERR_FILENO);
    const Support::ScopeExit restore([&] {
        dup2(console, STDERR_FILENO);
        close(console);
        close(nowhere);
    });
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

} // namespace

std::unique_ptr<IAudioDevice> OpenSpeakers() {
    if (!OpenMixerQuietly()) {
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<Speakers>();
}

} // namespace Host::Sdl
