#pragma once

#include "bench/autoplay/Game.h"
#include "bench/autoplay/Player.h"
#include "tests/fixtures/host/HostTest.h"

#include <functional>
#include <memory>
#include <optional>

namespace Autoplay {

/// How a game went.
struct Outcome {
    Game game;
    bool won = false;
    /// The board did not come to rest, or waited for a move that nobody could make.
    bool stalled = false;
    int frames = 0;
    /// The stall, logged error or warning, or broken invariant that ended the game; empty for none.
    std::string problem;
};

/// Plays games one after the other, on the real scene graph. Only one can exist at a time.
class Session {
public:
    /// Raised with the seconds that each frame took to compute.
    Support::Event<double> FrameEnded;

    /// The folders are stacked on the game's own content.
    explicit Session(const std::vector<std::filesystem::path>& contentFolders = {}, bool draws = false,
                     Host::IGlyphSource* glyphs = nullptr);
    ~Session();

    /// Lets a `Player` play. The seed decides the board and the player's whims.
    Outcome Play(const std::string& level, int seed, int fps);
    Outcome Replay(const Game& game);

    /// A game in steps. Each runs until the level waits for a move or is over, and answers how it has gone so far.
    const Outcome& Start(const Game& game);
    const Outcome& Move(const Movement& move);

    [[nodiscard]] Vesk::Level& GetLevel() { return *m_level; }
    [[nodiscard]] Testing::HostSession& GetHost() { return m_host; }

private:
    using MoveSource = std::function<std::optional<Movement>()>;

    Outcome PlayOut(const MoveSource& nextMove);
    void MakeMove(const Movement& move);
    void Settle();
    void RunFrame();
    [[nodiscard]] bool WaitsForMove() const;
    void Stall(std::string reason);
    void Report(const std::vector<std::string>& problems);

    Testing::HostSession m_host;
    std::shared_ptr<Vesk::Level> m_level;
    std::optional<KnownMoves> m_knownMoves;
    std::vector<Support::Subscription> m_endings;
    Outcome m_outcome;
    bool m_isOver = false;
};

} // namespace Autoplay
