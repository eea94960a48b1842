/*
 * Draws a goal area as a frame with one tinted tile per covered cell, and removes or relocates it
 * over time. RemoveFromSlot and UpdateArea both go through StartChange, which stops the change
 * under way, so at most one routine is in charge of the area. That routine fades the tiles, clears
 * them, takes the area off its cell and, for a move, puts it on the target and draws it again.
 * FinishChange then runs the callbacks that have gathered since the last finished change. The
 * bounds methods give the area's rectangle in world units.
 */
#include "engine/modifiers/TaggedGoalArea.h"

#include "engine/board/Board.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/view/EdgeInstantiator.h"
#include "engine/view/animation/TransformAnimations.h"
#include "host/Console.h"
#include "host/render/SpriteRenderer.h"
#include "support/Algorithms.h"

#include <fmt/format.h>

namespace Vesk::Modifiers {

using Data::Modifiers::TaggedGoalAreaData;
using Host::Vector2;
using Host::Vector3;
using Support::Coroutine;

/// How the tiles shrink and fade together, or come back.
struct TaggedGoalArea::Fade {
    float fromScale, toScale;
    float fromAlpha, toAlpha;
    float duration;
};

namespace {

// Each fade-out routine waits for the same constant that it gives its animations, so the tiles are
// cleared when their fade time is up. Change the wait and the fade together.
constexpr float kFadeRemoveDuration = 0.08f;
constexpr float kFadeOutDuration = 0.1f;
constexpr float kFadeInDuration = 0.3f;
constexpr int kTileTemplate = 1;

/// The animation lives in its routine, so that no later fade changes one that still runs.
template <class Animation, class Value>
Coroutine Animate(ViewRef view, Board& board, Value from, Value to, float duration) {
    Animation animation;
    animation.Setup(from, to, Host::Curve::EaseInOut(), duration, 0);
    co_yield animation.Run(view, 0, board);
}

void Stop(const std::weak_ptr<Utils::IRoutine>& routine) {
    // The pointer is weak, so a routine that has already been released locks to null and there is
    // nothing to stop.
    if (const auto running = routine.lock()) {
        running->Stop();
    }
}

} // namespace

// Area() reads m_data and m_slot, and members are initialised in the order of their declaration.
// Both must therefore stay declared ahead of m_slots.
TaggedGoalArea::TaggedGoalArea(const Data::Modifiers::ModifierTypeData& type, const TaggedGoalAreaData& data,
                               ISlot& slot, Board& board)
    : BaseModifier(type, board), m_data(Data::Retain(&data)), m_slot(&slot), m_slots(Area().Slots(board)) {}

Vector2Int TaggedGoalArea::Coords() const {
    return m_slot->Coords();
}

const Data::AssetList<Data::ObjectiveTypeData>& TaggedGoalArea::InternalGoalObjectives() const {
    // It is static because the method returns a reference, which must outlive the call.
    static const Data::AssetList<Data::ObjectiveTypeData> kNone;
    return GoalType() != nullptr ? GoalType()->Objectives() : kNone;
}

Host::Color TaggedGoalArea::Color() const {
    const auto& colors = m_board.GetSettingsData().PieceColors();
    for (const auto& objective : InternalGoalObjectives()) {
        if (const auto* pieces = dynamic_cast<const Data::Goals::DestroyPieceTypeData*>(objective.get())) {
            // The first objective of this kind decides. If its colour is no index into the
            // settings' colours, the placement's colour is used and later objectives are not
            // looked at.
            const int color = pieces->Color();
            return color >= 0 && color < Support::Count(colors) ? colors[color] : m_data->Color();
        }
    }
    return m_data->Color();
}

int TaggedGoalArea::CompareTo(const TaggedGoalArea& other) const {
    // Only the signs matter: (2, 5) against (3, 1) gives (-1, 1), so the column decides and the
    // result is -1. The row counts when the columns are equal.
    const Vector2Int order = glm::sign(Coords() - other.Coords());
    return order.x != 0 ? order.x : order.y;
}

// Views

ViewRef TaggedGoalArea::AddView(ISlot& slot, int, Direction) {
    const ViewRef frame = BaseModifier::AddView(slot);
    if (frame) {
        for (const ISlot* covered : m_slots) {
            AddTile(*frame, *covered);
        }
    }
    return frame;
}

void TaggedGoalArea::AddTile(View::ITransform& frame, const ISlot& slot) const {
    if (!slot.View()) {
        return;
    }
    const ViewRef tile = frame.AddChild(Type().GetTemplate(kTileTemplate));
    tile->SetPosition(slot.View()->Position());
    tile->SetSize(SlotSize());
    if (auto* sprite = tile->GetComponent<Host::SpriteRenderer>()) {
        sprite->color = Color();
    } else {
        Host::LogError(fmt::format("Null sprite for slot ({}, {})", slot.Coords().x, slot.Coords().y));
    }
}

void TaggedGoalArea::FadeTiles(const Fade& fade) {
    using namespace Data::Piece::Animation;
    // Earlier fades stop first, or two routines would drive the scale and alpha of one tile at the
    // same time.
    std::ranges::for_each(std::exchange(m_fadeAnimations, {}), Stop);
    const ViewRef frame = MainView();
    for (int index = 0; frame && index < frame->ChildCount(); ++index) {
        const ViewRef tile = frame->GetChild(index);
        m_fadeAnimations.push_back(m_board.RunVisualRoutine(
            Animate<ScaleAnimation>(tile, m_board, Vector3(fade.fromScale), Vector3(fade.toScale), fade.duration)));
        m_fadeAnimations.push_back(m_board.RunVisualRoutine(
            Animate<FadeAnimation>(tile, m_board, fade.fromAlpha, fade.toAlpha, fade.duration)));
    }
}

void TaggedGoalArea::ClearChildrenViews() {
    // The pool may hand the tiles to another area before a fade has noticed.
    std::ranges::for_each(std::exchange(m_fadeAnimations, {}), Stop);
    if (const ViewRef frame = MainView()) {
        View::EdgeInstantiator::EmptyView(*frame);
    }
}

Host::Rect TaggedGoalArea::GetAreaBounds() const {
    const ViewRef view = m_slot->View();
    const Vector2 drawn = view ? View::DrawnSize(*view->GetSceneObject()) : Vector2();
    return BoundsFor(drawn != Vector2() ? drawn : SlotSize());
}

Host::Rect TaggedGoalArea::GetTargetBounds() const {
    return BoundsFor(SlotSize());
}

Host::Rect TaggedGoalArea::BoundsFor(Vector2 cellSize) const {
    // The slot position is the centre of the top left cell, so half a cell leads to the corner.
    // With a centre of (0, 0), cells of 1 by 1 and a size of 3 by 2, the result is {-0.5, 0.5, 3,
    // 2}.
    const Vector3 center = m_board.GetSlotPosition(Coords());
    const Vector2 size = Vector2(Size()) * cellSize;
    return {center.x - cellSize.x / 2, center.y + cellSize.y / 2, size.x, size.y};
}

// Leaving and moving

void TaggedGoalArea::RemoveFromSlot() {
    StartChange(RemoveAreaRoutine(Support::Shared(this)));
}

void TaggedGoalArea::UpdateArea(Vector2Int newCoords, Vector2Int newSize, Callback callback) {
    ISlot* target = m_board.GetSlot(newCoords);
    if (target == nullptr) {
        Host::LogWarning(fmt::format("The goal area '{}' cannot move to ({}, {}), where the board has no cell.", Tag(),
                                     newCoords.x, newCoords.y));
        if (callback) {
            callback();
        }
        return;
    }
    // The callback is queued before the running change is stopped. A stopped routine never reaches
    // FinishChange, so its callbacks stay in the list and run when the change that replaced it
    // ends.
    if (callback) {
        m_awaitingChange.push_back(std::move(callback));
    }
    SetupRelocationViewVars(*target, newSize);
    StartChange(RelocationRoutine(Support::Shared(this), *target, newSize));
}

void TaggedGoalArea::SetupRelocationViewVars(const ISlot& target, Vector2Int newSize) {
    const Vector2 center(m_board.GetSlotPosition(target.Coords()));
    m_targetPos = {center + SlotSize() * Vector2(-0.5f, 0.5f), 0};
    m_targetSize = Vector2(newSize) * SlotSize();
}

void TaggedGoalArea::StartChange(Coroutine change) {
    Stop(m_change);
    m_change = m_board.RunLogicRoutine(std::move(change));
}

void TaggedGoalArea::FinishChange() {
    // A callback may start another change. With the handle reset, StartChange does not stop the
    // routine that is still running this loop, and with the list swapped out, a callback queued
    // meanwhile waits for its own change.
    m_change.reset();
    for (const Callback& callback : std::exchange(m_awaitingChange, {})) {
        callback();
    }
}

// The unnamed parameter keeps the area alive until the routine ends, even if Leave drops the last
// other reference.
Coroutine TaggedGoalArea::RemoveAreaRoutine(Self) {
    FadeTiles({1, 0.2f, 1, 0.2f, kFadeRemoveDuration});
    co_yield Utils::WaitForTime(kFadeRemoveDuration);
    ClearChildrenViews();
    Leave(*m_slot, true);
    FinishChange();
}

Coroutine TaggedGoalArea::RelocationRoutine(Self self, ISlot& target, Vector2Int newSize) {
    FadeTiles({1, 0.2f, 1, 0.3f, kFadeOutDuration});
    co_yield Utils::WaitForTime(kFadeOutDuration);
    ClearChildrenViews();
    // Leave needs the old cell, so m_slot changes only afterwards. ResizeAreaData in turn needs
    // the new one, because it gathers the covered cells from the current coordinates, and AddView
    // then lays its tiles on those cells.
    Leave(*m_slot, true);
    target.AddModifier(self);
    m_slot = &target;
    ResizeAreaData(newSize);
    co_yield {};
    AddView(target);
    FadeTiles({0.2f, 1, 0.2f, 1, kFadeInDuration});
    FinishChange();
}

void TaggedGoalArea::ResizeAreaData(Vector2Int newSize) {
    // The new size goes into a copy, so the level's own placement keeps its size. The cells are
    // gathered last, since Area() reads the size from m_data.
    const auto copy = std::static_pointer_cast<TaggedGoalAreaData>(m_data->Clone());
    copy->SetSize(newSize);
    m_data = copy;
    m_slots = Area().Slots(m_board);
}

} // namespace Vesk::Modifiers
