#pragma once

#include "framework/core/utils/Easing.h"
#include "host/animation/Timeline.h"
#include "host/assets/Curve.h"

#include <string>
#include <string_view>

// What the custom timeline tracks share: clips that know their own times, and mixers that capture their object's
// values at the first frame and put them back when the timeline stops.
namespace Orvane::TimelinePlayables {

/// The settings and run state of one clip, copied from its asset's template whenever a timeline starts.
class BasePlayableData : public Host::PlayableBehaviour {
public:
    /// The clip that this data belongs to; null until its track has wired it.
    const Host::TimelineClip* CustomClipReference = nullptr;

    /// In seconds of timeline time. These throw for data that was never wired to its clip.
    [[nodiscard]] double CustomClipStart() const;
    [[nodiscard]] double CustomClipEnd() const;
};

/// Combines the clips of a track each frame.
class BasePlayableMixer : public Host::PlayableBehaviour {
protected:
    virtual void DebugLog(std::string_view) {}

    /// Whether the bound object's values have been captured since the timeline started.
    bool m_firstFrameHappened = false;
};

/// Where a transform clip takes its start or end value from.
enum class HowToAnimateType { UseInitialTransformValues, UseAbsoluteValues, UseReferenceTransform };

inline std::string_view EnumNames(HowToAnimateType) {
    return "UseInitialTransformValues UseAbsoluteValues UseReferenceTransform";
}

/// Whether a transform clip progresses along its curve or by an ease.
enum class AnimateType { AnimationCurve, Tween };

inline std::string_view EnumNames(AnimateType) {
    return "AnimationCurve Tween";
}

/// The settings shared by the position, rotation and scale clips.
class BaseTransformPlayableData : public BasePlayableData {
public:
    /// 3t² − 2t³: slow at both ends.
    [[nodiscard]] static const Host::Curve& DefaultAnimationCurve();

    HowToAnimateType HowToAnimateFrom = HowToAnimateType::UseInitialTransformValues;
    HowToAnimateType HowToAnimateTo = HowToAnimateType::UseAbsoluteValues;
    AnimateType AnimationType = AnimateType::AnimationCurve;
    Utils::EaseType EaseType = Utils::EaseType::Linear;
    Host::Curve AnimationCurve = DefaultAnimationCurve();
    Host::Ref<Host::Transform> TransformFrom, TransformTo;

    void Describe(Host::Fields& fields);
};

class BaseTransformPlayableMixer : public BasePlayableMixer {
public:
    /// The eased progress of the clip at that timeline time. The time is clamped to the clip; the progress is not.
    [[nodiscard]] static float GetTweenProgress(const Host::PlayableInput& input, const BaseTransformPlayableData& data,
                                                double playTime);
};

/// Tells every clip of the track whose asset is an `Asset` which clip it is.
template <class Asset>
void WireClips(Host::TrackAsset& track) {
    for (const Host::TimelineClip& clip : track.clips) {
        if (auto* asset = dynamic_cast<Asset*>(clip.asset.get())) {
            asset->CustomClipReference = &clip;
        }
    }
}

/// The first component of that kind on the bound object; null without one.
template <class T>
[[nodiscard]] T* BindingAs(const Host::PlayableFrame& frame) {
    return frame.binding != nullptr ? frame.binding->GetComponent<T>() : nullptr;
}

/// A mixer that writes one object of kind `Binding`: it captures the object's values at the first frame and puts them
/// back at the stop.
template <class Binding, class Base = BasePlayableMixer>
class BoundMixer : public Base {
public:
    void ProcessFrame(const Host::PlayableFrame& frame) final {
        Binding* binding = BindingAs<Binding>(frame);
        if (binding == nullptr) {
            return;
        }
        m_trackBinding = binding;
        if (!this->m_firstFrameHappened) {
            Capture(*binding);
            this->m_firstFrameHappened = true;
        }
        if (!frame.inputs.empty()) {
            Mix(frame, *binding);
        }
    }

    void OnGraphStop() final {
        if (Binding* binding = m_trackBinding.Get()) {
            Restore(*binding);
        }
        this->m_firstFrameHappened = false;
    }

protected:
    virtual void Capture(Binding& binding) = 0;
    virtual void Mix(const Host::PlayableFrame& frame, Binding& binding) = 0;
    virtual void Restore(Binding& binding) = 0;

private:
    Host::Ref<Binding> m_trackBinding;
};

/// The scene object that the director knows by that name; null for none.
[[nodiscard]] Host::SceneObject* ResolveObject(const Host::PlayableDirector& director, const std::string& name);
[[nodiscard]] Host::Transform* ResolveTransform(const Host::PlayableDirector& director, const std::string& name);

} // namespace Orvane::TimelinePlayables
