/*
 * Carries out a move on two cells: a special combination, an exchange that fires a piece, an
 * exchange that makes a match, or a swap that is shown and taken back. SwapSlots picks the path,
 * and Move carries the two cells and their earlier pieces through it. In an exchange the model
 * changes first, then the views are animated, and a completion callback settles the cells. That
 * callback may run before the starting call returns, so the state it relies on has to be set
 * beforehand.
 */
#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/Piece.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/events/MatchEvents.h"
#include "engine/matching/SpecialCombinationsFactory.h"
#include "engine/view/ITransform.h"
#include "support/Algorithms.h"

#include <cstdlib>

namespace Vesk {

namespace {

bool ActivatesOnSwap(const IPiece* piece) {
    return piece != nullptr && piece->Type() != nullptr && piece->Type()->ActivateOnSwap();
}

bool ActivatesWithColor(const IPiece* piece) {
    return piece != nullptr && piece->Type() != nullptr && piece->Type()->ActivateOnSwapWithColor();
}

bool FiresWhenSwappedWith(const IPiece* piece, const IPiece* partner) {
    return ActivatesOnSwap(piece) || (ActivatesWithColor(piece) && partner != nullptr && partner->Color() != kNoColor);
}

void PassSpreadOn(const ISlot& from, ISlot& to) {
    if (from.IsSpread()) {
        to.TryToSpreadModifier(from.SpreadModifier());
    }
}

/// The combined piece takes its colour from one of the two and its target colour from the other.
std::shared_ptr<IPiece> MakeCombinedPiece(Board& board, const Board::PieceType& type, const IPiece& first,
                                          const IPiece& second) {
    // Equal weights let the first lead. With weights 1 and 2 the second gives the colour and the
    // first the target colour; a colourless second leads whatever the weights.
    const bool secondLeads = second.Color() == kNoColor || first.Type()->ColorWeight() < second.Type()->ColorWeight();
    return secondLeads ? std::make_shared<Piece>(board, &type, second.Color(), first.Color())
                       : std::make_shared<Piece>(board, &type, first.Color(), second.Color());
}

const Board::PieceType* CombinationOf(const ISlot& first, const ISlot& second) {
    if (first.PieceType() == nullptr || second.PieceType() == nullptr) {
        return nullptr;
    }
    return Matches::SpecialCombinationsFactory::GetCombination(first.PieceType(), second.PieceType());
}

} // namespace

/// Two cells, and their pieces as they were before the move.
struct Board::Move {
    // Shared pointers keep both pieces alive after they leave their cells. Callbacks hold copies
    // of the move, but the cells are references and must outlive them.
    Move(ISlot& from, ISlot& to)
        : origin(from), destination(to), originPiece(Support::Shared(from.GetPiece())),
          destinationPiece(Support::Shared(to.GetPiece())) {}

    /// Comes before the animation starts, because one without a view completes at once.
    void Begin() const {
        const Vector2Int offset = origin.Coords() - destination.Coords();
        for (IPiece* piece : {originPiece.get(), destinationPiece.get()}) {
            if (piece != nullptr) {
                piece->SetIsMoving(true);
                // From (3, 2) to (4, 2) the offset is (-1, 0), and 0 < 1 makes the swap
                // horizontal.
                piece->SetHorizontalSwap(std::abs(offset.y) < std::abs(offset.x));
            }
        }
    }

    void End() const {
        for (IPiece* piece : {originPiece.get(), destinationPiece.get()}) {
            if (piece != nullptr) {
                piece->SetIsMoving(false);
            }
        }
    }

    // Both writes use the saved pointers, so the first cannot lose the piece that the second
    // needs. An empty side hands over null.
    void ExchangePieces() const {
        origin.SetPiece(destinationPiece);
        destination.SetPiece(originPiece);
    }

    /// Hangs each view under the other cell, while the pieces stay where they are.
    void CrossViews() const {
        if (originPiece) {
            HangUnder(*originPiece, destination);
        }
        if (destinationPiece) {
            HangUnder(*destinationPiece, origin);
        }
    }

    ISlot& origin;
    ISlot& destination;
    std::shared_ptr<IPiece> originPiece;
    std::shared_ptr<IPiece> destinationPiece;
};

bool Board::SwapSlots(ISlot& origin, ISlot& destination) {
    const auto pin = Pin();
    // Combinations come first and skip MayExchange. This path does not go through AnimateSwap, so
    // it raises OnMadeValidSwap itself.
    if (WillCreateCombination(origin, destination)) {
        ProcessSpecialCombination(origin, destination);
        m_events.Board.OnMadeValidSwap();
        return true;
    }
    const Move move(origin, destination);
    if (!MayExchange(move)) {
        return false;
    }
    if (FiresWhenSwappedWith(origin.GetPiece(), destination.GetPiece()) ||
        FiresWhenSwappedWith(destination.GetPiece(), origin.GetPiece())) {
        StartSwap(move, {}, [this, move] { FinishActivateOnSwap(move); });
        return true;
    }
    SlotList matchedSlots;
    if (AvailableMatchFinder().WillCreateMatchBySwapping(origin, destination, matchedSlots)) {
        StartSwap(move, matchedSlots, [this, move, matchedSlots] { FinishValidSwap(move, matchedSlots); });
        return true;
    }
    StartInvalidSwap(move);
    return false;
}

bool Board::ForceSwapSlots(ISlot& focus, ISlot& target, float duration) {
    const auto pin = Pin();
    const Move move(focus, target);
    if (!MayExchange(move)) {
        return false;
    }
    move.ExchangePieces();
    AnimateSwap(move, duration, [move] {
        move.End();
        move.origin.SetUnstable();
        move.destination.SetUnstable();
    });
    return true;
}

bool Board::DoubleTapSlot(ISlot& slot) {
    if (slot.PieceType() == nullptr || !slot.PieceType()->ActivateOnDoubleTap() || !slot.CanBeSwapped()) {
        return false;
    }
    const auto pin = Pin();
    slot.ActivateByMatch(*this, kNoColor);
    return true;
}

// Two pieces are enough by themselves. If either cell is empty, the setting has to allow it and
// both cells must be swappable.
bool Board::MayExchange(const Move& move) const {
    return (move.originPiece && move.destinationPiece) ||
           (m_settingsData->SwapOnEmptySlots() && move.origin.CanBeSwapped() && move.destination.CanBeSwapped());
}

void Board::StartSwap(const Move& move, const SlotList& matchedSlots, Callback completion) {
    move.ExchangePieces();
    // The flags go on before the animation: set later, they could outlast a callback that has
    // already cleared them.
    for (ISlot* slot : matchedSlots) {
        slot->SetIsMatched(true);
    }
    m_events.Slot.OnDestabilized(move.origin);
    m_events.Slot.OnDestabilized(move.destination);
    AnimateSwap(move, 0.0f, std::move(completion));
}

void Board::AnimateSwap(const Move& move, float duration, Callback completion) {
    move.Begin();
    UpdateSlotViews(move.origin, move.destination, std::move(completion), duration);
    // The cell is read again because the completion may already have run and changed it.
    if (const auto moved = Support::Shared(move.destination.GetPiece())) {
        moved->OnMadeValidSwap(move.destination);
    }
    m_events.Board.OnMadeValidSwap();
}

void Board::FinishValidSwap(const Move& move, const SlotList& matchedSlots) {
    move.End();
    for (ISlot* slot : matchedSlots) {
        slot->SetIsMatched(false);
    }
    RaiseStabilized(move.origin, move.destination);
}

void Board::FinishActivateOnSwap(const Move& move) {
    move.End();
    const bool originFires = ActivatesOnSwap(move.originPiece.get()) || ActivatesWithColor(move.originPiece.get());
    const IPiece* activator = (originFires ? move.originPiece : move.destinationPiece).get();
    // The exchange is already done, so the piece that fires sits in the other cell. If the origin
    // (2, 3) fires into (2, 4), left is (2, 3) and reached is (2, 4); if only the destination
    // fires, the two are reversed.
    ISlot& left = originFires ? move.origin : move.destination;
    ISlot& reached = originFires ? move.destination : move.origin;

    PassSpreadOn(left, reached);
    // A special that takes its partner's colour needs the partner where it is, so no match may take it first.
    if (!ActivatesWithColor(activator)) {
        RaiseStabilized(left, reached);
    }
    // Both cells are read afresh, since the events above may have led to changes. With no partner,
    // a firing origin piece targets its own colour.
    if (IPiece* piece = reached.GetPiece()) {
        if (const IPiece* partner = left.GetPiece()) {
            piece->SetTargetColor(partner->Color());
        } else if (originFires) {
            piece->SetTargetColor(piece->Color());
        }
    }
    reached.ActivateByMatch(*this, kNoColor);
}

// The pieces stay in their cells throughout. Their views cross, then UpdateSlotViews runs for the
// same cells, and only its callback ends the move and raises the events.
void Board::StartInvalidSwap(const Move& move) {
    move.Begin();
    SwapSlotViews(move, [this, move] {
        UpdateSlotViews(
            move.origin, move.destination,
            [this, move] {
                move.End();
                RaiseStabilized(move.origin, move.destination);
            },
            0.0f);
    });
}

void Board::SwapSlotViews(const Move& move, Callback callback) {
    move.CrossViews();
    if (move.originPiece) {
        move.originPiece->OnMadeInvalidSwap(move.origin);
        // One callback serves both views: the origin piece carries it only when there is no
        // destination piece, so it is not handed out twice.
        move.originPiece->UpdateView(move.destinationPiece ? nullptr : callback);
    }
    if (move.destinationPiece) {
        move.destinationPiece->UpdateView(std::move(callback));
    }
}

void Board::RaiseStabilized(ISlot& first, ISlot& second) {
    m_events.Slot.OnStabilized(first);
    m_events.Slot.OnStabilized(second);
}

// A found combination means that both cells have a piece type, so the pieces are read only after
// that test. Pieces marked by ProcessSpecialCombination are turned away here and cannot be
// combined again while they animate.
bool Board::WillCreateCombination(const ISlot& focus, const ISlot& target) const {
    return CombinationOf(focus, target) != nullptr && !focus.GetPiece()->WillBeDestroyed() &&
           !target.GetPiece()->WillBeDestroyed();
}

void Board::ProcessSpecialCombination(ISlot& origin, ISlot& target) {
    const PieceType* type = CombinationOf(origin, target);
    if (type == nullptr) {
        return;
    }
    const Move move(origin, target);
    move.originPiece->SetWillBeDestroyed(true);
    move.destinationPiece->SetWillBeDestroyed(true);
    move.Begin();
    const auto combined = MakeCombinedPiece(*this, *type, *move.originPiece, *move.destinationPiece);
    // On a true result the usual animation and finish are left out. Otherwise BeginCombination
    // crosses the views before CombineSlotViews moves them, as its result is an argument of that
    // call.
    if (!combined->OnSpecialCombination(origin, target)) {
        CombineSlotViews(move, *type, BeginCombination(origin, target, *combined));
    }
}

Callback Board::BeginCombination(ISlot& origin, ISlot& target, IPiece& combined, Host::Vector2 viewOffset) {
    const Move move(origin, target);
    move.CrossViews();
    // The callback shares ownership of the combined piece, so the piece outlives the call that
    // made it.
    return
        [this, move, piece = Support::Shared(&combined), viewOffset] { FinishCombination(move, *piece, viewOffset); };
}

void Board::CombineSlotViews(const Move& move, const PieceType& type, Callback callback) {
    move.originPiece->MoveToCombine(type.OriginEasing(), type.OriginScale(), type.OriginDuration(), nullptr);
    // Only the destination's movement carries the callback, so the origin's duration does not put
    // off the finish.
    move.destinationPiece->MoveToCombine(type.TargetEasing(), type.TargetScale(), type.TargetDuration(),
                                         std::move(callback));
}

void Board::FinishCombination(const Move& move, IPiece& combined, Host::Vector2 viewOffset) {
    // A colourless special counts as a colour of its own, so that it still breaks what a match breaks.
    const auto matchColor = [this](const IPiece& piece) {
        // With six entries in PieceColors, a colourless piece passes 6.
        return piece.Color() != kNoColor ? piece.Color() : Support::Count(m_settingsData->PieceColors());
    };
    ISlot& origin = move.origin;
    ISlot& target = move.destination;

    PassSpreadOn(target, origin);
    PassSpreadOn(origin, target);
    move.End();
    m_events.Piece.OnActivated(origin, *move.originPiece);
    m_events.Piece.OnActivated(target, *move.destinationPiece);
    // Both cells are told to destroy their pieces before either is activated and before the
    // combined piece moves in. The move still holds the old pieces, so their colours can be read
    // below.
    origin.DestroyPiece();
    target.DestroyPiece();
    origin.ActivateByMatch(*this, matchColor(*move.originPiece));
    target.ActivateByMatch(*this, matchColor(*move.destinationPiece));
    m_events.Slot.OnDestabilized(origin);

    combined.AddToSlot(target);
    if (const ViewRef view = combined.View()) {
        view->SetLocalPosition({viewOffset, 0.0f});
    }
    if (IPiece* piece = target.GetPiece()) {
        piece->UnprotectPiece();
        ActivatePieceInSlot(target.Coords());
    }
}

void Board::CheckMatchesDestroyedBlocker(ISlot& slot, IBlocker& blocker, bool isGrowing) {
    if (isGrowing || blocker.Type().ReplacementBlocker() != nullptr) {
        return;
    }
    // A blocker over several cells frees them together, at the call for the last in its list: with
    // four cells, calls for the first three change nothing and the fourth marks all four unstable.
    if (!blocker.Type().Multislot()) {
        slot.SetUnstable();
    } else if (!blocker.Slots().empty() && blocker.Slots().back() == &slot) {
        for (ISlot* freed : blocker.Slots()) {
            freed->SetUnstable();
        }
    }
}

} // namespace Vesk
