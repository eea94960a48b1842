#pragma once

#include "framework/ui/timeline/BasePlayables.h"
#include "framework/ui/widgets/QZText.h"
#include "host/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::GUIControl {
class UIViewController;
}

// The tracks that do things at their clips' starts: play sounds, change texts, scale time, create and destroy objects.
namespace Orvane::TimelinePlayables {

/// Plays sounds by name. The game that wants timeline sounds binds one.
class ISoundManager : public virtual Support::Object {
public:
    virtual void PlaySound(const std::string& soundName) = 0;
};

class AudioPlayableData : public BasePlayableData {
public:
    [[nodiscard]] const std::vector<std::string>& GetClipEnumerator() const { return _clipList; }

    std::vector<std::string> _clipList;

    void Describe(Host::Fields& fields);
};

class AudioPlayableAsset : public Host::PlayableAsset {
public:
    AudioPlayableData Template;
    const Host::TimelineClip* CustomClipReference = nullptr;

    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Plays each clip's sounds once in a run, at the first frame inside the clip.
class AudioPlayableMixer : public BasePlayableMixer {
public:
    void SetSoundManagerReference(std::shared_ptr<ISoundManager> soundManager) {
        m_soundManager = std::move(soundManager);
    }
    /// Both ends count.
    [[nodiscard]] static bool IsPlayTimeInCurrentClip(double time, const AudioPlayableData& data);

    void ProcessFrame(const Host::PlayableFrame& frame) override;
    void OnGraphStop() override { m_soundsPlayed.clear(); }

private:
    std::shared_ptr<ISoundManager> m_soundManager;
    std::vector<const AudioPlayableData*> m_soundsPlayed;
};

class AudioPlayableTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector& director) override;
    void OnLoaded() override;

private:
    std::shared_ptr<ISoundManager> m_soundManager;
};

class TextPlayableData : public BaseTransformPlayableData {
public:
    bool ChangeColor = false;
    bool ChangeFontSize = false;
    bool ChangeText = false;
    Host::Color Color;
    int FontSize = 14;
    /// The localisation key when `UseLocalizedData` is set.
    std::string Text;
    bool UseLocalizedData = false;
    GUIControl::QZText::TextEffect Effect = GUIControl::QZText::TextEffect::None;
    std::vector<std::string> Params;
    /// Whether this clip's text is shown.
    bool IsTextChanged = false;

    void Describe(Host::Fields& fields);
};

class TextPlayableAsset : public Host::PlayableAsset {
public:
    TextPlayableData Template;
    const Host::TimelineClip* CustomClipReference = nullptr;

    [[nodiscard]] Host::ClipCaps GetClipCaps() const override { return Host::ClipCaps::Blending; }
    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Mixes colours and font sizes by weight, and shows the text of the last clip that has begun.
class TextPlayableMixer : public BoundMixer<GUIControl::QZText> {
public:
    void SetTextInfo(const std::string& text, bool useLocalizedData, const std::string& key,
                     const std::vector<std::string>& parameters, GUIControl::QZText::TextEffect effect);
    void SetPlayableTextInfo(const TextPlayableData& data);
    void SetDefaultTextInfo();

protected:
    void Capture(GUIControl::QZText& binding) override;
    void Mix(const Host::PlayableFrame& frame, GUIControl::QZText& binding) override;
    void Restore(GUIControl::QZText& binding) override;

private:
    Host::Ref<GUIControl::QZText> m_text;
    Host::Color m_defaultColor;
    float m_defaultFontSize = 0;
    std::string m_defaultText, m_defaultKey;
    std::vector<std::string> m_defaultParams;
    GUIControl::QZText::TextEffect m_defaultEffect = GUIControl::QZText::TextEffect::None;
};

class TextPlayableTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector& director) override;
};

class TimeScalePlayableData : public BasePlayableData {
public:
    float TimeScale = 1;

    void Describe(Host::Fields& fields);
};

class TimeScalePlayableAsset : public Host::PlayableAsset {
public:
    TimeScalePlayableData Template;

    [[nodiscard]] Host::ClipCaps GetClipCaps() const override { return Host::ClipCaps::Blending; }
    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Mixes the game's time scale by weight over the one it had when the timeline started.
class TimeScalePlayableMixer : public BasePlayableMixer {
public:
    void OnGraphStart() override;
    void ProcessFrame(const Host::PlayableFrame& frame) override;
    void OnGraphStop() override;

private:
    float m_defaultTimeScale = 1;
};

class TimeScalePlayableTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector& director) override;
};

class InstantiatePlayableData : public BasePlayableData {
public:
    Host::Ref<Host::SceneObject> Template;
    /// What this clip made.
    Host::Ref<Host::SceneObject> InstantiatedTemplate;
    Host::Ref<Host::Transform> Parent;
    bool UsePooling = false;
    bool IsInstantiated = false;
    bool IsParticleSystem = false;
    Host::Vector3 LocalPosition;
    Host::Quaternion LocalRotation;
    Host::Vector3 LocalScale{1};

    /// The nearest controller at or above the parent, once found.
    [[nodiscard]] GUIControl::UIViewController* UIViewController();
    void InstantiateOrSpawn();
    void DestroyOrRecycle();

    void OnGraphStop() override;
    void Describe(Host::Fields& fields);

private:
    Host::Ref<GUIControl::UIViewController> m_uiViewController;
};

class InstantiatePlayableAsset : public Host::PlayableAsset {
public:
    InstantiatePlayableData Template;
    /// Names that the director resolves.
    std::string TemplateObject, Parent;
    const Host::TimelineClip* CustomClipReference = nullptr;

    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Creates each clip's object when the time passes its start, and takes it away when the time goes back before it.
class InstantiatePlayableMixer : public BasePlayableMixer {
public:
    void ProcessFrame(const Host::PlayableFrame& frame) override;
};

class InstantiatePlayableTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector& director) override;
};

class DestroyPlayableData : public BasePlayableData {
public:
    Host::Ref<Host::SceneObject> SceneObject;
    /// The object's own active flag when the timeline started.
    bool InitialActiveState = false;
    bool UsePooling = false;
    bool IsDestroyed = false;

    void SetActiveState(bool active) const;
    void DestroySceneObject() const;

    void OnGraphStop() override;
    void Describe(Host::Fields& fields);
};

class DestroyPlayableAsset : public Host::PlayableAsset {
public:
    DestroyPlayableData Template;
    /// A name that the director resolves.
    std::string SceneObject;
    const Host::TimelineClip* CustomClipReference = nullptr;

    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Destroys each clip's object at its start; an editor's preview only switches it off, and back on before the start.
class DestroyPlayableMixer : public BasePlayableMixer {
public:
    void ProcessFrame(const Host::PlayableFrame& frame) override;
};

class DestroyPlayableTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector& director) override;
};

} // namespace Orvane::TimelinePlayables
