/*
 * Links belts into groups, draws each cell to suit its neighbours, and moves the pieces of a group
 * in one step. The controller sorts belts by group id, and adding a belt records the sides through
 * which its cell is entered and left. Belts must all be added before the views are drawn and
 * before reports arrive, since both rely on the complete list. Reports queue up until there is one
 * for each belt; then the whole step is checked and either carried out or dropped.
 */
#include "engine/modifiers/ConveyorController.h"

#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/modifiers/ConveyorBelt.h"
#include "engine/view/ITransform.h"

namespace Vesk::Modifiers {
namespace {

constexpr int kStraight = 0;
constexpr int kCorner = 1;
constexpr int kEnd = 2;

} // namespace

bool ConveyorGroup::ConveyorLinks::Complete() const {
    const bool hasIn = sideIn != Direction::None;
    const bool hasOut = sideOut != Direction::None;
    // A head needs only its way out and a tail only its way in; a cell between them needs both.
    return isHead ? hasOut : hasIn && (isTail || hasOut);
}

void ConveyorGroup::AddConveyor(std::shared_ptr<ConveyorBelt> belt) {
    UpdateLinks(*m_conveyors.emplace_back(std::move(belt)));
}

void ConveyorGroup::UpdateLinks(ConveyorBelt& belt) {
    ConveyorLinks& links = GetLinks(belt.Origin());
    if (belt.IsHead()) {
        m_head = &belt;
        links.isHead = true;
    }
    if (belt.IsTail()) {
        m_tail = &belt;
        links.isTail = true;
    }
    links.sideOut = belt.GetDirection();
    if (belt.Destination() != nullptr) {
        // A belt fills in its own way out and its neighbour's way in, so belts can be added in any
        // order. One that runs Right gives the next cell a sideIn of Left.
        GetLinks(*belt.Destination()).sideIn = Opposite(belt.GetDirection());
    }
    if (!m_headTailInitialized) {
        UpdateHeadAndTail();
    }
}

void ConveyorGroup::UpdateHeadAndTail() {
    if (m_head != nullptr && m_tail != nullptr) {
        // Closes the chain: the head's cell now counts as the tail's destination, so a full loop
        // can move.
        m_tail->SetDestination(&m_head->Origin());
        m_headTailInitialized = true;
    }
}

void ConveyorGroup::Dispose() {
    // Belts must drop their event subscriptions before the assignment below lets go of them, along
    // with the links and any queued movements.
    for (const auto& belt : m_conveyors) {
        belt->Dispose();
    }
    *this = ConveyorGroup(m_groupID);
}

// Drawing

void ConveyorGroup::DrawLinks() {
    for (const auto& belt : m_conveyors) {
        DrawLink(*belt, GetLinks(belt->Origin()));
    }
}

void ConveyorGroup::DrawLink(ConveyorBelt& belt, const ConveyorLinks& links) {
    if (links.isHead || links.isTail) {
        // An end has one open side in the chain, which decides how it is turned.
        belt.AddView(belt.Origin(), kEnd, links.isHead ? links.sideOut : links.sideIn);
    } else {
        belt.AddView(belt.Origin(), GetAssetIndex(links.sideIn, links.sideOut),
                     GetAssetDirection(links.sideIn, links.sideOut));
    }
}

int ConveyorGroup::GetAssetIndex(Direction sideIn, Direction sideOut) {
    // Left and Right give a straight piece, Left and Down a corner.
    return sideOut == sideIn || sideOut == Opposite(sideIn) ? kStraight : kCorner;
}

Direction ConveyorGroup::GetAssetDirection(Direction sideIn, Direction sideOut) {
    return GetAssetIndex(sideIn, sideOut) == kStraight ? sideIn : GetCornerAssetDirectionAngle(sideIn, sideOut);
}

Direction ConveyorGroup::GetCornerAssetDirectionAngle(Direction sideIn, Direction sideOut) {
    using enum Direction;
    // Sorts the two sides into a vertical and a horizontal one, so that a corner looks the same
    // whichever way it is travelled. In by Left and out by Down gives Down, and so does in by Down
    // and out by Left.
    const bool entersVertically = HasAnyOf(sideIn, Plus(Up, Down));
    const bool joinsLeft = (entersVertically ? sideOut : sideIn) == Left;
    switch (entersVertically ? sideIn : sideOut) {
    case Down: return joinsLeft ? Down : Right;
    case Up: return joinsLeft ? Left : Up;
    default: return None;
    }
}

// Moving

void ConveyorGroup::EnqueueMovement(ISlot& origin, ISlot* destination) {
    if (destination != nullptr && origin.GetPiece() != nullptr) {
        m_movementQueue.push_back({&origin, destination, Support::Shared(origin.GetPiece())});
    }
    // Empty cells and belts without a destination count too, or the step would never be complete.
    if (++m_ackSlots == m_conveyors.size()) {
        DoMovements();
    }
}

bool ConveyorGroup::CanDoMovements(const std::vector<Movement>& movements) {
    return std::ranges::all_of(movements, [&](const Movement& movement) {
        const ISlot* destiny = movement.destiny;
        // Belts that form no closed chain would otherwise put one piece on top of another.
        const bool isVacated =
            destiny->GetPiece() == nullptr || std::ranges::count(movements, destiny, &Movement::origin) > 0;
        // The movement finds itself in this count, so only a second one with the same destination
        // makes it exceed 1.
        const bool isContested = std::ranges::count(movements, destiny, &Movement::destiny) > 1;
        return movement.origin->CanBeSwapped() && destiny->CanBeSwapped() && destiny->CanHavePiece(nullptr) &&
               isVacated && !isContested;
    });
}

void ConveyorGroup::DoMovements() {
    // The queue and the counter are reset before the check, so a refused step leaves nothing
    // behind for the next one.
    const std::vector<Movement> movements = std::exchange(m_movementQueue, {});
    m_ackSlots = 0;
    if (!CanDoMovements(movements)) {
        return;
    }
    const ISlot* head = m_head != nullptr ? &m_head->Origin() : nullptr;
    for (const Movement& movement : movements) {
        // All origins are emptied before any destination is filled. With A to B and B to C handled
        // one by one, clearing B would wipe out the piece that had just come from A. The movements
        // own the pieces meanwhile.
        movement.origin->SetPiece(nullptr);
    }
    for (const Movement& movement : movements) {
        // Entering the head's cell means a jump from the tail, not a slide to a neighbour.
        Carry(movement, movement.destiny == head);
    }
}

void ConveyorGroup::Carry(const Movement& movement, bool teleports) {
    IPiece& piece = *movement.piece;
    movement.destiny->SetPiece(movement.piece);
    if (piece.View()) {
        piece.View()->SetParent(movement.destiny->View());
    }
    piece.SetIsMoving(true);
    // Captures a copy, because the list that holds the movement is local to DoMovements and the
    // callback may run later.
    const auto settle = [movement] {
        movement.piece->SetIsMoving(false);
        movement.destiny->SetUnstable();
    };
    if (teleports) {
        piece.UpdateViewTeleport(settle, true, false);
    } else {
        piece.UpdateView(settle);
    }
}

// All groups

void ConveyorController::AddConveyor(std::shared_ptr<ConveyorBelt> belt) {
    auto& group = m_conveyorGroups[belt->GetConveyorGroup()];
    if (!group) {
        group = std::make_shared<ConveyorGroup>(belt->GetConveyorGroup());
    }
    group->AddConveyor(std::move(belt));
}

std::shared_ptr<ConveyorGroup> ConveyorController::GetConveyorGroup(int id) const {
    const auto* group = m_conveyorGroups.Find(id);
    return group != nullptr ? *group : nullptr;
}

void ConveyorController::InitializeConveyorViews() {
    for (const auto& [id, group] : m_conveyorGroups) {
        group->DrawLinks();
    }
}

void ConveyorController::Dispose() {
    // The map is emptied first, so a lookup during disposal finds no group.
    for (const auto& [id, group] : std::exchange(m_conveyorGroups, {})) {
        group->Dispose();
    }
}

} // namespace Vesk::Modifiers
