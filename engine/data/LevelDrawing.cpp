/*
 * Turns a level drawn as text into slots and stages. The constructor first rewrites shorthand in
 * the JSON into full records, then takes the grid, legend and stages out of it. `Build` sizes the
 * level, draws each cell from the common letter and its own letters, makes room for big pieces,
 * and only then works out the stages, which depend on the finished cells. Mistakes in the content
 * surface as `ContentError` with the key and, where it helps, the place in the drawing.
 */
#include "engine/data/LevelDrawing.h"

#include "engine/data/LevelData.h"
#include "engine/data/Shorthand.h"
#include "engine/data/TextGrid.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Vesk::Data {
namespace {

using Host::ContentError;
using Host::Json;

// Means a missing cell only as the whole entry. Inside a longer entry it is looked up in the
// legend like any other letter.
constexpr std::string_view kNoCell = "-";
constexpr std::string_view kPlainCell = ".";

/// Lets a list name its records by one field alone, and gives them the fields of `defaults`.
void ExpandItems(Json* list, std::string_view key, const Json::Object& defaults = {}) {
    // Anything but a list is left as it is, so this step reports no wrong shapes.
    if (list == nullptr || list->As<Json::Array>() == nullptr) {
        return;
    }
    for (Json& item : *list->As<Json::Array>()) {
        // Items that are records already stay untouched and do not receive the defaults.
        if (item.As<Json::Object>() == nullptr) {
            Json record = defaults;
            record[key] = std::move(item);
            item = std::move(record);
        }
    }
}

void ExpandLetter(Json* letter) {
    ExpandItems(letter != nullptr ? letter->Find("blockers") : nullptr, "type");
}

/// A big piece is drawn in its top left cell only.
void MakeRoomForBigPiece(LevelData& level, const TextGrid& grid, Vector2Int corner) {
    // The corner has to lie in the grid, as the slot is used without a null test; `Build` passes
    // only positions of the grid.
    const Piece::PieceData* piece = level.GetSlot(corner.x, corner.y)->GetPiece();
    if (piece == nullptr || piece->Type() == nullptr || !piece->Type()->BigPiece()) {
        return;
    }
    for (int right = 0; right < piece->Size().x; ++right) {
        // The first column starts at 1 to leave out the corner itself. A 2 by 2 piece at (3,5)
        // covers (3,4), (4,5) and (4,4); y falls because rows count from the bottom.
        for (int down = right == 0 ? 1 : 0; down < piece->Size().y; ++down) {
            SlotData* covered = level.GetSlot(corner.x + right, corner.y - down);
            // The last test catches two big pieces that claim the same cell.
            if (covered == nullptr || !covered->IsEnabled() || covered->FilledByBigPiece()) {
                throw ContentError("grid", "there is no room for the big piece in " + grid.Where(corner));
            }
            // The covered cell may have got a piece from `everyCell` or its own letters, which has
            // to go.
            covered->SetPiece(std::nullopt);
            covered->SetFilledByBigPiece(true);
        }
    }
}

void RequireCell(const LevelData& level, Vector2Int cell, const std::string& key) {
    const SlotData* slot = level.GetSlot(cell.x, cell.y);
    // Stricter than the test for the corners of an area: a place in the grid without a cell fails
    // too.
    if (slot == nullptr || !slot->IsEnabled()) {
        throw ContentError(key, fmt::format("the cell [{}, {}] is off the board", cell.x, cell.y));
    }
}

std::vector<Vector2Int> CellsInArea(const LevelData& level, const std::vector<Vector2Int>& corners,
                                    const std::string& key) {
    if (corners.size() != 2) {
        throw ContentError(key, "expected two opposite corners");
    }
    // A corner only has to be in the grid and may sit on a place without a cell, so that an area
    // can frame an irregular shape.
    for (const Vector2Int& corner : corners) {
        if (level.GetSlot(corner.x, corner.y) == nullptr) {
            throw ContentError(key, fmt::format("the corner [{}, {}] is off the board", corner.x, corner.y));
        }
    }
    // Taken for x and y apart, so any two opposite corners do, in either order: (4,1) and (2,3)
    // give the box from (2,1) to (4,3).
    const Vector2Int min = glm::min(corners[0], corners[1]);
    const Vector2Int max = glm::max(corners[0], corners[1]);
    std::vector<Vector2Int> cells = level.GetEnabledCoords();
    // Clamping leaves a cell unchanged only when it is inside the box, edges included. The order
    // by columns is kept, and the result may be empty.
    std::erase_if(cells, [&](Vector2Int cell) { return glm::clamp(cell, min, max) != cell; });
    return cells;
}

std::vector<Vector2Int> CellsDrawn(const LevelData& level, const std::vector<std::string>& rows,
                                   const std::string& key) {
    const TextGrid grid(rows, key);
    if (grid.Size() != Vector2Int(level.Width(), level.Height())) {
        throw ContentError(
            key, fmt::format("expected {} rows of {} cells, as the level has", level.Height(), level.Width()));
    }
    std::vector<Vector2Int> cells;
    for (const Vector2Int& cell : grid.Positions()) {
        // Only marked cells must exist on the board; '.' and '-' both leave a place out, whichever
        // of them the level itself has there.
        if (grid[cell] == "x") {
            RequireCell(level, cell, key);
            cells.push_back(cell);
        } else if (grid[cell] != kPlainCell && grid[cell] != kNoCell) {
            throw ContentError(key, "expected 'x', '.' or '-' in " + grid.Where(cell));
        }
    }
    return cells;
}

} // namespace

LevelDrawing::LevelDrawing(Json& level) {
    // The shorthand has to be expanded before `TakeField` reads the letters into their typed form.
    ExpandLetter(level.Find("everyCell"));
    if (Json* legend = level.Find("legend"); legend != nullptr && legend->As<Json::Object>() != nullptr) {
        for (auto& [letter, meaning] : *legend->As<Json::Object>()) {
            ExpandLetter(&meaning);
        }
    }
    if (level.Find("colors") != nullptr) {
        // A bare colour 3 becomes a record with color 3 and weight 1. The records then replace
        // whatever stood under "availablePieces".
        ExpandItems(level.Find("colors"), "color", {{"weight", 1}});
        level["availablePieces"] = level.Take("colors");
    }
    TakeField(level, "grid", m_grid);
    TakeField(level, "everyCell", m_everyCell);
    TakeField(level, "legend", m_legend);
    TakeField(level, "stages", m_stages);
}

void LevelDrawing::Build(LevelData& level) const {
    const TextGrid grid(m_grid, "grid");
    level.Resize(grid.Size().x, grid.Size().y);
    for (const Vector2Int& coords : grid.Positions()) {
        SlotData& slot = *level.GetSlot(coords.x, coords.y);
        DrawCell(grid, coords, slot);
        // With 3 groups the highest valid number is 2. The groups must therefore be in the level
        // before `Build` runs.
        if (slot.Group() >= Support::Count(level.Groups())) {
            throw ContentError("grid", fmt::format("there is no group {} for {}", slot.Group(), grid.Where(coords)));
        }
    }
    // Needs a pass of its own: cells are drawn one after another, and one drawn after its
    // neighbour's big piece would otherwise get its own piece back.
    for (const Vector2Int& coords : grid.Positions()) {
        MakeRoomForBigPiece(level, grid, coords);
    }

    std::vector<StageData> stages;
    for (const Stage& stage : m_stages) {
        // The size before the insertion is the index of the new stage, so errors in the first one
        // name "stages.0".
        stages.emplace_back(stage.Cells(level, fmt::format("stages.{}", stages.size())), stage.goals);
    }
    level.SetStages(std::move(stages));
}

void LevelDrawing::DrawCell(const TextGrid& grid, Vector2Int coords, SlotData& slot) const {
    std::string_view rest = grid[coords];
    if (rest == kNoCell) {
        // The slot stays disabled, as `Resize` made it.
        return;
    }
    slot.SetIsEnabled(true);
    // Applied first, so that the cell's own letters can override it. Letters then apply from left
    // to right: the last one decides on colour, gravity or group, while blockers and modifiers add
    // up.
    m_everyCell.ApplyTo(slot);
    while (!rest.empty()) {
        std::string letter;
        // Reads a whole code point, so a letter of several bytes still counts as one.
        Support::AppendUtf8(letter, Support::TakeCodePoint(rest));
        // The legend is asked first, so it may give '.' a meaning; without an entry, '.' adds
        // nothing.
        if (const Letter* meaning = m_legend.Find(letter)) {
            meaning->ApplyTo(slot);
        } else if (letter != kPlainCell) {
            throw ContentError("grid",
                               fmt::format("the letter '{}' in {} is not in the legend", letter, grid.Where(coords)));
        }
    }
}

void LevelDrawing::Letter::Describe(Host::Fields& fields) {
    fields("piece", piece);
    fields("empty", empty);
    fields("color", color);
    fields("colorSet", colorSet);
    fields("size", size);
    fields("blockers", blockers);
    fields("modifiers", modifiers);
    fields("gravity", gravity);
    fields("group", group);
    fields("forceNoMatch", forceNoMatch);
    fields("disablePreGameBoosters", disablePreGameBoosters);
}

void LevelDrawing::Letter::ApplyTo(SlotData& slot) const {
    // Wins over any piece, colour or size in the same letter.
    if (empty) {
        slot.SetPiece(std::nullopt);
    } else if (piece || color || colorSet || size) {
        // Starts from the piece already there, so a letter with only a colour recolours the piece
        // from `everyCell` and keeps its type and size.
        Piece::PieceData placement = slot.GetPiece() != nullptr ? *slot.GetPiece() : Piece::PieceData();
        ApplyTo(placement);
        slot.SetPiece(std::move(placement));
    }
    for (const Blocker::BlockerData& blocker : blockers) {
        slot.AddBlocker(blocker);
    }
    for (const auto& modifier : modifiers) {
        slot.AddModifier(modifier);
    }
    // A field that the letter leaves out writes back the slot's current value, so earlier letters
    // keep their effect.
    slot.SetGravities(gravity.value_or(slot.Gravities()));
    slot.SetGroup(group.value_or(slot.Group()));
    slot.SetForceNoMatch(forceNoMatch.value_or(slot.ForceNoMatch()));
    slot.SetDisablePreGameBoosters(disablePreGameBoosters.value_or(slot.DisablePreGameBoosters()));
}

void LevelDrawing::Letter::ApplyTo(Piece::PieceData& placement) const {
    if (piece) {
        placement.SetType(piece.get());
        // Comes before the letter's own size, which overrides it: a 2 by 2 type with a size of 1
        // by 3 ends as 1 by 3. A letter without either leaves the size alone.
        placement.SetSize(piece->Size());
    }
    placement.SetSize(size.value_or(placement.Size()));
    if (color) {
        placement.SetColor(*color);
    }
    if (colorSet) {
        placement.SetColorSet(*colorSet);
    }
}

void LevelDrawing::Stage::Describe(Host::Fields& fields) {
    fields("goals", goals);
    fields("area", area);
    fields("cells", cells);
    fields("grid", grid);
}

std::vector<Vector2Int> LevelDrawing::Stage::Cells(const LevelData& level, const std::string& key) const {
    // Each `!` gives a bool that adds as 0 or 1, so the sum counts the forms in use.
    if (!area.empty() + !cells.empty() + !grid.empty() > 1) {
        throw ContentError(key, "expected only one of \"area\", \"cells\" and \"grid\"");
    }
    if (!area.empty()) {
        return CellsInArea(level, area, key + ".area");
    }
    if (!grid.empty()) {
        return CellsDrawn(level, grid, key + ".grid");
    }
    for (const Vector2Int& cell : cells) {
        RequireCell(level, cell, key + ".cells");
    }
    // A stage that names no cells covers the whole board. Listed cells keep the order in which
    // they were written.
    return cells.empty() ? level.GetEnabledCoords() : cells;
}

} // namespace Vesk::Data
