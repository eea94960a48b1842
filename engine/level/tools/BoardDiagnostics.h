#pragma once

#include "engine/board/BoardStrategies.h"

#include <optional>
#include <string>
#include <vector>

// Kinds appear under their asset names.
namespace Vesk::Diagnostics::Data {

struct GameState {
    int stage = 0;
    std::vector<std::string> boosters;
};

struct Goal {
    std::string type;
    int current = 0;
    int total = 0;

    bool operator==(const Goal&) const = default;
};

struct Piece {
    /// Empty for a cell without a piece, and "none" for a piece without a kind.
    std::string type;
    int color = 0;

    bool operator==(const Piece&) const = default;
};

struct SlotState {
    Piece piece;
    Vector2Int position;
    Direction gravity = Direction::None;
    /// The modifiers, then the layers on the cell, then those on its piece.
    std::vector<std::string> entityIDs;

    bool operator==(const SlotState&) const = default;
};

struct BoardState {
    int seed = 0;
    Vector2Int size;
    std::vector<Goal> goals;
    /// The active cells.
    std::vector<SlotState> slots;

    bool operator==(const BoardState&) const = default;
};

struct State {
    GameState game;
    BoardState board;
};

struct Movement {
    Vector2Int origin;
    /// `None` activates the piece where it is.
    Direction direction = Direction::None;
    /// When not empty, this booster is fired at the origin instead.
    std::string booster;
    int weight = 0;
};

} // namespace Vesk::Diagnostics::Data

namespace Vesk::Diagnostics {

/// Reads and plays a running level without a pointer, for automated play.
class BoardDiagnostics {
public:
    explicit BoardDiagnostics(Level& level) : m_level(level) {}

    [[nodiscard]] const Vesk::Data::LevelData* GetLevelData() const;
    [[nodiscard]] Data::State GetState() const;
    /// The possible moves, best first.
    [[nodiscard]] std::vector<Data::Movement> GetMovements() const;
    [[nodiscard]] static std::vector<Data::Movement>
    GetMovements(const std::vector<Matches::AvailableMatch>& availableMatches);

    /// False when the player could not act now, or a cell is missing. `consumeMove` takes a move on top of the one
    /// that a valid swap costs anyway.
    bool Move(const Data::Movement& movement, bool consumeMove);
    void ReplaceSelectedPiece(const Vesk::Data::Piece::PieceTypeData& type, int color);
    void CompleteLevel();
    /// With one move left for the end sequence.
    void CompleteLevelOnMovementRemain();
    void OutOfMoves();

private:
    /// Throws for a level that has not been built.
    [[nodiscard]] Board& GetBoard() const;

    Level& m_level;
};

} // namespace Vesk::Diagnostics
