/*
 * Spends a blocker's hits on rolling up its cloth and giving up cells one at a time. Placing the
 * view sets the hits and, for an inverse towel, hangs the view at the far end. Hit then starts
 * Roll as a logic routine, which shrinks the cloth step by step and ends in FreeCell. Rolls of one
 * blocker may overlap, so they share its cloth size and slot list.
 */
#include "engine/effects/blockers/TowelBehaviour.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/data/SettingsData.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "engine/view/ITransform.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Blocker {

void TowelBehaviour::OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const {
    const Vector2Int size = blocker.Size();
    blocker.SetHits(std::max(size.x, size.y));
    // Up is positive y, so a 1x3 blocker looks 2 cells down and a 3x1 blocker looks 2 cells right.
    const ISlot* farEnd = board.GetSlot(slot.Coords() + Vector2Int(size.x - 1, 1 - size.y));
    if (m_inverse && farEnd != nullptr && blocker.View()) {
        HangAtFarEnd(*blocker.View(), *farEnd);
    }
}

void TowelBehaviour::HangAtFarEnd(View::ITransform& view, const ISlot& farEnd) const {
    const Host::Vector2 position = view.LocalPosition();
    view.SetParent(farEnd.View());
    view.SetLocalPosition({-position, 0.0f});
    // An offset straight up normalizes to (0, 1) and gives a scale of (1, -1), which mirrors the
    // view along the roll.
    view.SetScale({1.0f - 2.0f * Host::Normalized(m_offset), 1.0f});
}

void TowelBehaviour::Hit(ISlot&, Board& board, IBlocker& blocker) const {
    board.RunLogicRoutine(Roll(Support::Shared(&blocker)));
}

Support::Coroutine TowelBehaviour::Roll(std::shared_ptr<IBlocker> blocker) const {
    const ViewRef cloth = ChildOf(blocker->View(), 0);
    const auto isRolling = [&] { return cloth && !blocker->HasBeenActivated() && !blocker->IsDisposed(); };
    // Each roll only takes off its own share, so that overlapping ones add up.
    auto rollTo = [&, rolled = 0.0f](float progress) mutable {
        cloth->SetSize(cloth->Size() - m_offset * (progress - rolled));
        rolled = progress;
    };
    for (float t = 0.0f; t <= 1.0f && isRolling(); t += SettingsData::StepTime()) {
        rollTo(View::Ease(m_easing, t));
        co_yield {};
    }
    if (isRolling()) {
        // The loop can end with t short of 1, so the remaining share comes off here.
        rollTo(1.0f);
        FreeCell(*blocker);
    }
}

void TowelBehaviour::FreeCell(IBlocker& blocker) const {
    SlotList slots = blocker.Slots();
    // One that lies partly off the board has more hits than cells.
    if (slots.size() < 2) {
        return;
    }
    const auto freed = m_inverse ? slots.begin() : slots.end() - 1;
    (*freed)->UnregisterBlocker(blocker);
    (*freed)->SetUnstable();
    slots.erase(freed);
    blocker.SetSlots(std::move(slots));
}

void TowelBehaviour::Describe(Host::Fields& fields) {
    fields("m_offset", m_offset);
    fields("m_easing", m_easing);
    fields("m_inverse", m_inverse);
}

} // namespace Vesk::Data::Blocker
