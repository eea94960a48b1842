/*
 * Deals the movable pieces out at random until the board offers a move. Deal collects the cells
 * and pieces once, and Board::Reshuffle repeats Attempt up to kMaxAttempts times. A success may
 * animate the views; if all attempts fail, Undo puts the starting pieces back.
 */
#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IPiece.h"
#include "engine/data/PieceTypeData.h"
#include "engine/events/MatchEvents.h"
#include "support/Algorithms.h"

namespace Vesk {

namespace {

constexpr int kMaxAttempts = 20;
constexpr float kSlideSeconds = 1.0f;

using PieceList = std::vector<std::shared_ptr<IPiece>>;

/// The movable pieces of a board and their cells, for the length of one reshuffle.
class Deal {
public:
    explicit Deal(Board& board) : m_board(board) {
        for (ISlot* slot : board.GetBoardModel().SlotsInRowOrder()) {
            if (slot->PieceType() != nullptr && slot->PieceType()->MoveOnReshuffle() && slot->CanBeSwapped()) {
                m_slots.push_back(slot);
                // Both lists grow together, so m_slots[i] started with m_startingPieces[i]; Undo
                // and ReshuffleViews count on that.
                m_startingPieces.push_back(Support::Shared(slot->GetPiece()));
            }
        }
        m_deck = m_startingPieces;
    }

    /// Each attempt starts from the order, and the board, that the one before has left.
    [[nodiscard]] bool Attempt() {
        Utils::Extensions::OrderByRandomKey(m_deck, m_board.GetRandomGenerator());
        // Dealing uses up this copy, while m_deck stays whole for the next attempt. One cell that
        // no piece fits ends the attempt, and with no movable cells only the search for matches
        // decides.
        PieceList undealt = m_deck;
        return std::ranges::all_of(m_slots, [&](ISlot* slot) { return DealFirstFitting(undealt, *slot); }) &&
               m_board.AvailableMatchFinder().HasAvailableMatches(true);
    }

    void Undo() const {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            m_slots[i]->SetPiece(m_startingPieces[i]);
        }
    }

    void ReshuffleViews() const {
        for (ISlot* slot : m_slots) {
            // A piece that started in m_slots[5] and now lies in m_slots[2] has its view sent from
            // the former cell to the latter.
            const int start = Support::IndexOf(m_startingPieces, Support::Shared(slot->GetPiece()));
            m_board.UpdateSlotViews(start >= 0 ? *m_slots[start] : *slot, *slot, nullptr, kSlideSeconds);
        }
    }

private:
    bool DealFirstFitting(PieceList& undealt, ISlot& slot) const {
        slot.SetPiece(nullptr);
        for (auto piece = undealt.begin(); piece != undealt.end(); ++piece) {
            // The piece is in the cell before its colour is judged. The first that fits is kept,
            // and earlier cells are not dealt again within the attempt.
            slot.SetPiece(*piece);
            if (m_board.ColorValidator().IsColorValidForSlot(slot, (*piece)->Color(),
                                                             Matches::AvailableMatches::Allow)) {
                undealt.erase(piece);
                return true;
            }
            slot.SetPiece(nullptr);
        }
        return false;
    }

    Board& m_board;
    SlotList m_slots;
    PieceList m_startingPieces;
    PieceList m_deck;
};

} // namespace

bool Board::Reshuffle(bool updateViews) {
    const auto pin = Pin();
    Deal deal(*this);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (deal.Attempt()) {
            if (updateViews) {
                m_events.Level.OnStartedViewsReshuffling();
                deal.ReshuffleViews();
            }
            return true;
        }
    }
    deal.Undo();
    return false;
}

} // namespace Vesk
