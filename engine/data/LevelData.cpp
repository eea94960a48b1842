/*
 * Stores a level's grid, answers questions about its cells and rejects levels that cannot be
 * played. When the content draws its grid as text, `ExpandContent` lifts the drawing out of the
 * JSON and `OnLoaded` later builds slots and stages from it. The grid and stage checks come after
 * that, so drawn levels and levels with listed slots meet the same rules. Both the queries and the
 * checks reach cells through `GetSlot`, which relies on the row by row order of `m_slots`.
 */
#include "engine/data/LevelData.h"

#include "engine/data/LevelDrawing.h"
#include "engine/data/SettingsData.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"

#include <fmt/format.h>

namespace Vesk::Data {
namespace {

// With x in the outer loop, a full 2 by 2 grid gives (0,0), (0,1), (1,0), (1,1). This differs from
// the storage order, which runs along the rows.
template <class Predicate>
std::vector<Vector2Int> EnabledCoordsWhere(const LevelData& level, Predicate matches) {
    std::vector<Vector2Int> coords;
    for (int x = 0; x < level.Width(); ++x) {
        for (int y = 0; y < level.Height(); ++y) {
            if (const SlotData& slot = *level.GetSlot(x, y); slot.IsEnabled() && matches(slot)) {
                coords.emplace_back(x, y);
            }
        }
    }
    return coords;
}

} // namespace

void LevelData::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    m_slots.clear();
    // Rows have to be the outer loop, since `GetSlot` computes its index from that order.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            m_slots.emplace_back(Vector2Int(x, y));
        }
    }
}

const SlotData* LevelData::GetSlot(int x, int y) const {
    // In a grid 5 wide, (2,3) is entry 2 + 3 * 5 = 17. Without the test on x, (5,0) would give
    // entry 5, which is the cell (0,1).
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? &m_slots[x + y * m_width] : nullptr;
}

SlotData* LevelData::GetSlot(int x, int y) {
    // Casting const away is allowed because this overload runs on a level that is not const
    // itself.
    return const_cast<SlotData*>(std::as_const(*this).GetSlot(x, y));
}

std::vector<Vector2Int> LevelData::GetEnabledCoords() const {
    return EnabledCoordsWhere(*this, [](const SlotData&) { return true; });
}

std::vector<Vector2Int> LevelData::GetCoordsWithColorSet(int colorSet) const {
    return EnabledCoordsWhere(*this, [&](const SlotData& slot) {
        // A cell without a piece has no colour set, and the null test has to come before the
        // access.
        return slot.GetPiece() != nullptr && slot.GetPiece()->ColorSet() == colorSet;
    });
}

std::vector<Vector2Int> LevelData::GetCoordsWithGroup(int group) const {
    return EnabledCoordsWhere(*this, [&](const SlotData& slot) { return slot.Group() == group; });
}

// `m_drawing` is not listed, since it comes from `ExpandContent` and not from a field.
void LevelData::Describe(Host::Fields& fields) {
    fields("m_id", m_id);
    fields("m_maxMoves", m_maxMoves);
    fields("m_difficulty", m_difficulty);
    fields("m_backgroundTemplate", m_backgroundTemplate);
    fields("m_gravityHints", m_gravityHints);
    fields("m_width", m_width);
    fields("m_height", m_height);
    fields("m_description", m_description);
    fields("m_slots", m_slots);
    fields("m_seed", m_seed);
    fields("m_lastSeed", m_lastSeed);
    fields("m_availablePieces", m_availablePieces);
    fields("m_groups", m_groups);
    fields("m_stages", m_stages);
}

void LevelData::ExpandContent(Host::Json& json) {
    // Either key marks a drawn level. The constructor also changes the JSON, taking the drawing's
    // keys out and renaming the colours, so this has to happen before the fields are read.
    if (json.Find("grid") != nullptr || json.Find("legend") != nullptr) {
        m_drawing = std::make_shared<LevelDrawing>(json);
    }
}

void LevelData::OnLoaded() {
    // Emptying the member first releases the drawing at the end of this block and keeps a second
    // call from building again.
    if (const auto drawing = std::exchange(m_drawing, nullptr)) {
        drawing->Build(*this);
    }
    // The stage check calls `GetSlot`, which may index `m_slots` only once its length is known to
    // match the grid.
    CheckGrid();
    CheckStages();
}

void LevelData::CheckGrid() const {
    if (m_width <= 0 || m_height <= 0) {
        throw Host::ContentError("grid", "the level has no grid");
    }
    // Multiplied in 64 bits, because 70000 by 70000 would overflow an `int`.
    if (std::int64_t{m_width} * m_height != std::ssize(m_slots)) {
        throw Host::ContentError("slots",
                                 fmt::format("expected {} by {} entries, found {}", m_width, m_height, m_slots.size()));
    }
}

void LevelData::CheckStages() const {
    if (m_stages.empty()) {
        throw Host::ContentError("stages", "the level has no stage");
    }
    const auto settings = Host::GetResources().Load<SettingsData>("SettingsData");
    // Without a settings asset the defaults apply. The conditional yields a temporary either way,
    // and the reference keeps it alive until the function ends.
    const SettingsData& view = settings ? *settings : SettingsData();
    for (std::size_t index = 0; index < m_stages.size(); ++index) {
        const std::string key = fmt::format("stages.{}", index);
        // Tested before the boundaries are taken, so that the box below has at least one cell to
        // span.
        if (m_stages[index].Slots().empty()) {
            throw Host::ContentError(key, "the stage has no cell");
        }
        for (const SlotData& slot : m_stages[index].Slots()) {
            if (const Vector2Int cell = slot.Coords(); GetSlot(cell.x, cell.y) == nullptr) {
                throw Host::ContentError(key, fmt::format("the cell [{}, {}] is off the board", cell.x, cell.y));
            }
        }
        // The view shows that many cells of a stage, and the cells beyond them could never be played; a stage that
        // follows a piece is framed around it instead.
        const StageData::Boundary box = m_stages[index].GetBoundaries();
        // Both ends belong to the box, hence the 1: columns 2 to 6 are 5 columns.
        const int columns = box.maxX - box.minX + 1, rows = box.maxY - box.minY + 1;
        if (!m_stages[index].IsFollowCamera() && (columns > view.DefaultWidth() || rows > view.DefaultHeight())) {
            throw Host::ContentError(key, fmt::format("the stage spans {} columns and {} rows, and the view shows at "
                                                      "most {} columns and {} rows",
                                                      columns, rows, view.DefaultWidth(), view.DefaultHeight()));
        }
    }
}

void LevelDataList::Describe(Host::Fields& fields) {
    // These keys lack the `m` of the member names.
    fields("_id", m_id);
    fields("_list", m_list);
}

} // namespace Vesk::Data
