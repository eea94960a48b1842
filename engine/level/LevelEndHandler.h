#pragma once

#include "engine/data/PieceTypeData.h"
#include "engine/level/Level.h"
#include "support/Coroutine.h"

namespace Vesk {

/// The show that follows a win: it fires the specials on the board, turns the moves that are left into more of them,
/// fires those, and then raises `LevelEvents::Completed`. It serves one play.
class LevelEndHandler final : public Support::IDisposable {
public:
    LevelEndHandler(Board& board, Level& level);

    /// Completes the level now. The show goes on, but no longer matters.
    void SkipCompleteLevelSequence(const CollectPieces& onCollectPieces);
    /// Stops listening, and ends a show that is running.
    void Dispose() override { Expire(); }

private:
    using PieceType = Data::Piece::PieceTypeData;

    struct Placement {
        ISlot* slot;
        const PieceType* special;
    };

    void OnCompletedAllStages();
    Support::Coroutine FinishLevel();
    Support::Coroutine WaitForIdle();
    Support::Coroutine ActivateAllSpecials();
    Support::Coroutine ActivateSpecials();
    Support::Coroutine TurnMovesToSpecials();
    Support::Coroutine Animate(ViewRef view, ISlot& slot);
    Support::Coroutine Replace(ISlot& slot, const PieceType& chosenSpecial);
    void CompleteSequenceFinishLevel();

    /// The active cells with that kind; none for a null kind.
    [[nodiscard]] SlotList SlotsWith(const PieceType* type, bool onlyIfActivatable) const;
    [[nodiscard]] bool HaveSpecialsOnBoard() const;
    /// Null when the draw gives none.
    [[nodiscard]] const PieceType* ChooseRandomSpecial() const;
    [[nodiscard]] std::vector<Placement> ChoosePlacements() const;
    [[nodiscard]] std::vector<const PieceType*> DrawPendingSpecials() const;
    [[nodiscard]] ViewRef CreateTrailOrigin(const ISlot& slot) const;
    [[nodiscard]] Host::Vector3 GetOriginTarget() const;

    Board& m_board;
    Level& m_level;
    const Data::SettingsData& m_settings;
    int m_remainingMoves = 0;
    int m_remainingMovesDone = 0;
    bool m_hasFinishEndSequence = false;
};

} // namespace Vesk
