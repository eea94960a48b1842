/*
 * Plays sounds and music by name, loading each group from "Audio/" and passing its files to a
 * device if there is one. Mutes, intervals and the current music are tracked here, so they work
 * without a device too.
 */
#include "host/audio/Audio.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"

namespace Host {
namespace {

AssetPtr<SoundGroup> FindGroup(const std::string& name) {
    AssetPtr<SoundGroup> group = GetResources().Load<SoundGroup>("Audio/" + name);
    if (!group) {
        LogWarning("There is no sound named \"" + name + "\".");
    }
    return group;
}

} // namespace

void SoundGroup::Describe(Fields& fields) {
    fields("clips", clips);
    fields("bus", bus);
    fields("volume", volume);
    fields("minInterval", minInterval);
}

void SoundGroup::OnLoaded() {
    m_files.clear();
    for (const std::string& clip : clips.empty() ? std::vector{ResourcePath()} : clips) {
        auto file = GetResources().FindFile(clip + ".wav");
        // A ".wav" is preferred; the ".ogg" is looked up only when there is none.
        if (!file && !(file = GetResources().FindFile(clip + ".ogg"))) {
            throw ContentError("clips", "there is no sound file \"" + clip + "\"");
        }
        m_files.push_back(*file);
    }
}

void Audio::PlaySound(const std::string& name, float volume) {
    const AssetPtr<SoundGroup> group = name.empty() ? nullptr : FindGroup(name);
    if (!group || IsBusMuted(group->bus)) {
        return;
    }
    History& history = m_history[name];
    const double now = GetClock().RealTime();
    // Measured from the last play, not the last request: with an interval of 0.1, a play at 5.00
    // swallows 5.05 but not 5.12. Muted requests returned earlier and do not count.
    if (now - history.lastPlayed < group->minInterval) {
        return;
    }
    history.lastPlayed = now;
    if (m_device != nullptr) {
        m_device->PlayClip(group->File(history.plays++), group->volume * volume);
    }
    Played.Raise(name);
}

void Audio::PlayMusic(const std::string& name) {
    if (name == m_music) {
        return;
    }
    const AssetPtr<SoundGroup> group = name.empty() ? nullptr : FindGroup(name);
    // An unknown name is stored as no music, so asking for it again repeats the look-up.
    m_music = group ? name : "";
    m_musicVolume = group ? group->volume : 1;
    ApplyMusicVolume();
    if (m_device != nullptr) {
        m_device->PlayMusic(group ? group->File(0) : std::filesystem::path());
    }
}

std::vector<std::string> Audio::BusNames() {
    // Starts with the default bus of a new group, which is thus listed first even if no asset uses
    // it.
    Support::OrderedSet<std::string> names{SoundGroup().bus};
    for (const auto& group : GetResources().LoadAll<SoundGroup>("Audio")) {
        names.Add(group->bus);
    }
    return {names.begin(), names.end()};
}

void Audio::SetBusMuted(const std::string& bus, bool muted) {
    if (muted) {
        m_mutedBuses.Add(bus);
    } else {
        m_mutedBuses.Remove(bus);
    }
}

void Audio::SetMusicMuted(bool muted) {
    m_musicMuted = muted;
    ApplyMusicVolume();
}

void Audio::ApplyMusicVolume() {
    if (m_device != nullptr) {
        // Muting leaves m_musicVolume alone, so unmuting restores the group's volume.
        m_device->SetMusicVolume(m_musicMuted ? 0 : m_musicVolume);
    }
}

} // namespace Host
