#pragma once

#include "engine/board/Direction.h"

#include <string>
#include <vector>

namespace Vesk::Data {

/// A picture in rows of text, the top row first, with its cells set apart by spaces.
class TextGrid {
public:
    /// Throws `ContentError` about `key` when the picture is empty or its rows differ in length.
    TextGrid(const std::vector<std::string>& rows, const std::string& key);

    [[nodiscard]] Vector2Int Size() const { return {m_rows.front().size(), m_rows.size()}; }
    /// Row 0 is the bottom one.
    [[nodiscard]] const std::string& operator[](Vector2Int coords) const {
        return m_rows[m_rows.size() - 1 - coords.y][coords.x];
    }
    /// Every position, in column order.
    [[nodiscard]] std::vector<Vector2Int> Positions() const;
    /// A position as someone who reads the text would count it.
    [[nodiscard]] std::string Where(Vector2Int coords) const;

private:
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace Vesk::Data
