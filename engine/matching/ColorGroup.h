#pragma once

#include "engine/board/Forward.h"
#include "support/Recycling.h"

#include <algorithm>

namespace Vesk::Matches {

/// Connected cells of one colour, in the order in which they were added.
class ColorGroup {
public:
    [[nodiscard]] int Size() const { return static_cast<int>(m_slots.size()); }
    /// No member is waiting for its piece to land, so the group cannot grow by itself any more.
    [[nodiscard]] bool IsFullyExpanded() const { return m_unexpandedSlots.empty(); }

    /// Adding a member again notes that its piece has landed, if it has.
    void Add(ISlot& slot);
    void Add(const ColorGroup& slots);
    /// The flood fill: adds a cell that the group lacks, and its neighbours of the colour that can join, depth first.
    void Fill(ISlot& slot, int color);
    bool Remove(const ISlot& slot);
    void Clear();

    /// Inline, since the flood fill, the shape search and the group lookups ask it in their innermost loops.
    [[nodiscard]] bool Contains(const ISlot& slot) const { return std::ranges::find(m_slots, &slot) != m_slots.end(); }
    [[nodiscard]] bool Contains(const ColorGroup& other) const;
    [[nodiscard]] bool Overlaps(const ColorGroup& other) const;
    [[nodiscard]] std::vector<Vector2Int> GetCoordsList() const;

    [[nodiscard]] auto begin() const { return m_slots.begin(); }
    [[nodiscard]] auto end() const { return m_slots.end(); }

private:
    /// Groups are found, copied and dropped many times a move, so their lists take recycled memory.
    using Members = std::vector<ISlot*, Support::RecyclingAllocator<ISlot*>>;

    Members m_slots;
    Members m_unexpandedSlots;
};

/// The flood fill. It follows the cells' links, depth first, and does not pass through a falling piece.
namespace ColorGroupFinder {

/// Empty when the cell cannot be in a group.
[[nodiscard]] ColorGroup FindGroupAt(ISlot* slot);
/// The same into a group whose memory is used again.
void FindGroupAt(ISlot* slot, ColorGroup& group);

} // namespace ColorGroupFinder

} // namespace Vesk::Matches
