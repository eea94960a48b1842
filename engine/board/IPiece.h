#pragma once

#include "engine/board/Forward.h"
#include "support/Recycling.h"

namespace Host {
struct Curve;
} // namespace Host

namespace Vesk {

/// What occupies a cell and moves between cells. Always owned by a `shared_ptr`; compare addresses for identity.
/// `Dispose` releases the view and the layers on the piece. The plain state lives here, as it does for a cell.
class IPiece : public Support::IDisposable {
public:
    IPiece(const IPiece&) = delete;
    IPiece& operator=(const IPiece&) = delete;

    /// Null for the typeless piece, which only carries layers in a cell without a real piece.
    [[nodiscard]] const Data::Piece::PieceTypeData* Type() const { return m_type; }
    [[nodiscard]] int Color() const { return m_color; }
    void SetColor(int color) { m_color = color; }
    /// The second colour, which effects and combinations use.
    [[nodiscard]] int TargetColor() const { return m_targetColor; }
    void SetTargetColor(int color) { m_targetColor = color; }
    [[nodiscard]] virtual int Score() const = 0;
    /// This piece as a part of a big one, or null.
    [[nodiscard]] IBigPiece* AsBigPiece() const { return m_asBigPiece; }
    [[nodiscard]] bool IsBigPiece() const { return m_asBigPiece != nullptr; }
    /// Equality by value: the same class of piece, kind and colour, and for big pieces the same size.
    [[nodiscard]] virtual bool Equals(const IPiece& other) const = 0;
    /// A new piece that equals this one and is in no cell.
    [[nodiscard]] virtual std::shared_ptr<IPiece> Clone() const = 0;

    /// Tagged for activation.
    [[nodiscard]] bool WillBeActivated() const { return m_willBeActivated; }
    void SetWillBeActivated(bool value) { m_willBeActivated = value; }
    /// Its activation has begun: it no longer matches, swaps or falls.
    [[nodiscard]] bool WillBeDestroyed() const { return m_willBeDestroyed; }
    void SetWillBeDestroyed(bool value) { m_willBeDestroyed = value; }
    /// On its way to another cell.
    [[nodiscard]] bool IsMoving() const { return m_isMoving; }
    virtual void SetIsMoving(bool value) { m_isMoving = value; }
    /// In a fall, of however many cells, that has not been stopped.
    [[nodiscard]] bool IsFalling() const { return m_isFalling; }
    void SetIsFalling(bool value) { m_isFalling = value; }
    [[nodiscard]] virtual bool IsBouncing() const = 0;
    /// The game time at which it last started to move.
    [[nodiscard]] virtual float LastMovementTime() const = 0;
    /// Its last movement was mainly horizontal.
    [[nodiscard]] bool HorizontalSwap() const { return m_horizontalSwap; }
    void SetHorizontalSwap(bool value) { m_horizontalSwap = value; }
    /// An objective counts it, so its collect behaviours apply.
    [[nodiscard]] bool CollectedByObjective() const { return m_collectedByObjective; }
    void SetCollectedByObjective(bool value) { m_collectedByObjective = value; }
    /// The special that takes its place when it is destroyed.
    [[nodiscard]] const Data::Piece::PieceTypeData* ReplacementPiece() const { return m_replacementPiece; }
    void SetReplacementPiece(const Data::Piece::PieceTypeData* type) { m_replacementPiece = type; }
    /// Where its match makes a special.
    [[nodiscard]] ISlot* ReplacementPieceSlot() const { return m_replacementPieceSlot; }
    void SetReplacementPieceSlot(ISlot* slot) { m_replacementPieceSlot = slot; }

    // Layers that lie on the piece and travel with it

    [[nodiscard]] const BlockerList& Blockers() const { return *m_blockers; }
    /// Gravity asks this of every piece in every step. The list lies apart from the piece and is slow to reach, so a
    /// piece that never had a layer answers without it; the parts of a big piece share one list and always look.
    [[nodiscard]] bool HasBlockers() const { return (m_hadBlockers || IsBigPiece()) && !m_blockers->empty(); }
    void SetBlockers(BlockerList blockers) {
        m_hadBlockers |= !blockers.empty();
        *m_blockers = std::move(blockers);
    }
    void RegisterBlocker(IBlocker& blocker);
    void UnregisterBlocker(IBlocker& blocker);

    // Rules

    /// With a cell, also asks whether a layer there protects the piece.
    [[nodiscard]] virtual bool CanBeActivated(const ISlot* slot) const = 0;
    [[nodiscard]] virtual bool CanBeSwapped() const = 0;
    [[nodiscard]] virtual bool CanBeMatched() const = 0;
    /// Refuses activation for the kind's number of rendered frames from now.
    void ProtectPiece();
    void UnprotectPiece();

    // Life

    /// Enters the cell and takes over the layers of the piece there, which is destroyed. The cell may refuse it.
    virtual void AddToSlot(ISlot& slot) = 0;
    /// `ActivatePiece`, unless the piece is typeless, indestructible or protected.
    virtual bool Activate(ISlot& slot) = 0;
    /// `ActivatePiece`, whatever protects the piece.
    void Collect(ISlot& slot) { ActivatePiece(slot); }
    /// Starts its effects and its departure. False when that has happened before.
    virtual bool ActivatePiece(ISlot& slot) = 0;

    // Notices that are passed on to the kind's behaviours

    virtual void OnReplaced(ISlot& slot) = 0;
    virtual void OnGenerated(ISlot& slot) = 0;
    virtual void OnMadeInvalidSwap(ISlot& slot) = 0;
    virtual void OnMadeValidSwap(ISlot& slot) = 0;
    /// True when a behaviour takes the combination over.
    bool OnSpecialCombination(ISlot& origin, ISlot& target);

    // Presentation. Each movement brings the view to the centre of the cell that it already hangs under.

    [[nodiscard]] ViewRef View() const { return m_view; }
    void SetView(ViewRef view) { m_view = view; }
    virtual void AddView(ISlot& slot) = 0;
    /// Slides. A duration of 0 means that of a swap.
    virtual void UpdateView(Callback callback, float duration = 0.0f) = 0;
    virtual void UpdateViewTeleport(Callback callback, bool isMoving, bool isFalling) = 0;
    /// Falls by one cell. A piece at rest starts as if it had fallen `fallingSlot` cells already.
    virtual void Fall(int fallingSlot) = 0;
    /// Ends a fall with a bounce and raises `Stabilized`.
    virtual void StopFallingState(ISlot& slot) = 0;
    virtual void StopBouncing() = 0;
    /// A curve with fewer than two keys counts as none. The curves must outlive the movement.
    virtual void MoveToCombine(const Host::Curve& positionCurve, const Host::Curve& scaleCurve, float duration,
                               Callback callback) = 0;

protected:
    /// A new piece starts out protected.
    IPiece(Board& board, const Data::Piece::PieceTypeData* type, int color, int targetColor);

    [[nodiscard]] bool IsProtected() const;
    /// It has a kind, and is neither indestructible nor protected.
    [[nodiscard]] bool MayBeActivated() const;
    [[nodiscard]] bool HasEffects() const;
    /// Destroys the piece in that cell, if there is one, and takes its layers instead of its own.
    void TakeOver(ISlot& slot);
    void AddLayerViews();
    /// They stay in the list, by which a layer that was being removed anyway knows that it went with its piece.
    void DisposeLayers();
    void DisposeView();

    Board& m_board;
    /// The parts of a big piece share one list.
    /// Every piece has one, and pieces come and go by the dozen in a move.
    std::shared_ptr<BlockerList> m_blockers =
        std::allocate_shared<BlockerList>(Support::RecyclingAllocator<BlockerList>());
    IBigPiece* m_asBigPiece = nullptr;

private:
    const Data::Piece::PieceTypeData* m_type;
    int m_color;
    int m_targetColor;
    bool m_willBeActivated = false;
    bool m_willBeDestroyed = false;
    bool m_isMoving = false;
    bool m_isFalling = false;
    /// A layer has been put on this piece at some time.
    bool m_hadBlockers = false;
    bool m_horizontalSwap = false;
    bool m_collectedByObjective = false;
    const Data::Piece::PieceTypeData* m_replacementPiece = nullptr;
    ISlot* m_replacementPieceSlot = nullptr;
    ViewRef m_view;
    int m_protectUntil = 0;
};

/// How to walk a big piece's cells so that its leading face moves first: x from `origins.x` until it equals
/// `bounds.x` in steps of `increments.x`, and y likewise inside that.
struct FallProcessOrder {
    Vector2Int origins;
    Vector2Int bounds;
    Vector2Int increments;
};

/// One cell's part of a piece that covers a rectangle. The master part is at the top left.
class IBigPiece : public IPiece {
public:
    [[nodiscard]] virtual Vector2Int Size() const = 0;
    /// This part's place in the rectangle; (0, 0) is the bottom left.
    [[nodiscard]] virtual Vector2Int InternalCoords() const = 0;
    [[nodiscard]] virtual bool IsDelegate() const = 0;
    /// Whether this part lies on the face towards that straight direction.
    [[nodiscard]] virtual bool IsGroundPiece(Direction fallDirection) const = 0;
    /// Null outside the rectangle, and where the board has no cell.
    [[nodiscard]] virtual IBigPiece* GetPiece(int x, int y) const = 0;
    [[nodiscard]] virtual FallProcessOrder GetFallProcessOrder(Direction fallDirection) const = 0;
    /// The master's view, the only one that shows something.
    [[nodiscard]] virtual ViewRef MainView() const = 0;
    /// Empties every covered cell and disposes the piece. `slot` is this part's cell.
    virtual void RemoveFromSlot(ISlot& slot) = 0;

protected:
    IBigPiece(Board& board, const Data::Piece::PieceTypeData* type) : IPiece(board, type, kNoColor, kNoColor) {
        m_asBigPiece = this;
    }
};

} // namespace Vesk
