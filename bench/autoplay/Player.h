#pragma once

#include "bench/autoplay/Game.h"
#include "host/Random.h"

#include <optional>

namespace Autoplay {

/// Plays like a casual player: it takes what serves a goal or makes a special now, and plans nothing.
class Player {
public:
    explicit Player(int seed) : m_random(static_cast<std::uint64_t>(seed)) {}

    /// The names of the boosters to start with; mostly none.
    [[nodiscard]] std::vector<std::string> ChooseBoosters();
    /// Nothing when no move is possible. Leaves the game as it is.
    [[nodiscard]] std::optional<Movement> ChooseMove(Vesk::Level& level);

private:
    Host::Random m_random;
};

} // namespace Autoplay
