#pragma once

#include "engine/matching/ColorGroup.h"

#include <optional>

namespace Vesk::Matches {

/// Finds touching specials that can combine, whatever their colours.
class CombinationGroupFinder {
public:
    /// Two pieces of a group, and what they become.
    struct Combination {
        const IPiece* piece1;
        const IPiece* piece2;
        const Data::Piece::PieceTypeData* result;
    };

    CombinationGroupFinder();

    /// Empty unless the cell holds such a special.
    [[nodiscard]] ColorGroup FindGroupAt(ISlot& slot) const;
    /// The pair with the heaviest result; of equals, the first.
    [[nodiscard]] static std::optional<Combination> FindBestCombination(const ColorGroup& foundGroup);

private:
    void LoadCombinableElements();
    void AddGroupNeighbors(ISlot& slot, ColorGroup& group) const;

    std::vector<const Data::Piece::PieceTypeData*> m_combinableElements;
};

} // namespace Vesk::Matches
