/*
 * Adds the clip, animator, timeline and director classes to the type registry handed in.
 */
#include "host/animation/Types.h"

#include "host/animation/Animator.h"
#include "host/animation/Timeline.h"
#include "host/assets/TypeRegistry.h"

namespace Host {

void RegisterAnimationTypes(TypeRegistry& types) {
    types.Add<AnimationClip, Animator, TimelineAsset, PlayableDirector>();
}

} // namespace Host
