/*
 * Turns the match shapes into sets of offsets around a centre cell, and tests those sets against a
 * flat copy of the board's colours. The constructor builds the sets once and files them under
 * shared key offsets. Read copies the colours and turns offsets into index steps for the board's
 * height, so it must run before MayMatch and again once the board has changed. HasCompanions does
 * the test for both: Read applies it to the colours at rest, MayMatch to a piece imagined in
 * another cell.
 */
#include "engine/matching/SwapSieve.h"

#include "engine/board/BoardModel.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace Vesk::Matches {

namespace {

bool Includes(const std::vector<Vector2Int>& cells, const std::vector<Vector2Int>& part) {
    return std::ranges::all_of(part, [&](Vector2Int cell) { return Support::Contains(cells, cell); });
}

int Distance(Vector2Int offset) {
    return std::abs(offset.x) + std::abs(offset.y);
}

/// Keeps only the sets that contain no other.
void AddMinimal(std::vector<std::vector<Vector2Int>>& sets, std::vector<Vector2Int> cells) {
    // Equal sets include each other, so a duplicate stops here. With {(1,0), (2,0), (3,0)} known,
    // the smaller {(1,0), (2,0)} gets in and drives it out.
    if (std::ranges::none_of(sets, [&](const auto& known) { return Includes(cells, known); })) {
        std::erase_if(sets, [&](const auto& known) { return Includes(known, cells); });
        sets.push_back(std::move(cells));
    }
}

} // namespace

SwapSieve::SwapSieve(const std::vector<MatchRule>& rules) {
    std::vector<Companions> minimal;
    for (const MatchRule& rule : rules) {
        for (const Vector2Int& member : rule.Shape.GetCoords({0, 0})) {
            // Shifting by -member puts that cell on the centre: the middle of a row (0,0), (1,0),
            // (2,0) leaves {(-1,0), (1,0)}.
            Companions companions = rule.Shape.GetCoords(-member);
            std::erase(companions, Vector2Int(0, 0));
            AddMinimal(minimal, std::move(companions));
        }
    }
    for (Companions& companions : minimal) {
        for (const Vector2Int& offset : companions) {
            m_reach = std::max({m_reach, std::abs(offset.x), std::abs(offset.y)});
        }
        if (companions.empty()) {
            m_fitsAnywhere = true;
            continue;
        }
        const auto key =
            std::ranges::find_if(m_keys, [&](const Key& key) { return Support::Contains(companions, key.offset); });
        if (key != m_keys.end()) {
            key->sets.push_back(std::move(companions));
        } else {
            m_keys.push_back({*std::ranges::min_element(companions, {}, Distance), {std::move(companions)}});
        }
    }
}

void SwapSieve::Read(const BoardModel& grid) {
    const std::size_t cellCount =
        static_cast<std::size_t>((grid.Width() + 2 * m_reach) * (grid.Height() + 2 * m_reach));
    bool changed = m_colors.size() != cellCount;
    // Steps depend on the stride alone: with a height of 8 and a reach of 2 it is 12, so the
    // offset (-1,0) becomes -12.
    if (const int stride = grid.Height() + 2 * m_reach; stride != m_stride) {
        changed = true;
        m_stride = stride;
        for (Key& key : m_keys) {
            key.step = IndexOf(key.offset);
            key.setSteps.clear();
            for (const Companions& companions : key.sets) {
                std::ranges::transform(companions, std::back_inserter(key.setSteps.emplace_back()),
                                       [this](Vector2Int offset) { return IndexOf(offset); });
            }
        }
    }
    const auto placeOf = [this](const ISlot* slot) { return ReadCell{slot, IndexOf(slot->Coords() + m_reach)}; };
    if (changed || !std::ranges::equal(m_cells, grid.Slots(), {}, {}, placeOf)) {
        changed = true;
        // Wiping the whole copy keeps a cell that has gone from leaving its colour behind.
        m_colors.assign(cellCount, kNoColor);
        m_cells.clear();
        std::ranges::transform(grid.Slots(), std::back_inserter(m_cells), placeOf);
    }
    for (const ReadCell& cell : m_cells) {
        const int color = cell.slot->Color();
        changed = changed || m_colors[cell.place] != color;
        m_colors[cell.place] = color;
    }
    if (changed) {
        m_patternCells.clear();
        for (const ReadCell& cell : m_cells) {
            if (HasCompanions(*cell.slot, m_colors[cell.place], {0, 0})) {
                m_patternCells.push_back(cell.slot);
            }
        }
    }
    // Worked out on every read, as the colours do not tell whether a slot can join a group.
    m_hasReadyPattern = std::ranges::any_of(m_patternCells, &ISlot::CanBeAddedToColorGroups);
}

bool SwapSieve::MayMatch(const ISlot& slot, const ISlot& source) const {
    // The copy still shows the piece at its source, so that cell is left out; otherwise the piece
    // could count as its own companion. `source` must hold a piece.
    return m_hasReadyPattern || HasCompanions(slot, source.GetPiece()->Color(), source.Coords() - slot.Coords());
}

bool SwapSieve::HasCompanions(const ISlot& slot, int color, Vector2Int vacated) const {
    const int center = IndexOf(slot.Coords() + m_reach);
    // No other companion shares this step: two y offsets differ by at most height - 1 + reach,
    // which is less than the stride.
    const int vacatedStep = IndexOf(vacated);
    const auto holdsColor = [&](int step) { return step != vacatedStep && m_colors[center + step] == color; };
    return m_fitsAnywhere || std::ranges::any_of(m_keys, [&](const Key& key) {
               return holdsColor(key.step) && std::ranges::any_of(key.setSteps, [&](const std::vector<int>& steps) {
                          return std::ranges::all_of(steps, holdsColor);
                      });
           });
}

} // namespace Vesk::Matches
