/*
 * Moves each marker cell by cell along a hint path, in a coroutine of its own. Start launches
 * DoAnimation, which waits on MoveTo for each cell and then tells first the event's listeners and
 * then the extensions that it has arrived. Both may call Start again, so one marker can lead to
 * many. They share the lists of routines and markers and the visit counts, which Reset clears.
 */
#include "engine/matching/hints/FollowPathAnimation.h"

#include "engine/board/Board.h"
#include "engine/view/IBoardView.h"
#include "host/Clock.h"
#include "host/render/ParticleSystem.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <cmath>

namespace Vesk::GravityHints {

using Host::ParticleSystem;
using Host::Vector3;

FollowPathAnimation::FollowPathAnimation(Board& board, const Host::SceneObject* animationTemplate, float speed,
                                         float linger, Data::AssetList<FollowPathAnimationExtension> extensions)
    : m_board(board), m_animationTemplate(animationTemplate), m_speed(speed), m_linger(linger),
      m_extensions(std::move(extensions)) {}

void FollowPathAnimation::Start(GravityHintPaths& paths, HintPath path) {
    // MoveTo divides by the speed, so no marker starts without a positive one.
    if (m_board.View() != nullptr && m_animationTemplate != nullptr && m_speed > 0.0f) {
        auto routine = m_board.RunVisualRoutine(DoAnimation(&paths, std::move(path)));
        m_routines.push_back(std::move(routine));
    }
}

void FollowPathAnimation::Reset() {
    // The pool may hand a marker to someone else, so nothing must move it afterwards.
    for (const auto& routine : std::exchange(m_routines, {})) {
        routine->Stop();
    }
    for (const ViewRef& marker : std::exchange(m_views, {})) {
        if (marker) {
            marker->Dispose();
        }
    }
    m_visitedCoords.clear();
}

int FollowPathAnimation::VisitCount(Vector2Int coords) const {
    const auto found = m_visitedCoords.find(coords);
    return found != m_visitedCoords.end() ? found->second : 0;
}

bool FollowPathAnimation::IsAnyViewIn(const ISlot& slot) const {
    return std::ranges::any_of(m_views, [&](const ViewRef& marker) {
        const Vector3 offset = marker->LocalPosition() - PlaceOf(slot.Coords());
        const Host::Vector2 reach = m_board.View()->SlotSize() * 0.5f;
        return std::abs(offset.x) <= reach.x && std::abs(offset.y) <= reach.y;
    });
}

Support::Coroutine FollowPathAnimation::DoAnimation(GravityHintPaths* paths, HintPath path) {
    // A copy, since m_views may grow and move its elements while this coroutine waits.
    const ViewRef marker = m_views.emplace_back(m_board.View()->GetBoard()->AddChild(m_animationTemplate));
    marker->SetLocalPosition(PlaceOf(path.MainPath.front()));
    const Host::Ref<ParticleSystem> emitter = marker->GetComponent<ParticleSystem>();
    if (emitter) {
        emitter->Play();
    }
    for (const Vector2Int& coords : path.MainPath) {
        // Counted on setting out, so a cell is already taken while the marker is still on its way.
        ++m_visitedCoords[coords];
        // The first move goes from the first cell to itself, so the marker waits there for the
        // time of one cell.
        co_yield MoveTo(marker, PlaceOf(coords));
        OnReachedNewSlot.Raise(path, coords);
        OnReachedNewTarget(*paths, coords);
    }
    if (emitter) {
        emitter->Stop();
    }
    if (m_linger > 0.0f) {
        co_yield Utils::WaitForTime(m_linger);
    }
    // Taken off the list first, so that neither IsAnyViewIn nor Reset meets a marker already
    // disposed of.
    Support::RemoveFirst(m_views, marker);
    marker->Dispose();
}

Support::Coroutine FollowPathAnimation::MoveTo(ViewRef marker, Vector3 target) const {
    const Vector3 start = marker->LocalPosition();
    const float duration = 1.0f / m_speed;
    // At 4 cells a second a move lasts 0.25 s; with frames of 0.1 s the marker is set at 0, 0.4
    // and 0.8 of the way. It is not put on the target itself, and the next move starts from where
    // it stands.
    for (float elapsed = 0.0f; elapsed < duration;) {
        marker->SetLocalPosition(Host::LerpUnclamped(start, target, elapsed / duration));
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
}

Vector3 FollowPathAnimation::PlaceOf(Vector2Int coords) const {
    return m_board.View()->GetSlot(coords)->LocalPosition();
}

void FollowPathAnimation::OnReachedNewTarget(GravityHintPaths& paths, Vector2Int coords) {
    for (const auto& extension : m_extensions) {
        extension->OnReachedNextTarget(paths, *this, m_board, m_board.GetBoardModel(), coords);
    }
}

} // namespace Vesk::GravityHints
