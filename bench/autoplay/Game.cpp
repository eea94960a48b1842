/*
 * Keeps a played game as text and reads it back, and hashes board states into a digest by which
 * two endings can be compared. The text is a run of words, a key and then its values, which Load
 * takes in any order. Save and Load must know the same keys, and both go through kGestures for the
 * moves.
 */
#include "bench/autoplay/Game.h"

#include "support/Exceptions.h"
#include "support/Files.h"

#include <fmt/format.h>

#include <fstream>

namespace Autoplay {

namespace {

using Vesk::Direction;

// Written by ActionOf and read by ReadMove, so a changed name makes recorded games read
// differently. The direction of a move without a booster must be listed here.
constexpr std::pair<Direction, std::string_view> kGestures[] = {{Direction::None, "tap"},
                                                                {Direction::Up, "up"},
                                                                {Direction::Right, "right"},
                                                                {Direction::Down, "down"},
                                                                {Direction::Left, "left"}};

std::string_view ActionOf(const Movement& move) {
    if (!move.booster.empty()) {
        return move.booster;
    }
    return std::ranges::find(kGestures, move.direction, [](const auto& gesture) { return gesture.first; })->second;
}

/// An action that is no gesture is the name of a booster.
Movement ReadMove(std::istream& text) {
    Movement move;
    // The third word goes into the booster first: "3 4 up" then becomes the direction Up with no
    // booster, while a word that is no gesture stays as the booster's name.
    text >> move.origin.x >> move.origin.y >> move.booster;
    for (const auto& [direction, name] : kGestures) {
        if (name == move.booster) {
            return {.origin = move.origin, .direction = direction};
        }
    }
    return move;
}

} // namespace

void Digest::Add(std::string_view text) {
    constexpr std::uint64_t kPrime = 0x100000001b3;
    for (const char character : text) {
        // The cast keeps the hash the same where char is signed, as a negative one would otherwise
        // be widened and change the upper bits too.
        m_hash = (m_hash ^ static_cast<unsigned char>(character)) * kPrime;
    }
    // Marks the end, so that "1", "23" differs from "12", "3".
    m_hash *= kPrime;
}

// The fields and their order are part of the digest: a change to either makes the digests of
// recorded games differ.
void Digest::Add(const Vesk::Diagnostics::Data::State& state) {
    Add(state.game.stage);
    for (const auto& goal : state.board.goals) {
        Add(goal.current);
        Add(goal.total);
    }
    for (const auto& slot : state.board.slots) {
        Add(slot.piece.type);
        Add(slot.piece.color);
        for (const std::string& entity : slot.entityIDs) {
            Add(entity);
        }
    }
}

std::string Digest::ToString() const {
    // Padded with zeros to 16 digits, so a hash of 255 gives 00000000000000ff.
    return fmt::format("{:016x}", m_hash);
}

Game Game::Load(const std::filesystem::path& file) {
    std::ifstream text(file);
    Game game;
    for (std::string key; text >> key;) {
        if (key == "level") {
            text >> game.level;
        } else if (key == "seed") {
            text >> game.seed;
        } else if (key == "fps") {
            text >> game.fps;
        } else if (key == "booster") {
            text >> game.boosters.emplace_back();
        } else if (key == "move") {
            game.moves.push_back(ReadMove(text));
        } else if (key == "digest") {
            text >> game.digest;
        } else {
            throw Support::ArgumentException(fmt::format("{}: unknown word {}", file.string(), key));
        }
    }
    // A number that cannot be read ends the loop above, as does a file that cannot be opened. Save
    // writes the digest last, so in both cases it is still empty here and the game is refused.
    if (game.digest.empty() || game.fps < 1) {
        throw Support::ArgumentException(file.string() + " is not a recorded game");
    }
    return game;
}

void Game::Save(const std::filesystem::path& file) const {
    // Load reads word by word, so the names of levels and boosters must hold no white space.
    std::string text = fmt::format("level {}\nseed {}\nfps {}\n", level, seed, fps);
    for (const std::string& booster : boosters) {
        text += fmt::format("booster {}\n", booster);
    }
    for (const Movement& move : moves) {
        text += fmt::format("move {} {} {}\n", move.origin.x, move.origin.y, ActionOf(move));
    }
    Support::WriteFileAtomically(file, text + fmt::format("digest {}\n", digest));
}

} // namespace Autoplay
