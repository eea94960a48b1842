/*
 * Builds the grid at a fixed size and enters each added cell in four containers, which have to
 * stay in step: owner, position table and two sorted lists.
 */
#include "engine/board/BoardModel.h"

#include "engine/board/ISlot.h"
#include "support/Exceptions.h"

#include <algorithm>

namespace Vesk {

namespace {

template <class Key>
void InsertInOrder(SlotList& slots, ISlot* slot, Key key) {
    // The list is already sorted, so inserting at the upper bound keeps it so, whatever order the
    // cells arrive in.
    slots.insert(std::ranges::upper_bound(slots, key(slot), {}, key), slot);
}

} // namespace

BoardModel::BoardModel(int width, int height)
    : m_size(std::max(width, 0), std::max(height, 0)),
      m_grid(static_cast<std::size_t>(m_size.x) * static_cast<std::size_t>(m_size.y)) {}

BoardModel::~BoardModel() = default;

ISlot& BoardModel::Add(std::unique_ptr<ISlot> slot) {
    const Vector2Int coords = slot->Coords();
    if (!IsInside(coords) || (*this)[coords] != nullptr) {
        throw Support::ArgumentOutOfRangeException("A cell needs a free place inside the grid.");
    }
    ISlot* added = m_owned.emplace_back(std::move(slot)).get();
    // With a height of 9, the cell at (2, 3) gets the index 2 * 9 + 3 = 21.
    added->m_gridIndex = static_cast<std::uint32_t>(IndexOf(coords));
    m_grid[IndexOf(coords)] = added;
    InsertInOrder(m_byColumns, added, [](const ISlot* s) { return std::pair(s->Coords().x, s->Coords().y); });
    InsertInOrder(m_byRows, added, [](const ISlot* s) { return std::pair(s->Coords().y, s->Coords().x); });
    return *added;
}

} // namespace Vesk
