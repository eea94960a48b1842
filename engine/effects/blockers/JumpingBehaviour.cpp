/*
 * Puts a new blocker into another cell when one is destroyed. Activate starts the jump and answers
 * how long the destruction takes; Jump picks the destination, and ReplaceBlocker waits in logic
 * time before it sets the new blocker down. AnimateBlocker runs beside it as a visual routine and
 * decides nothing, so the landing does not depend on a graphic.
 */
#include "engine/effects/blockers/JumpingBehaviour.h"

#include "engine/board/Blocker.h"
#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/board/PieceMotion.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "engine/level/Level.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/Random.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Blocker {

using Host::Vector3;
using Support::Coroutine;

namespace {

constexpr int kSpriteSortingOrderOffset = 2;
constexpr float kTakeOffDelay = 0.05f;

} // namespace

void JumpingBehaviour::OnBlockerViewAddedToSlot(ISlot&, Board&, IBlocker& blocker) const {
    if (const ViewRef view = blocker.View()) {
        view->SetSortingOrder(kSpriteSortingOrderOffset);
    }
}

float JumpingBehaviour::Activate(ISlot& slot, IBlocker& blocker, Board&) const {
    if (!m_replacementBlocker) {
        return 0.0f;
    }
    // A blocker on several cells jumps once, from its first, while each of its cells answers the
    // same time.
    if (IsFirstCell(slot, blocker)) {
        Jump(blocker);
    }
    // The sum of the two waits in ReplaceBlocker; change them together.
    return m_jumpDuration + kTakeOffDelay;
}

bool JumpingBehaviour::CanJump(const Board& board) const {
    return !m_doJumpInPossibleMatches || board.AvailableMatchFinder().HasAvailableMatches(false);
}

void JumpingBehaviour::Jump(IBlocker& blocker) const {
    Board& board = blocker.GetBoard();
    const auto forced = board.HasLevel() ? board.GetLevel().TryGetNextJumpForcedPosition() : std::nullopt;
    // A forced position skips the filters of the random draw. If the board has no cell there,
    // nothing jumps, and no random cell is tried instead.
    if (ISlot* destination = forced ? board.GetSlot(*forced) : FindTargetSlotFrom(*blocker.Slots().front(), board)) {
        board.RunLogicRoutine(ReplaceBlocker(Support::Shared(&blocker), *destination));
    }
}

ISlot* JumpingBehaviour::FindTargetSlotFrom(const ISlot& origin, const Board& board) const {
    SlotList candidates = GetTargetSlots(origin, board);
    ISlot* drawn = nullptr;
    // Draws without putting back until a cell holds an allowed piece. If none of three candidates
    // does, all three are drawn and the last is returned. Without candidates the answer is null.
    while (!candidates.empty() && (drawn == nullptr || !CanJumpOnSlot(*drawn))) {
        const auto place = candidates.begin() + Host::GetRandom().Range(0, Support::Count(candidates));
        drawn = *place;
        candidates.erase(place);
    }
    return drawn;
}

SlotList JumpingBehaviour::GetTargetSlots(const ISlot& origin, const Board& board) const {
    SlotList slots = m_doJumpInPossibleMatches ? board.AvailableMatchFinder().GetSlotsWithAvailableMatches()
                                               : board.GetSlotsWithPiece(nullptr, kNoColor, true, true, false);
    std::erase_if(slots, [&](const ISlot* slot) {
        // From (4, 4), the cell (6, 5) is 2 and 1 away and is dropped when m_avoidSameColumnRow is
        // set, while (6, 6) may stay.
        const Vector2Int distance = glm::abs(slot->Coords() - origin.Coords());
        return slot == &origin || !slot->Blockers().empty() ||
               Board::GetBlockerInSlot(slot, m_restrictedBlockers) != nullptr ||
               (m_avoidSameColumnRow && (distance.x < 2 || distance.y < 2));
    });
    return slots;
}

bool JumpingBehaviour::CanJumpOnSlot(const ISlot& slot) const {
    return slot.PieceType() != nullptr && Holds(m_allowedPieces, slot.PieceType());
}

Coroutine JumpingBehaviour::ReplaceBlocker(std::shared_ptr<IBlocker> blocker, ISlot& destination) const {
    Board& board = blocker->GetBoard();
    Coroutine flight;
    // The routine shares ownership of the old blocker, so it can still be read here after its
    // destruction has begun. Its view is hidden even when no graphic flies.
    if (const ViewRef view = blocker->View()) {
        if (m_motionGfxTemplate && view->Parent()) {
            flight = AnimateBlocker(board.GetSlotPosition(blocker->Slots().front()->Coords()),
                                    board.GetSlotPosition(destination.Coords()), view->Scale() * m_motionJumpScale,
                                    view->Parent()->AddChild(m_motionGfxTemplate.Get()));
        }
        view->Hide();
    }
    co_yield Utils::WaitForLogicTime(kTakeOffDelay);
    board.RunVisualRoutine(flight);
    co_yield Utils::WaitForLogicTime(m_jumpDuration);

    const auto landed = Vesk::Blocker::Create(BlockerData(*m_replacementBlocker), board);
    landed->AddToSlot(destination);
    SnapToCenter(landed->View());
}

Coroutine JumpingBehaviour::AnimateBlocker(Vector3 start, Vector3 end, Vector3 scale, ViewRef graphic) const {
    if (graphic) {
        // A flight to the right mirrors the graphic; one straight up or down leaves it as drawn.
        graphic->SetScale({end.x > start.x ? -scale.x : scale.x, scale.y, scale.z});
    }
    for (float elapsed = 0.0f; graphic && elapsed <= m_jumpDuration;) {
        // With a duration of 0 the division is avoided, and the first pass puts the graphic at its
        // end. The loop tests the graphic each time because it may go during a wait.
        const float t = View::Ease(m_easing, m_jumpDuration > 0.0f ? elapsed / m_jumpDuration : 1.0f);
        // Unclamped, so an easing value above 1 carries the graphic past the end.
        graphic->SetPosition(m_motionGfxInterpolation ? m_motionGfxInterpolation->Run(start, end, t)
                                                      : Vector3(Host::Vector2(Host::LerpUnclamped(start, end, t)), 0));
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    if (graphic) {
        graphic->Dispose();
    }
}

void JumpingBehaviour::Describe(Host::Fields& fields) {
    fields("m_replacementBlocker", m_replacementBlocker);
    fields("m_doJumpInPossibleMatches", m_doJumpInPossibleMatches);
    fields("m_avoidSameColumnRow", m_avoidSameColumnRow);
    fields("m_allowedPieces", m_allowedPieces);
    fields("m_restrictedBlockers", m_restrictedBlockers);
    fields("m_jumpDuration", m_jumpDuration);
    fields("m_easing", m_easing);
    fields("m_motionGfxTemplate", m_motionGfxTemplate);
    fields("m_motionGfxInterpolation", m_motionGfxInterpolation);
    fields("m_motionJumpScale", m_motionJumpScale);
}

} // namespace Vesk::Data::Blocker
