#pragma once

#include "engine/data/Assets.h"
#include "engine/data/Shape.h"
#include "engine/matching/ColorGroup.h"
#include "engine/matching/FoundMatch.h"

#include <limits>
#include <optional>

namespace Vesk::Data {
class ShapeData;
} // namespace Vesk::Data

namespace Vesk {

/// One pattern of a rule, with the rule's weight and the specials that it leaves.
struct MatchRule {
    Vesk::Shape Shape;
    int Weight = 0;
    const Data::Piece::PieceTypeData* HorizontalType = nullptr;
    const Data::Piece::PieceTypeData* VerticalType = nullptr;

    /// Whether the pattern fits into the arms that a cell has.
    [[nodiscard]] bool Matches(const Vesk::Shape& shape) const { return shape.Contains(Shape); }
    /// The special that the match leaves, by the way that the piece at the pattern's start was swapped.
    [[nodiscard]] const Data::Piece::PieceTypeData* ReplacementFor(const IPiece& start) const;
};

} // namespace Vesk

namespace Vesk::Matches {

/// Finds the patterns of the shape rules in a colour group.
class ShapeFinder {
public:
    /// Smaller groups never match, whatever the rules.
    static constexpr int kSmallestGroup = 3;

    /// Uses the rules of the folder "Shapes".
    ShapeFinder();
    explicit ShapeFinder(Data::AssetList<Data::ShapeData> shapes);

    [[nodiscard]] const std::vector<MatchRule>& Rules() const { return m_rules; }

    /// Heaviest first, then in the order of members and rules. The filter drops what shares a cell with a better one.
    [[nodiscard]] std::vector<FoundMatch> FindShapes(const Board& board, const ColorGroup& group,
                                                     bool filterOverlappings) const;
    /// Where a rule's pattern fits into a group.
    struct Fit {
        /// The member at which the pattern starts.
        const ISlot* Slot = nullptr;
        const MatchRule* Rule = nullptr;
    };
    /// Where the first that `FindShapes` would list fits. It makes no match, which is for the caller who needs one.
    [[nodiscard]] std::optional<Fit> FindBestFit(const ColorGroup& group) const;
    /// How many matchable members follow the cell in each direction of the grid.
    [[nodiscard]] static Shape ShapeAt(const ISlot& slot, const ColorGroup& colorGroup);

private:
    /// The rules whose patterns have no more cells than a group, in their order: a pattern cannot fit in a smaller
    /// group.
    struct Candidates {
        std::vector<std::size_t> rules;
        int heaviest = std::numeric_limits<int>::min();
    };

    [[nodiscard]] const Candidates& CandidatesFor(const ColorGroup& group) const;
    /// Stops when the visit answers false.
    template <class Visit>
    void ForEachFit(const ColorGroup& group, Visit visit) const;

    Data::AssetList<Data::ShapeData> m_shapeDataConfig;
    std::vector<MatchRule> m_rules;
    /// For each number of cells. The last entry serves larger groups too.
    std::vector<Candidates> m_candidatesBySize;
};

} // namespace Vesk::Matches
