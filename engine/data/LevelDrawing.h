#pragma once

#include "engine/data/StageData.h"
#include "support/OrderedMap.h"

namespace Vesk::Data {

class TextGrid;

/// A level as content draws it: rows of letters, a legend that says what each letter adds to its cell, and stages.
class LevelDrawing {
public:
    /// Takes its own keys out of a level's content, and leaves only stored fields there.
    explicit LevelDrawing(Host::Json& level);

    /// Gives the level its grid and stages. Throws `ContentError` for a mistake in the drawing.
    void Build(LevelData& level) const;

private:
    /// What a letter does to a cell: it adds its layers and modifiers, and overrides whatever else it names.
    struct Letter {
        Host::AssetPtr<Piece::PieceTypeData> piece;
        bool empty = false;
        std::optional<int> color, colorSet, group;
        std::optional<Vector2Int> size;
        std::optional<Direction> gravity;
        std::optional<bool> forceNoMatch, disablePreGameBoosters;
        std::vector<Blocker::BlockerData> blockers;
        AssetList<Modifiers::ModifierData> modifiers;

        void Describe(Host::Fields& fields);
        void ApplyTo(SlotData& slot) const;
        void ApplyTo(Piece::PieceData& placement) const;
    };

    /// A stage that names no cells has them all.
    struct Stage {
        std::vector<GoalData> goals;
        /// Two opposite corners.
        std::vector<Vector2Int> area;
        std::vector<Vector2Int> cells;
        std::vector<std::string> grid;

        void Describe(Host::Fields& fields);
        [[nodiscard]] std::vector<Vector2Int> Cells(const LevelData& level, const std::string& key) const;
    };

    void DrawCell(const TextGrid& grid, Vector2Int coords, SlotData& slot) const;

    std::vector<std::string> m_grid;
    Letter m_everyCell;
    Support::OrderedMap<std::string, Letter> m_legend;
    std::vector<Stage> m_stages;
};

} // namespace Vesk::Data
