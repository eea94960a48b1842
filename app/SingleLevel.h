#pragma once

#include "support/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace App {

/// Plays one level without the game around it. There are no popups, so a banner in the window and a line on the
/// console tell how it ends; Escape ends the program, during the level or after it.
class SingleLevel {
public:
    static constexpr char kWonKey[] = "LID_SINGLE_LEVEL_WON";
    static constexpr char kOutOfMovesKey[] = "LID_SINGLE_LEVEL_OUT_OF_MOVES";
    static constexpr char kNoMoveKey[] = "LID_SINGLE_LEVEL_NO_MOVE";

    /// Throws when the resource path names no level.
    explicit SingleLevel(std::string_view path);

private:
    static void Show(const std::string& text);

    std::vector<Support::Subscription> m_outcomes;
};

} // namespace App
