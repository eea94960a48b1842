#pragma once

#include "engine/board/Forward.h"
#include "host/assets/Stored.h"

namespace Vesk::GravityHints {

class FollowPathAnimation;
class GravityHintPaths;

/// Something that happens at every cell which a gravity hint's marker reaches.
class FollowPathAnimationExtension : public Host::Asset {
public:
    virtual void OnReachedNextTarget(GravityHintPaths& /*paths*/, FollowPathAnimation& /*animRunner*/, Board& /*board*/,
                                     BoardModel& /*boardModel*/, Vector2Int /*coords*/) const {}
};

} // namespace Vesk::GravityHints
