/*
 * Keeps the resting look of blockers in step with the cells around them. When a view is added to a
 * slot, the border and link behaviours draw that blocker first and then the relatives whose look
 * depends on it; when a view is disposed, the relatives are redrawn around the first cell it
 * covered. Each relative is redrawn by the behaviour of its own type, so layers of one family may
 * have different settings. The link pictures are kept in board state, while edges and transforms
 * are set directly on the view.
 */
#include "engine/effects/blockers/BlockerLooks.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "engine/view/EdgeInstantiator.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

#include <map>

namespace Vesk::Data::Blocker {

namespace {

/// The links that each blocker shows. Only looked up.
using Links = std::map<const IBlocker*, std::vector<ViewRef>>;

// Callers take the first cell without a further test, so a blocker with no cells is turned away
// here. On a destroyed board nothing is redrawn.
bool LeavesAGap(const IBlocker& blocker, const Board& board) {
    return !blocker.Slots().empty() && !board.IsDestroyed();
}

} // namespace

void BlockerSlotBorder::OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const {
    UpdateSlot(slot, board, blocker);
    UpdateNeighbours(slot, board, blocker);
}

void BlockerSlotBorder::OnBlockerViewDispose(IBlocker& blocker, Board& board) const {
    if (LeavesAGap(blocker, board)) {
        UpdateNeighbours(*blocker.Slots().front(), board, blocker);
    }
}

void BlockerSlotBorder::UpdateSlot(const ISlot& slot, const Board& board, const IBlocker& blocker) const {
    if (!blocker.View()) {
        return;
    }
    // Asks for the whole family and not the exact kind, so a neighbour on another layer of the
    // chain still belongs to the same area.
    const auto blockerExists = [&](const ISlot& cell) { return FindOfFamily(board, &cell, blocker.Type()) != nullptr; };
    const View::EdgeInstantiator edges(board.View()->SlotSize());
    edges.AddEdges(board.GetBoardModel(), slot, *blocker.View(),
                   Support::WrappingAdd(m_sortingOffset, blocker.Type().Weight()), m_innerEdges, m_outerEdges,
                   blockerExists);
}

void BlockerSlotBorder::UpdateNeighbours(const ISlot& slot, const Board& board, const IBlocker& blocker) {
    for (const Direction direction : kClockwise) {
        // A missing neighbour finds no relative, so the cell is dereferenced below only when it
        // exists.
        const ISlot* neighbor = slot.GetNeighbor(direction);
        const IBlocker* relative = FindOfFamily(board, neighbor, blocker.Type());
        if (const auto* border = relative != nullptr ? FindBehaviour<BlockerSlotBorder>(relative->Type()) : nullptr) {
            border->UpdateSlot(*neighbor, board, *relative);
        }
    }
}

void BlockerSlotBorder::Describe(Host::Fields& fields) {
    fields("m_innerEdges", m_innerEdges);
    fields("m_outerEdges", m_outerEdges);
    fields("m_sortingOffset", m_sortingOffset);
}

void BlockerSlotLinks::OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const {
    UpdateSlot(slot, board, blocker);
    UpdateNeighbors(slot, board, blocker);
}

void BlockerSlotLinks::OnBlockerViewDispose(IBlocker& blocker, Board& board) const {
    ClearLinks(board, blocker);
    if (LeavesAGap(blocker, board)) {
        // Another member of the family may now stand in the blocker's own cell, so that cell is
        // tried as well as its neighbours.
        TryToUpdateSlot(blocker.Slots().front(), board, blocker);
        UpdateNeighbors(*blocker.Slots().front(), board, blocker);
    }
}

void BlockerSlotLinks::UpdateSlot(const ISlot& slot, Board& board, const IBlocker& blocker) const {
    if (!blocker.View()) {
        return;
    }
    // Without this, a repeated update would put a second picture over the first.
    ClearLinks(board, blocker);
    const auto link = [&](Direction direction, const TemplateRef& picture) {
        if (picture && FindOfFamily(board, slot.GetSlotInDirection(direction), blocker.Type()) != nullptr) {
            board.StateOf<Links>(*this)[&blocker].push_back(blocker.View()->AddChild(picture.Get()));
        }
    };
    // Only these two directions are drawn, so that a pair shares one picture: with A above B, A
    // carries the link and B carries none for that side.
    link(Direction::Down, m_verticalLinkTemplate);
    link(Direction::Right, m_horizontalLinkTemplate);
}

void BlockerSlotLinks::ClearLinks(Board& board, const IBlocker& blocker) const {
    // The entry leaves the map together with its views, so no key is left behind that a later
    // blocker at the same address could match.
    if (const auto links = board.StateOf<Links>(*this).extract(&blocker)) {
        for (const ViewRef& link : links.mapped()) {
            if (link) {
                link->Dispose();
            }
        }
    }
}

// A link hangs on the left or upper blocker of a pair, so a change in this cell can alter only the
// links of those two neighbours.
void BlockerSlotLinks::UpdateNeighbors(const ISlot& slot, Board& board, const IBlocker& blocker) {
    TryToUpdateSlot(slot.GetSlotInDirection(Direction::Left), board, blocker);
    TryToUpdateSlot(slot.GetSlotInDirection(Direction::Up), board, blocker);
}

void BlockerSlotLinks::TryToUpdateSlot(const ISlot* slot, Board& board, const IBlocker& blocker) {
    const IBlocker* relative = FindOfFamily(board, slot, blocker.Type());
    // The order of the tests matters: a null slot gives a null relative, which ends the test
    // before the slot is read.
    if (relative == nullptr || relative->IsDisposed() || slot->Blockers().empty()) {
        return;
    }
    if (const auto* links = FindBehaviour<BlockerSlotLinks>(relative->Type())) {
        links->UpdateSlot(*slot, board, *relative);
    }
}

void BlockerSlotLinks::Describe(Host::Fields& fields) {
    fields("m_verticalLinkTemplate", m_verticalLinkTemplate);
    fields("m_horizontalLinkTemplate", m_horizontalLinkTemplate);
}

void BlockerViewTransform::OnBlockerViewAddedToSlot(ISlot&, Board& board, IBlocker& blocker) const {
    const ViewRef child = ChildOf(blocker.View(), m_childIndex);
    // An index that has no child, such as the default of -1, falls back to the blocker's whole
    // view.
    if (const ViewRef node = child ? child : blocker.View()) {
        const Host::Vector2 cells = blocker.Size();
        // The way from the first cell's centre to the last, with y falling towards the bottom. For
        // 2 by 3 cells and a slot size of (1, 1) it is (1, -2), and the Center anchor of one half
        // puts the node at (0.5, -1) before the offset.
        const Host::Vector2 toLastCell = board.View()->SlotSize() * Host::Vector2(cells.x - 1, 1 - cells.y);
        node->SetLocalPosition({toLastCell * Anchor() + m_offset, 0.0f});
        node->SetSize(cells * m_size + m_sizeOffset);
    }
}

Host::Vector2 BlockerViewTransform::Anchor() const {
    switch (m_position) {
    case Alignment::Center: return {0.5f, 0.5f};
    case Alignment::TopCenter: return {0.5f, 0.0f};
    case Alignment::TopRight: return {1.0f, 0.0f};
    case Alignment::LeftCenter: return {0.0f, 0.5f};
    case Alignment::RightCenter: return {1.0f, 0.5f};
    case Alignment::BottomLeft: return {0.0f, 1.0f};
    case Alignment::BottomCenter: return {0.5f, 1.0f};
    case Alignment::BottomRight: return {1.0f, 1.0f};
    // TopLeft and Custom both end here: the node starts at the first cell and is moved by m_offset
    // alone.
    default: return {0.0f, 0.0f};
    }
}

void BlockerViewTransform::Describe(Host::Fields& fields) {
    fields("m_childIndex", m_childIndex);
    fields("m_position", m_position);
    fields("m_offset", m_offset);
    fields("m_size", m_size);
    fields("m_sizeOffset", m_sizeOffset);
}

} // namespace Vesk::Data::Blocker
