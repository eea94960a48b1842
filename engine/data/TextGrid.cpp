/*
 * Splits rows of text into a rectangular table of cells, refusing ragged or empty input, and
 * translates between grid positions, whose y grows upwards, and the reader's row numbers, which
 * grow downwards.
 */
#include "engine/data/TextGrid.h"

#include "host/assets/Stored.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Vesk::Data {

TextGrid::TextGrid(const std::vector<std::string>& rows, const std::string& key) {
    for (const std::string& row : rows) {
        std::vector<std::string>& cells = m_rows.emplace_back(Support::Split(row, ' '));
        // Runs of spaces split into empty strings, and dropping them lets the text align its
        // columns freely: two spaces between "a" and "b" still give two cells.
        std::erase(cells, "");
        // The row is already in `m_rows`, so the first one is compared with itself and passes, and
        // `m_rows.size()` is the current row's number counted from 1.
        if (cells.size() != m_rows.front().size()) {
            throw Host::ContentError(key, fmt::format("the grid is ragged: row {} has {} cells, but row 1 has {}",
                                                      m_rows.size(), cells.size(), m_rows.front().size()));
        }
    }
    // The order of the tests matters, as `front()` needs at least one row. Looking at the first
    // row is enough, since the others have its length.
    if (m_rows.empty() || m_rows.front().empty()) {
        throw Host::ContentError(key, "the grid is empty");
    }
}

std::vector<Vector2Int> TextGrid::Positions() const {
    std::vector<Vector2Int> positions;
    // x is the outer loop, so a grid of 2 by 2 gives (0,0), (0,1), (1,0), (1,1).
    for (int x = 0; x < Size().x; ++x) {
        for (int y = 0; y < Size().y; ++y) {
            positions.emplace_back(x, y);
        }
    }
    return positions;
}

std::string TextGrid::Where(Vector2Int coords) const {
    // With 3 rows, y = 2 is row 1 and y = 0 is row 3; x = 0 is cell 1.
    return fmt::format("row {}, cell {}", Size().y - coords.y, coords.x + 1);
}

} // namespace Vesk::Data
