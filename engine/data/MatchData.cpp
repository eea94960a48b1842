/*
 * Turns match patterns drawn as text into `Shape` values, and names the stored fields of the
 * match, group and combination rules. `ShapeData::ExpandContent` hands the rows to
 * `DrawnPatterns`, which has `ReadPattern` measure each drawing and `QuarterTurned` supply its
 * rotations. A mistake in a drawing leaves through `Refuse`, before `m_shapes` is assigned.
 */
#include "engine/data/MatchData.h"

#include "engine/data/Shorthand.h"
#include "engine/data/TextGrid.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"

namespace Vesk::Data {
namespace {

constexpr const char* kPatternsKey = "patterns";

[[noreturn]] void Refuse(const std::string& problem) {
    throw Host::ContentError(kPatternsKey, problem);
}

std::vector<Vector2Int> CellsMarked(const TextGrid& grid, std::string_view mark) {
    std::vector<Vector2Int> cells = grid.Positions();
    std::erase_if(cells, [&](Vector2Int cell) { return grid[cell] != mark; });
    return cells;
}

Shape ReadPattern(const std::vector<std::string>& rows) {
    const TextGrid grid(rows, kPatternsKey);
    const std::vector<Vector2Int> origins = CellsMarked(grid, "o");
    const std::vector<Vector2Int> arms = CellsMarked(grid, "x");
    // The three counts must add up to the whole grid, which catches other letters too: "oxa" gives
    // 1 + 1 + 0 = 2 for 3 cells. `origins.front()` below relies on `Refuse` not returning.
    if (origins.size() != 1 || 1 + arms.size() + CellsMarked(grid, ".").size() != grid.Positions().size()) {
        Refuse("a pattern is drawn with one 'o' for its origin, 'x' for its other cells and '.' for the rest");
    }
    Shape shape;
    for (const Direction direction : kClockwise) {
        // An arm ends at its first gap. In "ox.x" it stops at length 1, so the check below
        // compares 2 cells with 3 and refuses.
        while (Support::Contains(arms, origins.front() + AsVector2Int(direction) * (shape[direction] + 1))) {
            ++shape[direction];
        }
    }
    if (shape.GetCoords({}).size() != 1 + arms.size()) {
        Refuse("every 'x' must lie on an unbroken straight or diagonal line from the 'o'");
    }
    return shape;
}

Shape QuarterTurned(const Shape& shape) {
    Shape turned;
    for (const Direction direction : kClockwise) {
        // Neighbouring directions are an eighth of a circle apart, so two steps make a quarter
        // turn.
        turned[Next(direction, 2)] = shape[direction];
    }
    return turned;
}

/// The patterns of a rule as content draws them.
struct DrawnPatterns {
    std::vector<std::vector<std::string>> patterns;
    bool rotate = false;

    [[nodiscard]] std::vector<Shape> Shapes() const {
        std::vector<Shape> shapes;
        for (const auto& rows : patterns) {
            Shape shape = ReadPattern(rows);
            // A shape is stored before it is turned, so the drawn position comes first. Turns that
            // coincide are kept once: "xox" gives two shapes, not four.
            for (int turns = rotate ? 4 : 1; turns > 0; --turns, shape = QuarterTurned(shape)) {
                if (!Support::Contains(shapes, shape)) {
                    shapes.push_back(shape);
                }
            }
        }
        return shapes;
    }
};

} // namespace

void ShapeData::Describe(Host::Fields& fields) {
    fields("m_description", m_description);
    fields("m_horizontalPieceType", m_horizontalPieceType);
    fields("m_verticalPieceType", m_verticalPieceType);
    fields("m_weigth", m_weight);
    fields("m_shapes", m_shapes);
}

// The weight is read before the early return, so a rule without patterns can use the short key
// too. Drawn patterns replace `m_shapes` whole, its default shape included.
void ShapeData::ExpandContent(Host::Json& json) {
    TakeField(json, "weight", m_weight);
    if (json.Find(kPatternsKey) == nullptr) {
        return;
    }
    DrawnPatterns drawn;
    TakeField(json, kPatternsKey, drawn.patterns);
    TakeField(json, "rotate", drawn.rotate);
    m_shapes = drawn.Shapes();
}

const Piece::PieceTypeData* GroupMatchData::GetReplacementPiece(int index) const {
    return index >= 0 && index < GetReplacementPiecesLength() ? m_replacementPieces[index].get() : nullptr;
}

void GroupMatchData::Describe(Host::Fields& fields) {
    fields("m_description", m_description);
    fields("m_groupLength", m_groupLength);
    fields("m_hintTemplate", m_hintTemplate);
    fields("m_replacementPieces", m_replacementPieces);
}

void CombinationData::Set(const CombinationData* other) {
    // The result type is copied as well, though `Equals` ignores it.
    if (other != nullptr) {
        *this = *other;
    }
}

void CombinationData::Describe(Host::Fields& fields) {
    fields("m_firstType", m_firstType);
    fields("m_secondType", m_secondType);
    fields("m_resultType", m_resultType);
}

void CombinationsData::Describe(Host::Fields& fields) {
    fields("m_combinations", m_combinations);
}

} // namespace Vesk::Data
