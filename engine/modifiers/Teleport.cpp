/*
 * Links an entry cell to an exit cell by overwriting their neighbours, so that other code which
 * walks from neighbour to neighbour passes through. The constructor makes the link and subscribes
 * to Destabilized. From then on, each such event on either cell makes OnSlotUnstable check the
 * exit again and switch the link on or off. RemoveView ends the subscription.
 */
#include "engine/modifiers/Teleport.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/ITransform.h"

namespace Vesk::Modifiers {
namespace {

constexpr int kInAsset = 0;
constexpr int kOutAsset = 1;

} // namespace

Teleport::Teleport(const Data::Modifiers::TeleportTypeData& type, const Data::Modifiers::TeleportData& data,
                   ISlot& slot, Board& board)
    : BaseModifier(type, board), m_destinationAnimations(type.DestinationAnimations()), m_slot(slot),
      m_destination(*board.GetSlot(slot.Coords() + data.DestinationOffset())), m_isInvisible(data.Invisible()),
      m_teleportAnimation(data.TeleportAnimation()) {
    SetTeleporting(true);
    board.Events().Slot.Destabilized.Add(this, &Teleport::OnSlotUnstable);
}

ViewRef Teleport::AddView(ISlot&, int, Direction) {
    if (!m_isInvisible) {
        BaseModifier::AddView(m_slot, kInAsset, Opposite(FallDirection(m_slot)));
        BaseModifier::AddView(m_destination, kOutAsset, Opposite(FallDirection(m_destination)));
    }
    return nullptr;
}

bool Teleport::RemoveView(ISlot& slot) {
    m_board.Events().Slot.Destabilized.Remove(this, &Teleport::OnSlotUnstable);
    const bool hadView = BaseModifier::RemoveView(slot);
    RemoveAllViews();
    return hadView;
}

void Teleport::OnSlotUnstable(ISlot& slot) {
    if (&slot != &m_slot && &slot != &m_destination) {
        return;
    }
    // The neighbours are rewritten only when the state of the exit has changed.
    if (IsExitFree() != m_isTeleporting) {
        SetTeleporting(!m_isTeleporting);
    }
    // Animations are started by events on the entry alone, and only while the link is on and the
    // teleport is visible.
    if (&slot == &m_slot && !m_isInvisible && m_isTeleporting) {
        RunAnimations(m_slot, m_board);
        RunAnimations(m_destination, m_board, &m_destinationAnimations);
    }
}

// An occupied exit counts as free if gravity can apply there, so that its piece can make room. An
// empty one has to be able to hold the piece that waits in the entry.
bool Teleport::IsExitFree() const {
    return m_destination.GetPiece() != nullptr ? m_destination.CanApplyGravity()
                                               : m_destination.CanHavePiece(m_slot.GetPiece());
}

void Teleport::SetTeleporting(bool isTeleporting) {
    // SetNeighbors reads this flag, so it is set first. If both cells fall downwards, the entry
    // gets the exit as its lower neighbour and the exit gets the entry as its upper one.
    m_isTeleporting = isTeleporting;
    SetNeighbors(m_slot.Gravities(), m_slot, m_destination);
    SetNeighbors(Opposite(m_destination.Gravities()), m_destination, m_slot);
}

void Teleport::SetNeighbors(Direction directions, ISlot& origin, const ISlot& destination) const {
    for (const Direction direction : AsCollection(directions)) {
        const Vector2Int coords = m_isTeleporting ? destination.Coords() : origin.Coords() + AsVector2Int(direction);
        origin.SetNeighbor(direction, coords, m_isTeleporting && m_teleportAnimation);
    }
}

} // namespace Vesk::Modifiers
