#pragma once

#include "engine/board/IPiece.h"
#include "engine/board/PieceMotion.h"
#include "support/Coroutine.h"

namespace Vesk {

class BigPieceDelegate;
class BigPieceMaster;

/// What all parts of a big piece do alike. Each part moves by itself, so that gravity can take them cell by cell.
/// A big piece never matches or swaps, and leaves only when it is collected, activated directly or replaced.
class BigPiece : public IBigPiece {
public:
    [[nodiscard]] Vector2Int Size() const override { return m_size; }
    [[nodiscard]] Vector2Int InternalCoords() const override { return m_internalCoords; }
    [[nodiscard]] bool IsDelegate() const override { return m_internalCoords != MasterCoords(); }
    [[nodiscard]] bool IsGroundPiece(Direction fallDirection) const override;
    [[nodiscard]] IBigPiece* GetPiece(int x, int y) const override;
    [[nodiscard]] FallProcessOrder GetFallProcessOrder(Direction fallDirection) const override;
    [[nodiscard]] ViewRef MainView() const override;
    void RemoveFromSlot(ISlot& slot) override;

    [[nodiscard]] int Score() const override { return 0; }
    [[nodiscard]] bool Equals(const IPiece& other) const override;
    [[nodiscard]] std::shared_ptr<IPiece> Clone() const override;
    [[nodiscard]] bool IsBouncing() const override { return m_motion.IsBouncing(); }
    [[nodiscard]] float LastMovementTime() const override { return 0.0f; }

    [[nodiscard]] bool CanBeActivated(const ISlot*) const override { return false; }
    [[nodiscard]] bool CanBeSwapped() const override { return false; }
    [[nodiscard]] bool CanBeMatched() const override { return false; }

    bool Activate(ISlot& slot) override;
    bool ActivatePiece(ISlot& slot) override;
    /// Disposes the whole piece.
    void Dispose() override;

    void OnReplaced(ISlot&) override {}
    void OnGenerated(ISlot&) override {}
    void OnMadeInvalidSwap(ISlot&) override {}
    void OnMadeValidSwap(ISlot&) override {}

    void UpdateView(Callback callback, float duration = 0.0f) override;
    void UpdateViewTeleport(Callback callback, bool isMoving, bool isFalling) override;
    void Fall(int fallingSlot) override;
    void StopFallingState(ISlot& slot) override;
    void StopBouncing() override { m_motion.StopBouncing(); }
    /// Big pieces never combine, so this never calls back.
    void MoveToCombine(const Host::Curve&, const Host::Curve&, float, Callback) override {}

    /// The cell of the top left part, given the cell of one part.
    [[nodiscard]] static Vector2Int MasterCell(const IBigPiece& part, const ISlot& slot);

protected:
    BigPiece(Board& board, const Data::Piece::PieceTypeData* type, Vector2Int size);

    [[nodiscard]] Vector2Int MasterCoords() const { return {0, m_size.y - 1}; }
    /// Null once the master is gone.
    [[nodiscard]] virtual BigPieceMaster* Master() const = 0;
    /// Column by column, each from the bottom.
    [[nodiscard]] std::vector<Vector2Int> CoveredCoords(const ISlot& slot) const;

    Vector2Int m_size;
    Vector2Int m_internalCoords;

private:
    using Self = std::shared_ptr<BigPiece>;

    void LeaveCells();
    void Leave(ISlot* masterSlot);
    Support::Coroutine Run(Self self, ISlot& slot);
    Support::Coroutine ClearSlotsRoutine(Self self);

    PieceMotion m_motion;
    float m_currentSpeed = 1.0f;
};

/// The top left part, which shows the piece and owns the other parts. Make it with `std::make_shared`; `AddToSlot`
/// then makes the others, to the right and below, and destroys what they cover.
class BigPieceMaster final : public BigPiece {
public:
    /// A size below one cell counts as one.
    BigPieceMaster(Board& board, const Data::Piece::PieceTypeData* type, Vector2Int size);

    void AddToSlot(ISlot& slot) override;
    void AddView(ISlot& slot) override;
    [[nodiscard]] IBigPiece* GetPiece(int x, int y) const override;
    void Dispose() override;

private:
    friend class BigPieceDelegate;

    [[nodiscard]] BigPieceMaster* Master() const override { return const_cast<BigPieceMaster*>(this); }
    void SetToSlots(ISlot& slot);

    bool m_firstTime = true;
    /// The delegates, column by column; null at the master's own place and where the board has no cell.
    std::vector<std::shared_ptr<BigPieceDelegate>> m_composition;
};

/// Any other part. It shows nothing and shares the master's layers.
class BigPieceDelegate final : public BigPiece {
public:
    BigPieceDelegate(BigPieceMaster& mainPiece, Vector2Int internalCoords, Board& board);

    void AddToSlot(ISlot& slot) override;
    void AddView(ISlot& slot) override;
    /// Releases this part's view only.
    void DisposeDelegate();

private:
    [[nodiscard]] BigPieceMaster* Master() const override { return m_mainPiece.Get(); }

    Support::Ref<BigPieceMaster> m_mainPiece;
};

} // namespace Vesk
