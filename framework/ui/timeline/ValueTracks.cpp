/*
 * Supplies the shortest-way rotation blend and the colour and opacity tracks' clip data, assets
 * and mixers. Each asset copies its template into a fresh playable, whose value the mixer reads
 * back through the frame's inputs. A mixer captures the bound object's value, writes a weighted
 * mix over it on each frame and can put the captured value back.
 */
#include "framework/ui/timeline/ValueTracks.h"

#include "host/assets/Fields.h"
#include "host/ui/Graphic.h"
#include "host/ui/UIComponent.h"

namespace Orvane::TimelinePlayables {

RotationValue::Value RotationValue::Interpolate(Value from, Value to, float t) {
    // A quaternion and its negation are the same rotation, so flipping one end when the dot
    // product is negative keeps the blend on the shorter arc.
    if (glm::dot(from, to) < 0) {
        to = -to;
    }
    // A linear blend shortens the quaternion: halfway between rotations 180 degrees apart its
    // length is about 0.71, hence the normalising.
    return glm::normalize(Value(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

void ColorPlayableData::Describe(Host::Fields& fields) {
    fields("color", Color);
}

std::shared_ptr<Host::PlayableBehaviour> ColorPlayableAsset::CreatePlayable(const Host::PlayableDirector&) {
    return std::make_shared<ColorPlayableData>(Template);
}

void ColorPlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
}

void ColorPlayableMixer::Capture(Host::Graphic& binding) {
    m_defaultValue = binding.color;
}

void ColorPlayableMixer::Mix(const Host::PlayableFrame& frame, Host::Graphic& binding) {
    Host::Color sum{0, 0, 0, 0};
    float total = 0;
    for (const Host::PlayableInput& input : frame.inputs) {
        sum = sum + input.As<ColorPlayableData>().Color * input.weight;
        total += input.weight;
    }
    // The captured colour fills whatever weight the clips leave. With no inputs it returns
    // unchanged, and at a total of 1 it drops out.
    binding.color = sum + m_defaultValue * (1 - total);
}

void ColorPlayableMixer::Restore(Host::Graphic& binding) {
    binding.color = m_defaultValue;
}

std::shared_ptr<Host::PlayableBehaviour> ColorPlayableTrack::CreateTrackMixer(const Host::PlayableDirector&) {
    return std::make_shared<ColorPlayableMixer>();
}

void OpacityPlayableData::Describe(Host::Fields& fields) {
    fields("alpha", Alpha);
}

std::shared_ptr<Host::PlayableBehaviour> OpacityPlayableAsset::CreatePlayable(const Host::PlayableDirector&) {
    auto data = std::make_shared<OpacityPlayableData>(Template);
    data->CustomClipReference = CustomClipReference;
    return data;
}

void OpacityPlayableAsset::Describe(Host::Fields& fields) {
    fields("template", Template);
}

void OpacityPlayableMixer::Capture(Host::CanvasGroup& binding) {
    m_defaultValue = binding.alpha;
}

void OpacityPlayableMixer::Mix(const Host::PlayableFrame& frame, Host::CanvasGroup& binding) {
    float sum = 0, total = 0;
    for (const Host::PlayableInput& input : frame.inputs) {
        sum += input.weight * input.As<OpacityPlayableData>().Alpha;
        total += input.weight;
    }
    // One clip of alpha 0 at weight 0.25 over a captured 0.8 gives 0 + 0.75 * 0.8 = 0.6.
    binding.alpha = sum + (1 - total) * m_defaultValue;
}

void OpacityPlayableMixer::Restore(Host::CanvasGroup& binding) {
    binding.alpha = m_defaultValue;
}

} // namespace Orvane::TimelinePlayables
