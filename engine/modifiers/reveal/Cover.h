#pragma once

#include "engine/board/Forward.h"
#include "engine/data/BlockerTypeData.h"

namespace Vesk::Modifiers {

/// The blockers under which an object is hidden: every layer of the sets of some kinds.
class Cover {
public:
    /// A kind that the board does not know stands for itself alone.
    Cover(const Data::Blocker::BlockerTypeDataList& kinds, const Board& board);

    [[nodiscard]] bool Hides(const ISlot& slot) const;
    /// Whether the end of that blocker can lay something bare.
    [[nodiscard]] bool MayBeLiftedBy(const IBlocker& destroyed, bool isGrowing) const;
    /// Lets the cell's blockers show that something stirs beneath them: the first of each set, or all.
    void StirFirstLayers(const ISlot& slot) const;
    void StirAllLayers(const ISlot& slot) const;

private:
    std::vector<std::vector<const Data::Blocker::BlockerTypeData*>> m_sets;
};

} // namespace Vesk::Modifiers
