#pragma once

#include "framework/ui/timeline/BasePlayables.h"
#include "host/Math.h"
#include "host/assets/Fields.h"

namespace Host {
class CanvasGroup;
class Graphic;
} // namespace Host

// The tracks that animate one value of their object: the transform kinds play their clips one after another, the
// colour and opacity kinds cross-fade them by weight.
namespace Orvane::TimelinePlayables {

struct PositionValue {
    using Value = Host::Vector3;
    static Value Read(const Host::Transform& transform) { return transform.Position(); }
    static void Write(Host::Transform& transform, Value value) { transform.SetPosition(value); }
    static Value Interpolate(Value from, Value to, float t) { return Host::LerpUnclamped(from, to, t); }
};

struct RotationValue {
    using Value = Host::Quaternion;
    static Value Read(const Host::Transform& transform) { return transform.Rotation(); }
    static void Write(Host::Transform& transform, Value value) { transform.SetRotation(value); }
    /// Normalised and linear, the shorter way round.
    static Value Interpolate(Value from, Value to, float t);
};

struct ScaleValue {
    using Value = Host::Vector3;
    static Value Read(const Host::Transform& transform) { return transform.LocalScale(); }
    static void Write(Host::Transform& transform, Value value) { transform.SetLocalScale(value); }
    static Value Interpolate(Value from, Value to, float t) { return Host::LerpUnclamped(from, to, t); }
};

/// A transform clip: from a start to an end value, by curve or by ease.
template <class Kind>
class TransformPlayableData : public BaseTransformPlayableData {
public:
    using Value = typename Kind::Value;

    Value AnimateFrom{}, AnimateTo{};

    /// Fixes the start and end values for this frame; `initial` is what the mixer captured.
    void ComputeAnimatedValues(Value initial) {
        AnimateFrom = Resolve(HowToAnimateFrom, AnimateFrom, TransformFrom, initial,
                              "If you use referenced transforms, you need to specify a 'From Transfom'");
        AnimateTo = Resolve(HowToAnimateTo, AnimateTo, TransformTo, initial,
                            "If you use referenced transforms, you need to specify a 'To Transfom'");
    }

    void Describe(Host::Fields& fields) {
        BaseTransformPlayableData::Describe(fields);
        fields("animateFrom", AnimateFrom);
        fields("animateTo", AnimateTo);
    }

private:
    static Value Resolve(HowToAnimateType how, Value authored, Host::Ref<Host::Transform>& reference, Value initial,
                         const char* missing) {
        switch (how) {
        case HowToAnimateType::UseInitialTransformValues: reference = nullptr; return initial;
        case HowToAnimateType::UseReferenceTransform:
            if (!reference) {
                throw Support::Exception(missing);
            }
            return Kind::Read(*reference);
        case HowToAnimateType::UseAbsoluteValues: break;
        }
        reference = nullptr;
        return authored;
    }
};

class PositionPlayableData : public TransformPlayableData<PositionValue> {};
class RotationPlayableData : public TransformPlayableData<RotationValue> {};
class ScalePlayableData : public TransformPlayableData<ScaleValue> {};

/// The authored clip of a transform track. The reference transforms are names that the director resolves.
template <class Data>
class TransformPlayableAsset : public Host::PlayableAsset {
public:
    Data Template;
    std::string TransformFrom, TransformTo;
    const Host::TimelineClip* CustomClipReference = nullptr;

    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override {
        auto data = std::make_shared<Data>(Template);
        data->TransformFrom = ResolveTransform(director, TransformFrom);
        data->TransformTo = ResolveTransform(director, TransformTo);
        data->CustomClipReference = CustomClipReference;
        return data;
    }

    void Describe(Host::Fields& fields) override {
        fields("template", Template);
        fields("transformFrom", TransformFrom);
        fields("transformTo", TransformTo);
    }
};

/// Clip by clip in order: one that has ended leaves its end value, one that runs overrides with its blend, one that has
/// not begun leaves what came before.
template <class Data, class Kind>
class TransformPlayableMixer : public BoundMixer<Host::Transform, BaseTransformPlayableMixer> {
protected:
    void Capture(Host::Transform& binding) override { m_defaultValue = Kind::Read(binding); }

    void Mix(const Host::PlayableFrame& frame, Host::Transform& binding) override {
        typename Kind::Value value = m_defaultValue;
        for (const Host::PlayableInput& input : frame.inputs) {
            auto& data = input.As<Data>();
            data.ComputeAnimatedValues(m_defaultValue);
            if (frame.time >= data.CustomClipEnd()) {
                value = data.AnimateTo;
            } else if (const float progress = GetTweenProgress(input, data, frame.time); progress > 0) {
                value = Kind::Interpolate(data.AnimateFrom, data.AnimateTo, std::min(progress, 1.0f));
            }
        }
        Kind::Write(binding, value);
    }

    void Restore(Host::Transform& binding) override { Kind::Write(binding, m_defaultValue); }

private:
    typename Kind::Value m_defaultValue{};
};

template <class Asset, class Mixer>
class WiredTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector&) override {
        WireClips<Asset>(*this);
        return std::make_shared<Mixer>();
    }
};

class PositionPlayableAsset : public TransformPlayableAsset<PositionPlayableData> {};
class PositionPlayableMixer : public TransformPlayableMixer<PositionPlayableData, PositionValue> {};
/// Moves its object in the world.
class PositionPlayableTrack : public WiredTrack<PositionPlayableAsset, PositionPlayableMixer> {};

class RotationPlayableAsset : public TransformPlayableAsset<RotationPlayableData> {};
class RotationPlayableMixer : public TransformPlayableMixer<RotationPlayableData, RotationValue> {};
/// Turns its object in the world.
class RotationPlayableTrack : public WiredTrack<RotationPlayableAsset, RotationPlayableMixer> {};

class ScalePlayableAsset : public TransformPlayableAsset<ScalePlayableData> {};
class ScalePlayableMixer : public TransformPlayableMixer<ScalePlayableData, ScaleValue> {};
/// Scales its object locally.
class ScalePlayableTrack : public WiredTrack<ScalePlayableAsset, ScalePlayableMixer> {};

class ColorPlayableData : public BasePlayableData {
public:
    Host::Color Color{0, 0, 0, 0};

    void Describe(Host::Fields& fields);
};

class ColorPlayableAsset : public Host::PlayableAsset {
public:
    ColorPlayableData Template;

    [[nodiscard]] Host::ClipCaps GetClipCaps() const override { return Host::ClipCaps::Blending; }
    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Mixes the clips' colours by weight over the colour that the graphic had.
class ColorPlayableMixer : public BoundMixer<Host::Graphic> {
protected:
    void Capture(Host::Graphic& binding) override;
    void Mix(const Host::PlayableFrame& frame, Host::Graphic& binding) override;
    void Restore(Host::Graphic& binding) override;

private:
    Host::Color m_defaultValue;
};

/// Tints the graphic of its object.
class ColorPlayableTrack : public Host::TrackAsset {
public:
    std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector& director) override;
};

class OpacityPlayableData : public BasePlayableData {
public:
    float Alpha = 0;

    void Describe(Host::Fields& fields);
};

class OpacityPlayableAsset : public Host::PlayableAsset {
public:
    OpacityPlayableData Template;
    const Host::TimelineClip* CustomClipReference = nullptr;

    [[nodiscard]] Host::ClipCaps GetClipCaps() const override { return Host::ClipCaps::Blending; }
    std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector& director) override;
    void Describe(Host::Fields& fields) override;
};

/// Mixes the clips' alphas by weight over the alpha that the canvas group had.
class OpacityPlayableMixer : public BoundMixer<Host::CanvasGroup> {
protected:
    void Capture(Host::CanvasGroup& binding) override;
    void Mix(const Host::PlayableFrame& frame, Host::CanvasGroup& binding) override;
    void Restore(Host::CanvasGroup& binding) override;

private:
    float m_defaultValue = 0;
};

/// Fades the canvas group of its object.
class OpacityPlayableTrack : public WiredTrack<OpacityPlayableAsset, OpacityPlayableMixer> {};

} // namespace Orvane::TimelinePlayables
