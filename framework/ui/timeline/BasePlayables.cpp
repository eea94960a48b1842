/*
 * Gives timeline clips their start and end times, their eased progress and their lookup of scene
 * objects by name. Clip times come from the clip that WireClips attached to the data, so wiring
 * has to happen before a time is asked for.
 */
#include "framework/ui/timeline/BasePlayables.h"

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

#include <algorithm>

namespace Orvane::TimelinePlayables {

namespace {

// The single gate to the clip pointer, so that data without a clip fails with a clear exception
// and not with a null access.
const Host::TimelineClip& RequireClip(const BasePlayableData& data) {
    if (data.CustomClipReference == nullptr) {
        throw Support::NullReferenceException("The timeline clip's data does not know its clip.");
    }
    return *data.CustomClipReference;
}

} // namespace

double BasePlayableData::CustomClipStart() const {
    return RequireClip(*this).start;
}

double BasePlayableData::CustomClipEnd() const {
    return RequireClip(*this).End();
}

const Host::Curve& BaseTransformPlayableData::DefaultAnimationCurve() {
    static const Host::Curve curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    return curve;
}

void BaseTransformPlayableData::Describe(Host::Fields& fields) {
    fields("howToAnimateFrom", HowToAnimateFrom);
    fields("howToAnimateTo", HowToAnimateTo);
    fields("animationType", AnimationType);
    fields("easeType", EaseType);
    fields("animationCurve", AnimationCurve);
}

float BaseTransformPlayableMixer::GetTweenProgress(const Host::PlayableInput&, const BaseTransformPlayableData& data,
                                                   double playTime) {
    const double start = data.CustomClipStart();
    // For a clip from 2 to 6, time 3 gives t = 0.25, and times before 2 or after 6 give 0 or 1.
    // The default curve turns 0.25 into about 0.156.
    const auto t = static_cast<float>(std::clamp((playTime - start) / (data.CustomClipEnd() - start), 0.0, 1.0));
    // A curve without keys has nothing to evaluate, so such a clip falls through to its ease type.
    if (data.AnimationType == AnimateType::AnimationCurve && !data.AnimationCurve.keys.empty()) {
        return data.AnimationCurve.Evaluate(t);
    }
    const Utils::Easing::Function ease = Utils::Easing::ToFunction(data.EaseType);
    if (ease == nullptr) {
        throw Support::ArgumentOutOfRangeException("A timeline clip has an unknown ease type.");
    }
    return ease(t, 0, 1, 1);
}

Host::SceneObject* ResolveObject(const Host::PlayableDirector& director, const std::string& name) {
    return director.Resolve(name);
}

Host::Transform* ResolveTransform(const Host::PlayableDirector& director, const std::string& name) {
    Host::SceneObject* object = director.Resolve(name);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

} // namespace Orvane::TimelinePlayables
