/*
 * Drives the timeline tracks for sounds, text, time scale, and creating and removing scene
 * objects. A track wires its clips where their times are needed; an asset's CreatePlayable then
 * copies its template into fresh run data, and the track's mixer reads that data in every frame.
 * Text and time scale are blended by clip weight over the values found at the start, and those
 * values return when the graph stops. The other mixers react to the clip's time and keep a record
 * of what they have already done, so that a clip does not act again in each frame.
 */
#include "framework/ui/timeline/EventTracks.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/pooling/HostObjectPool.h"
#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/stepanimation/GraphicEffects.h"
#include "framework/ui/stepanimation/Step.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace Orvane::TimelinePlayables {

using GUIAnimation::IsRunTime;

void AudioPlayableData::Describe(Host::Fields& fields) {
    fields("clipList", _clipList);
}

std::shared_ptr<Host::PlayableBehaviour> AudioPlayableAsset::CreatePlayable(const Host::PlayableDirector&) {
    auto data = std::make_shared<AudioPlayableData>(Template);
    // The pointer is copied at this moment, so WireClips must have set it on the asset beforehand;
    // wiring done later would not reach this data.
    data->CustomClipReference = CustomClipReference;
    return data;
}

void AudioPlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
}

// Both ends count: a clip from 2 to 5 accepts 2 and 5 but not 5.1. The null test comes first
// because CustomClipStart throws for data without a clip.
bool AudioPlayableMixer::IsPlayTimeInCurrentClip(double time, const AudioPlayableData& data) {
    return data.CustomClipReference != nullptr && data.CustomClipStart() <= time && time <= data.CustomClipEnd();
}

void AudioPlayableMixer::ProcessFrame(const Host::PlayableFrame& frame) {
    for (const Host::PlayableInput& input : frame.inputs) {
        const auto& data = input.As<AudioPlayableData>();
        // The address of the data identifies the clip, so two clips with the same sounds each get
        // their turn. A clip that falls wholly between two frames is never matched and stays
        // silent.
        if (std::ranges::find(m_soundsPlayed, &data) != m_soundsPlayed.end() ||
            !IsPlayTimeInCurrentClip(frame.time, data)) {
            continue;
        }
        // Recorded before playing and even without a sound manager, so the clip is not tried again
        // in the next frame.
        m_soundsPlayed.push_back(&data);
        for (const std::string& sound : data.GetClipEnumerator()) {
            if (m_soundManager) {
                m_soundManager->PlaySound(sound);
            }
        }
    }
}

std::shared_ptr<Host::PlayableBehaviour> AudioPlayableTrack::CreateTrackMixer(const Host::PlayableDirector&) {
    m_soundManager = Dependency::Services::Resolve<ISoundManager>();
    auto mixer = std::make_shared<AudioPlayableMixer>();
    mixer->SetSoundManagerReference(m_soundManager);
    return mixer;
}

void AudioPlayableTrack::OnLoaded() {
    TrackAsset::OnLoaded();
    // WireClips stores the addresses of the entries in the track's clip list, so those entries
    // must stay in place while assets and run data point to them.
    WireClips<AudioPlayableAsset>(*this);
}

void TextPlayableData::Describe(Host::Fields& fields) {
    BaseTransformPlayableData::Describe(fields);
    fields("changeColor", ChangeColor);
    fields("changeFontSize", ChangeFontSize);
    fields("changeText", ChangeText);
    fields("color", Color);
    fields("fontSize", FontSize);
    fields("text", Text);
    fields("useLocalizedData", UseLocalizedData);
    fields("effect", Effect);
    fields("params", Params);
}

std::shared_ptr<Host::PlayableBehaviour> TextPlayableAsset::CreatePlayable(const Host::PlayableDirector&) {
    auto data = std::make_shared<TextPlayableData>(Template);
    data->CustomClipReference = CustomClipReference;
    return data;
}

void TextPlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
}

void TextPlayableMixer::SetTextInfo(const std::string& text, bool useLocalizedData, const std::string& key,
                                    const std::vector<std::string>& parameters, GUIControl::QZText::TextEffect effect) {
    GUIControl::QZText* binding = m_text.Get();
    if (binding == nullptr) {
        return;
    }
    // A localized clip with an empty key falls back to its plain text.
    if (useLocalizedData && !key.empty()) {
        binding->SetKey(key, parameters, effect);
    } else {
        binding->SetText(text);
    }
}

void TextPlayableMixer::SetPlayableTextInfo(const TextPlayableData& data) {
    // The clip's text serves both as the literal text and as the key; UseLocalizedData decides
    // which of the two it is.
    SetTextInfo(data.Text, data.UseLocalizedData, data.Text, data.Params, data.Effect);
}

void TextPlayableMixer::SetDefaultTextInfo() {
    // A captured key takes precedence over the captured text, so text that was localized before
    // the timeline goes back through its key, parameters and effect.
    SetTextInfo(m_defaultText, !m_defaultKey.empty(), m_defaultKey, m_defaultParams, m_defaultEffect);
}

void TextPlayableMixer::Capture(GUIControl::QZText& binding) {
    // Kept for SetTextInfo, which has no binding argument and does nothing without this reference.
    // The values below must be read before the first Mix, which overwrites them on the same
    // object.
    m_text = binding;
    m_defaultColor = binding.color;
    m_defaultFontSize = binding.FontSize();
    m_defaultText = binding.GetText();
    m_defaultKey = binding.Key;
    m_defaultParams = binding.Parameters;
    m_defaultEffect = binding.Effect;
}

void TextPlayableMixer::Mix(const Host::PlayableFrame& frame, GUIControl::QZText& binding) {
    m_text = binding;
    Host::Color color{0, 0, 0, 0};
    float size = 0;
    // Each value is mixed over the weights of the clips that change it, so that a clip that changes only the text
    // does not push the colour or the size towards nothing.
    float colorWeight = 0, sizeWeight = 0;
    bool colorChanged = false, sizeChanged = false;
    const TextPlayableData* shownBefore = nullptr;
    // The order of the inputs matters for text, because shownBefore holds the last one passed that
    // is still shown. Take clips starting at 1 and 4, with time jumping back from 5 to 3: the
    // first stays shown, the second is withdrawn and the first one's text is set again. Going back
    // to 0 restores the default text.
    for (const Host::PlayableInput& input : frame.inputs) {
        auto& data = input.As<TextPlayableData>();
        if (data.ChangeColor) {
            color = color + data.Color * input.weight;
            colorWeight += input.weight;
            colorChanged = true;
        }
        if (data.ChangeFontSize) {
            size += input.weight * static_cast<float>(data.FontSize);
            sizeWeight += input.weight;
            sizeChanged = true;
        }
        if (data.ChangeText) {
            // Only the start is tested, so the text stays after the clip has ended, until another
            // clip replaces it or time moves back.
            const bool begun = frame.time >= data.CustomClipStart();
            if (begun && !data.IsTextChanged) {
                data.IsTextChanged = true;
                SetPlayableTextInfo(data);
            } else if (!begun && data.IsTextChanged) {
                // Back before this clip, the text is that of the latest earlier text clip still shown.
                data.IsTextChanged = false;
                shownBefore != nullptr ? SetPlayableTextInfo(*shownBefore) : SetDefaultTextInfo();
            }
            if (data.IsTextChanged) {
                shownBefore = &data;
            }
        }
    }
    // The flag and not the weight decides: when the clips that change colour all have weight 0, as
    // in a gap between them, the default colour is still written back.
    if (colorChanged) {
        binding.color = color + m_defaultColor * (1 - colorWeight);
    }
    if (sizeChanged) {
        binding.SetFontSize(
            static_cast<float>(GUIAnimation::RoundHalfToEven(size + (1 - sizeWeight) * m_defaultFontSize)));
    }
}

void TextPlayableMixer::Restore(GUIControl::QZText& binding) {
    m_text = binding;
    binding.color = m_defaultColor;
    binding.SetFontSize(m_defaultFontSize);
    SetDefaultTextInfo();
}

std::shared_ptr<Host::PlayableBehaviour> TextPlayableTrack::CreateTrackMixer(const Host::PlayableDirector&) {
    WireClips<TextPlayableAsset>(*this);
    return std::make_shared<TextPlayableMixer>();
}

void TimeScalePlayableData::Describe(Host::Fields& fields) {
    fields("timeScale", TimeScale);
}

std::shared_ptr<Host::PlayableBehaviour> TimeScalePlayableAsset::CreatePlayable(const Host::PlayableDirector&) {
    // No clip reference is passed on, since this mixer works from the weights alone and never asks
    // for clip times.
    return std::make_shared<TimeScalePlayableData>(Template);
}

void TimeScalePlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
}

void TimeScalePlayableMixer::OnGraphStart() {
    // Has to be read before ProcessFrame changes the clock; both the blend and the reset at the
    // stop rely on it.
    m_defaultTimeScale = Host::GetClock().TimeScale();
}

void TimeScalePlayableMixer::ProcessFrame(const Host::PlayableFrame& frame) {
    if (frame.inputs.empty()) {
        return;
    }
    float sum = 0, total = 0;
    for (const Host::PlayableInput& input : frame.inputs) {
        sum += input.weight * input.As<TimeScalePlayableData>().TimeScale;
        total += input.weight;
    }
    // Weight not covered by clips goes to the original scale: one clip of 0.2 at weight 0.5 over a
    // default of 1 gives 0.1 + 0.5 = 0.6.
    Host::GetClock().SetTimeScale(sum + (1 - total) * m_defaultTimeScale);
}

void TimeScalePlayableMixer::OnGraphStop() {
    Host::GetClock().SetTimeScale(m_defaultTimeScale);
}

std::shared_ptr<Host::PlayableBehaviour> TimeScalePlayableTrack::CreateTrackMixer(const Host::PlayableDirector&) {
    return std::make_shared<TimeScalePlayableMixer>();
}

GUIControl::UIViewController* InstantiatePlayableData::UIViewController() {
    // Looked up on first use and then kept. While nothing has been found, or there is no parent to
    // search from, the next call tries again.
    if (!m_uiViewController && Parent) {
        m_uiViewController =
            Parent->Owner().GetComponentInParent<GUIControl::UIViewController>(Host::Inactive::Include);
    }
    return m_uiViewController.Get();
}

void InstantiatePlayableData::InstantiateOrSpawn() {
    Host::SceneObject* instance = nullptr;
    // The pool is used at run time only; otherwise an ordinary copy is made, which
    // DestroyOrRecycle can simply destroy.
    if (IsRunTime() && UsePooling) {
        instance = Pooling::HostObjectPool::Spawn(Template.Get(), Parent.Get());
    } else {
        if (!Template) {
            throw Support::ArgumentNullException("The instantiate clip has no template.");
        }
        instance = &Host::Instantiate(*Template, Parent.Get(), Host::Keep::Local);
    }
    // Stored before the null check, so a spawn that yields nothing also clears the earlier
    // reference.
    InstantiatedTemplate = instance;
    if (instance == nullptr) {
        return;
    }
    if (IsParticleSystem && Parent) {
        // Particles here always follow the scale of the whole chain of transforms; only the layer needs setting.
        Base::SetLayerRecursively(*instance, Parent->Owner().Layer());
    }
    Host::Transform& transform = instance->GetTransform();
    // The instance already has its parent, so these values are relative to it and replace those of
    // the template.
    transform.SetLocalPosition(LocalPosition);
    transform.SetLocalRotation(LocalRotation);
    transform.SetLocalScale(LocalScale);
    if (IsRunTime()) {
        if (GUIControl::UIViewController* controller = UIViewController()) {
            controller->Add3DContainer(*instance);
        }
    }
}

void InstantiatePlayableData::DestroyOrRecycle() {
    Host::SceneObject* instance = InstantiatedTemplate.Get();
    if (instance == nullptr) {
        return;
    }
    if (IsRunTime()) {
        // The controller is told while the instance still exists, matching Add3DContainer in
        // InstantiateOrSpawn.
        if (GUIControl::UIViewController* controller = UIViewController()) {
            controller->On3dContainerDestroyed(*instance);
        }
    }
    // Cleared first, so that a second call finds nothing to remove.
    InstantiatedTemplate = nullptr;
    // Must stay the same condition as in InstantiateOrSpawn, so that a pooled instance returns to
    // the pool and any other is destroyed.
    if (IsRunTime() && UsePooling) {
        Pooling::HostObjectPool::Recycle(instance);
    } else {
        Base::DestroyAnyway(*instance);
    }
}

void InstantiatePlayableData::OnGraphStop() {
    // Outside run time the instance is removed, so a preview leaves nothing behind in the scene.
    // At run time it outlives the graph.
    if (!IsRunTime()) {
        DestroyOrRecycle();
    }
}

void InstantiatePlayableData::Describe(Host::Fields& fields) {
    fields("usePooling", UsePooling);
    fields("isParticleSystem", IsParticleSystem);
    fields("localPosition", LocalPosition);
    fields("localRotation", LocalRotation);
    fields("localScale", LocalScale);
}

std::shared_ptr<Host::PlayableBehaviour>
InstantiatePlayableAsset::CreatePlayable(const Host::PlayableDirector& director) {
    auto data = std::make_shared<InstantiatePlayableData>(Template);
    // The asset's Template holds the clip's settings, while the data's Template is the object to
    // copy, found by the name in TemplateObject. A name the director cannot resolve leaves a null
    // here.
    data->Template = ResolveObject(director, TemplateObject);
    data->Parent = ResolveTransform(director, Parent);
    data->CustomClipReference = CustomClipReference;
    return data;
}

void InstantiatePlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
    fields("templateObject", TemplateObject);
    fields("parent", Parent);
}

void InstantiatePlayableMixer::ProcessFrame(const Host::PlayableFrame& frame) {
    for (const Host::PlayableInput& input : frame.inputs) {
        auto& data = input.As<InstantiatePlayableData>();
        // The clip's end plays no part. With a start of 3, the object appears at 3, is still there
        // at 10 and is removed when time goes back to 2.
        const bool begun = frame.time >= data.CustomClipStart();
        if (begun && !data.IsInstantiated) {
            // Set before the call, so that an exception over a missing template is not raised
            // again in each following frame.
            data.IsInstantiated = true;
            data.InstantiateOrSpawn();
        } else if (!begun && data.IsInstantiated) {
            data.IsInstantiated = false;
            data.DestroyOrRecycle();
        }
    }
}

std::shared_ptr<Host::PlayableBehaviour> InstantiatePlayableTrack::CreateTrackMixer(const Host::PlayableDirector&) {
    WireClips<InstantiatePlayableAsset>(*this);
    return std::make_shared<InstantiatePlayableMixer>();
}

// The reversible substitute for destruction outside run time: the object is only hidden and can be
// shown again.
void DestroyPlayableData::SetActiveState(bool active) const {
    if (SceneObject) {
        SceneObject->SetActive(active);
    }
}

void DestroyPlayableData::DestroySceneObject() const {
    Host::SceneObject* object = SceneObject.Get();
    if (object == nullptr) {
        return;
    }
    if (IsRunTime() && UsePooling) {
        Pooling::HostObjectPool::Recycle(object);
    } else {
        Base::DestroyAnyway(*object);
    }
}

void DestroyPlayableData::OnGraphStop() {
    if (!IsRunTime()) {
        SetActiveState(InitialActiveState);
    }
}

void DestroyPlayableData::Describe(Host::Fields& fields) {
    fields("usePooling", UsePooling);
}

std::shared_ptr<Host::PlayableBehaviour> DestroyPlayableAsset::CreatePlayable(const Host::PlayableDirector& director) {
    auto data = std::make_shared<DestroyPlayableData>(Template);
    data->SceneObject = ResolveObject(director, SceneObject);
    if (data->SceneObject) {
        // Read here, before the mixer can hide the object; read later, it could record the hidden
        // state as the initial one. It is what OnGraphStop and a move back in time restore.
        data->InitialActiveState = data->SceneObject->ActiveSelf();
    }
    data->CustomClipReference = CustomClipReference;
    return data;
}

void DestroyPlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
    fields("sceneObject", SceneObject);
}

void DestroyPlayableMixer::ProcessFrame(const Host::PlayableFrame& frame) {
    for (const Host::PlayableInput& input : frame.inputs) {
        auto& data = input.As<DestroyPlayableData>();
        const bool begun = frame.time >= data.CustomClipStart();
        if (begun && !data.IsDestroyed) {
            data.IsDestroyed = true;
            IsRunTime() ? data.DestroySceneObject() : data.SetActiveState(false);
        } else if (!IsRunTime() && !begun && data.IsDestroyed) {
            data.IsDestroyed = false;
            data.SetActiveState(data.InitialActiveState);
        }
    }
}

std::shared_ptr<Host::PlayableBehaviour> DestroyPlayableTrack::CreateTrackMixer(const Host::PlayableDirector&) {
    WireClips<DestroyPlayableAsset>(*this);
    return std::make_shared<DestroyPlayableMixer>();
}

} // namespace Orvane::TimelinePlayables
