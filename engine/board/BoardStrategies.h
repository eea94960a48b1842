#pragma once

#include "engine/board/Forward.h"

#include <string>
#include <vector>

// What differs between the swap board and the tap board. A level owns one set of these for all its boards.

namespace Vesk::Matches {

/// A possible move.
struct AvailableMatch {
    /// Higher is better.
    int Order = 0;
    /// The cell whose piece the player acts on.
    ISlot* Origin = nullptr;
    /// Where that piece goes; `None` for a tap.
    Vesk::Direction Direction = Vesk::Direction::None;
    SlotList Slots;
    /// The name of the special that the move makes; empty for none.
    std::string ReplacementPiece;
};

/// What a colour must do about possible moves, besides making no ready match.
enum class AvailableMatches { Allow = 0, Force = 1, Forbid = 2 };

/// Finds and activates matches.
class IMatchResolver : public virtual Support::Object {
public:
    /// Called last of the strategies, by the constructor of each board.
    virtual void Initialize(Board& board, Events::MatchEvents& events) = 0;
    /// True when anything was activated.
    virtual bool ActivateMatchesOnSlot(ISlot& slot) = 0;
    virtual void SuscribeSlotEvents() = 0;
    virtual void UnsuscribeEvents() = 0;
    /// The cells of the match that the cell makes now, without activating it. Empty for none.
    virtual std::vector<Vector2Int> FindMatchFromSlot(Board& board, ISlot& slot) = 0;
};

/// Finds the moves that the player could make.
class IAvailableMatchFinder : public virtual Support::Object {
public:
    virtual void Initialize(Board& board) = 0;
    virtual void Initialize(IColorGroupDatabase& colorGroupDatabase) = 0;
    /// Best first.
    virtual std::vector<AvailableMatch> GetAvailableMatches() = 0;
    virtual SlotList GetSlotsWithAvailableMatches() = 0;
    virtual bool HasAvailableMatches(bool searchNewColorGroups) = 0;
    /// Replaces `matchedSlots` by the cells that would match.
    virtual bool WillCreateMatchBySwapping(ISlot& origin, ISlot& destination, SlotList& matchedSlots) = 0;
};

/// Says which colours a cell may take.
class IColorValidator : public virtual Support::Object {
public:
    virtual void Initialize(Board& board, RandomGenerator& randomGenerator) = 0;
    /// `kNoColor` when no colour will do.
    virtual int FindValidColor(ISlot& slot, AvailableMatches availableMatches, int bannedColor = kNoColor) = 0;
    virtual bool IsColorValidForSlot(ISlot& slot, int color, AvailableMatches availableMatches) = 0;
};

} // namespace Vesk::Matches

namespace Vesk {

/// Fills a new board.
class IBoardInitializer : public virtual Support::Object {
public:
    virtual void FillBoard(Board& board, BoardModel& boardModel, const Data::LevelData& levelData,
                           Matches::IColorValidator& colorValidator) = 0;
    virtual void InitializeDatabase(Matches::IColorGroupDatabase& colorGroupDatabase) = 0;
};

/// The strategies of one board variant. One object may play several of the roles.
struct BoardStrategies {
    std::shared_ptr<IBoardInitializer> boardInitializer;
    std::shared_ptr<Matches::IMatchResolver> matchResolver;
    std::shared_ptr<Matches::IAvailableMatchFinder> availableMatchFinder;
    std::shared_ptr<Matches::IColorValidator> colorValidator;
};

} // namespace Vesk
