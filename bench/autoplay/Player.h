#pragma once

#include "bench/autoplay/Game.h"
#include "engine/board/BoardStrategies.h"
#include "host/Random.h"
#include "support/Event.h"

#include <optional>

namespace Autoplay {

/// Plays like a casual player: it takes what serves a goal or makes a special now, and plans nothing.
class Player {
public:
    explicit Player(int seed) : m_random(static_cast<std::uint64_t>(seed)) {}

    /// The names of the boosters to start with; mostly none.
    [[nodiscard]] std::vector<std::string> ChooseBoosters();
    /// Nothing when no move is possible. Leaves the game as it is. The swap board's own list of its moves, if it is
    /// still current, spares a search.
    [[nodiscard]] std::optional<Movement>
    ChooseMove(Vesk::Level& level, const std::vector<Vesk::Matches::AvailableMatch>* knownMoves = nullptr);

private:
    Host::Random m_random;
};

/// The moves that a board lists for its hint when it comes to rest, for as long as nothing on it has changed since.
/// A belt, for one, carries its pieces on after that.
class KnownMoves {
public:
    explicit KnownMoves(Vesk::Events::MatchEvents& events);

    /// Null when the board has changed since it made its list, or has made none.
    [[nodiscard]] const std::vector<Vesk::Matches::AvailableMatch>* Get() const {
        return m_isCurrent ? &m_moves : nullptr;
    }

private:
    std::vector<Vesk::Matches::AvailableMatch> m_moves;
    bool m_isCurrent = false;
    std::vector<Support::Subscription> m_subscriptions;
};

} // namespace Autoplay
