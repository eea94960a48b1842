#pragma once

#include "engine/data/Assets.h"
#include "engine/matching/hints/FollowPathAnimationExtension.h"
#include "engine/matching/hints/GravityHintPaths.h"
#include "support/Coroutine.h"
#include "support/Event.h"

#include <unordered_map>

namespace Vesk::GravityHints {

/// Runs markers along paths, on the board's visual runner, and counts where they have been.
class FollowPathAnimation final : public Support::Object {
public:
    Support::Event<const HintPath&, Vector2Int> OnReachedNewSlot;

    /// `speed` is in cells a second, and `linger` the seconds for which a marker stays at the end.
    FollowPathAnimation(Board& board, const Host::SceneObject* animationTemplate, float speed, float linger,
                        Data::AssetList<FollowPathAnimationExtension> extensions);

    /// Sends a new marker off. `paths` must outlive this object.
    void Start(GravityHintPaths& paths, HintPath path);
    /// Stops and removes every marker, and forgets the visits.
    void Reset();

    /// The stage whose flow the markers show.
    [[nodiscard]] int Stage() const { return m_stage; }
    void SetStage(int stageIndex) { m_stage = stageIndex; }
    /// How many markers have set out for that cell.
    [[nodiscard]] int VisitCount(Vector2Int coords) const;
    [[nodiscard]] bool IsAnyViewIn(const ISlot& slot) const;

private:
    Support::Coroutine DoAnimation(GravityHintPaths* paths, HintPath path);
    Support::Coroutine MoveTo(ViewRef marker, Host::Vector3 target) const;
    [[nodiscard]] Host::Vector3 PlaceOf(Vector2Int coords) const;
    void OnReachedNewTarget(GravityHintPaths& paths, Vector2Int coords);

    Board& m_board;
    const Host::SceneObject* m_animationTemplate;
    float m_speed;
    float m_linger;
    Data::AssetList<FollowPathAnimationExtension> m_extensions;
    int m_stage = 0;
    std::vector<ViewRef> m_views;
    std::vector<std::shared_ptr<Utils::IRoutine>> m_routines;
    std::unordered_map<Vector2Int, int, Host::Vector2IntHash> m_visitedCoords;
};

} // namespace Vesk::GravityHints
