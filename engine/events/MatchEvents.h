#pragma once

#include "engine/board/Forward.h"
#include "support/Event.h"

#include <vector>

namespace Vesk::Events {

using Support::Event;

struct BoardEvents {
    /// A player's action set the board in motion. Only one `byMovement` costs a move.
    Event<bool /*byMovement*/, bool /*wasBoardIdling*/> Destabilized;
    /// The flag says that the motion which just ended began with a move on a still board.
    Event<bool /*destabilizeStartedByMovement*/> StartedIdling;
    Event<> MadeValidSwap;
    Event<> Destroyed;
    /// The best possible move, for the hint.
    Event<const Matches::AvailableMatch&> AvailableMatch;
    Event<const std::vector<Matches::AvailableMatch>&> AvailableMatches;
    /// The cells of a stage were made the active ones.
    Event<> PiecesInitialized;

    void OnDestabilized(bool byMovement, bool wasBoardIdling) const { Destabilized.Raise(byMovement, wasBoardIdling); }
    void OnStartedIdling(bool startedByMovement) const { StartedIdling.Raise(startedByMovement); }
    void OnMadeValidSwap() const { MadeValidSwap.Raise(); }
    void OnDestroyed() const { Destroyed.Raise(); }
    void OnAvailableMatch(const Matches::AvailableMatch& match) const { AvailableMatch.Raise(match); }
    void OnAvailableMatches(const std::vector<Matches::AvailableMatch>& all) const { AvailableMatches.Raise(all); }
    void OnPiecesInitialized() const { PiecesInitialized.Raise(); }
};

struct SlotEvents {
    Event<ISlot&> ActivatedByMatch;
    Event<ISlot&, IPiece* /*pieceThatCreatedTheEffect*/> ActivatedByEffect;
    Event<ISlot&> ActivatedByAdjacency;
    /// The cell's piece came to rest; matches are looked for from here.
    Event<ISlot&> Stabilized;
    /// The cell lost or changed its content; refills start from here.
    Event<ISlot&> Destabilized;
    Event<ISlot&> Targeted;
    Event<ISlot&> Untargeted;
    Event<ISlot&> Selected;

    void OnActivatedByMatch(ISlot& slot) const { ActivatedByMatch.Raise(slot); }
    void OnActivatedByEffect(ISlot& slot, IPiece* source) const { ActivatedByEffect.Raise(slot, source); }
    void OnActivatedByAdjacency(ISlot& slot) const { ActivatedByAdjacency.Raise(slot); }
    void OnStabilized(ISlot& slot) const { Stabilized.Raise(slot); }
    void OnDestabilized(ISlot& slot) const { Destabilized.Raise(slot); }
    void OnTargeted(ISlot& slot) const { Targeted.Raise(slot); }
    void OnUntargeted(ISlot& slot) const { Untargeted.Raise(slot); }
    void OnSelected(ISlot& slot) const { Selected.Raise(slot); }
};

struct LevelEvents {
    Event<> Started;
    /// The last goal is met; the end sequence follows.
    Event<> CompletedAllStages;
    /// The end sequence has finished.
    Event<> Completed;
    Event<> RanOutOfMoves;
    Event<> ReshufflingViewsStarted;
    Event<> Reshuffled;
    Event<> CouldNotReshuffle;

    void OnStarted() const { Started.Raise(); }
    void OnCompletedAllStages() const { CompletedAllStages.Raise(); }
    void OnCompleted() const { Completed.Raise(); }
    void OnRanOutOfMoves() const { RanOutOfMoves.Raise(); }
    void OnStartedViewsReshuffling() const { ReshufflingViewsStarted.Raise(); }
    void OnReshuffled() const { Reshuffled.Raise(); }
    void OnCouldNotReshuffle() const { CouldNotReshuffle.Raise(); }
};

struct StageEvents {
    /// The camera has reached the stage.
    Event<> Started;
    Event<> Completed;
    /// A following camera has come to rest.
    Event<> VisibleAreaUpdated;

    void OnStarted() const { Started.Raise(); }
    void OnCompleted() const { Completed.Raise(); }
    void OnVisibleAreaUpdated() const { VisibleAreaUpdated.Raise(); }
};

struct GoalEvents {
    Event<> Completed;
    Event<> Updated;

    void OnCompleted() const { Completed.Raise(); }
    void OnUpdated() const { Updated.Raise(); }
};

/// Each raise keeps its piece alive, since a handler may take it off the board.
struct PieceEvents {
    Event<ISlot&, IPiece&> Activated;
    /// Raised for every cell of a match that makes a special.
    Event<ISlot&, const Data::Piece::PieceTypeData& /*pieceType*/, int /*color*/> CreatedByShape;
    Event<IPiece&> Collected;
    /// Comes just before the piece is activated.
    Event<ISlot&, IPiece&> TaggedForActivation;
    Event<ISlot&, IPiece&> EnteredSlot;
    Event<IPiece&> FellIntoSlot;

    void OnActivated(ISlot& slot, IPiece& piece) const;
    void OnCreatedByShape(ISlot& slot, const Data::Piece::PieceTypeData& pieceType, int color) const;
    void OnCollected(IPiece& piece) const;
    void OnTaggedForActivation(ISlot& slot, IPiece& piece) const;
    void OnEnteredSlot(ISlot& slot, IPiece& piece) const;
    void OnFellIntoSlot(IPiece& piece) const;
};

/// Raised once for each covered cell. `isGrowing` says that one layer of a chain takes the place of another.
struct BlockerEvents {
    Event<ISlot&, IBlocker&, bool /*isGrowing*/> Created;
    Event<ISlot&, IBlocker&, bool /*isGrowing*/> Destroyed;

    void OnCreated(ISlot& slot, IBlocker& blocker, bool isGrowing) const;
    void OnDestroyed(ISlot& slot, IBlocker& blocker, bool isGrowing) const;
};

struct ModifierEvents {
    Event<Modifiers::IModifier&> Created;
    Event<Modifiers::IModifier&> Destroyed;
    /// A moving hidden object has arrived.
    Event<Modifiers::IModifier&> Stabilized;
    /// A moving hidden object sets off.
    Event<Modifiers::IModifier&> Destabilized;
    Event<Modifiers::IModifier&> AreaResized;

    void OnCreated(Modifiers::IModifier& modifier) const;
    void OnDestroyed(Modifiers::IModifier& modifier) const;
    void OnStabilized(Modifiers::IModifier& modifier) const;
    void OnDestabilized(Modifiers::IModifier& modifier) const;
    void OnAreaResized(Modifiers::IModifier& modifier) const;
};

/// The event hub of a level. It outlives every board, so whatever belongs to a board must stop listening with it.
/// Listen with `events.Slot.Stabilized.Add(this, &X::Handler)`, raise with `events.Slot.OnStabilized(slot)`.
struct MatchEvents {
    BoardEvents Board;
    SlotEvents Slot;
    LevelEvents Level;
    StageEvents Stage;
    GoalEvents Goal;
    PieceEvents Piece;
    BlockerEvents Blocker;
    ModifierEvents Modifier;
};

} // namespace Vesk::Events
