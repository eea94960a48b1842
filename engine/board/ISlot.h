#pragma once

#include "engine/board/Forward.h"
#include "engine/board/IPiece.h"

#include <span>

namespace Vesk {

/// A cell as the search for colour groups sees it.
class IColoredSlot {
public:
    virtual ~IColoredSlot() = default;

    /// Active, with a coloured piece that is neither tagged for activation nor leaving.
    [[nodiscard]] virtual bool CanBeAddedToColorGroups() const = 0;
    /// Holds a piece that is not falling.
    [[nodiscard]] virtual bool CanExpandColorGroups() const = 0;
    /// `kNoColor` without a piece of a coloured kind.
    [[nodiscard]] virtual int Color() const = 0;
    [[nodiscard]] virtual IColoredSlot* GetNeighbor(Direction direction) const = 0;
};

/// Tells which layer is uppermost on a cell, counting those on its piece.
class ISlotInfoProvider {
public:
    virtual ~ISlotInfoProvider() = default;

    /// On equal weights the cell's own layer wins.
    [[nodiscard]] virtual IBlocker* GetTopBlocker() const = 0;
    /// A cell without layers of its own counts as weighing 0.
    [[nodiscard]] virtual int GetTopBlockerWeight() const = 0;
};

/// One enabled cell of a board: a piece, the layers on the cell, and one modifier of each family.
/// The plain state lives here, so that the searches which run every step read it without a virtual call.
class ISlot : public IColoredSlot {
public:
    ISlot(const ISlot&) = delete;
    ISlot& operator=(const ISlot&) = delete;

    bool operator==(const ISlot& other) const { return m_coords == other.m_coords; }

    [[nodiscard]] Vector2Int Coords() const { return m_coords; }
    /// The place of the cell's position in its board's grid, which lists the positions in column order. Gravity looks
    /// its facts about cells up by this in every step, and reading it is cheaper than working it out again. The grid
    /// sets it as it adds the cell, which is the only way a cell joins a board.
    [[nodiscard]] std::size_t GridIndex() const { return m_gridIndex; }
    /// Null until the board has a view.
    [[nodiscard]] virtual ViewRef View() const = 0;
    [[nodiscard]] virtual const ISlotInfoProvider& GetSlotInfoProvider() const = 0;

    /// Takes part in play.
    [[nodiscard]] bool IsActive() const { return m_isActive; }
    void SetIsActive(bool value) { m_isActive = value; }
    [[nodiscard]] bool BelongsToCurrentStage() const { return m_belongsToCurrentStage; }
    void SetBelongsToCurrentStage(bool value) { m_belongsToCurrentStage = value; }
    /// The level chose this cell's piece, so random fills leave it alone.
    [[nodiscard]] bool IsFixed() const { return m_isFixed; }
    void SetIsFixed(bool value) { m_isFixed = value; }
    /// A swap that is still animating will match this cell.
    [[nodiscard]] bool IsMatched() const { return m_isMatched; }
    void SetIsMatched(bool value) { m_isMatched = value; }
    /// A running effect has picked this cell. It has nothing to do with `Select`.
    [[nodiscard]] bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool value) { m_isSelected = value; }
    [[nodiscard]] bool IsTargeted() const { return m_isTargeted; }
    void SetIsTargeted(bool value) { m_isTargeted = value; }
    [[nodiscard]] bool DisablePreGameBoosters() const { return m_disablePreGameBoosters; }
    void SetDisablePreGameBoosters(bool value) { m_disablePreGameBoosters = value; }
    /// The way the current effect passes through.
    [[nodiscard]] Direction EffectDirection() const { return m_effectDirection; }
    void SetEffectDirection(Direction value) { m_effectDirection = value; }
    /// Sides closed by walls; damage does not leave the cell through them.
    [[nodiscard]] Direction BlockedDirections() const { return m_blockedDirections; }
    void SetBlockedDirections(Direction value) { m_blockedDirections = value; }

    // Neighbours and gravity

    /// Follows links such as teleports. Null for anything but a single direction. Gravity and the searches ask this
    /// most of all, so a neighbour that was found once is read here without a virtual call.
    [[nodiscard]] ISlot* GetNeighbor(Direction direction) const final {
        const int index = ClockwiseIndex(direction);
        return index < 0 ? nullptr : NeighborAt(index);
    }
    /// `GetNeighbor` for the direction at that place in `kClockwise`, for loops that walk the places.
    [[nodiscard]] ISlot* NeighborAt(int clockwiseIndex) const {
        ISlot* neighbor = m_neighbors[clockwiseIndex];
        return neighbor != nullptr || (m_outsideNeighbors & 1u << clockwiseIndex) != 0 ? neighbor
                                                                                       : FindNeighbor(clockwiseIndex);
    }
    /// The adjacent cell of the grid, whatever the links say.
    [[nodiscard]] virtual ISlot* GetSlotInDirection(Direction direction) const = 0;
    virtual void SetNeighbor(Direction direction, Vector2Int neighborCoords, bool useTeleportAnimation) = 0;
    [[nodiscard]] virtual bool UseTeleportAnimation(Direction direction) const = 0;
    [[nodiscard]] Direction Gravities() const { return Minus(m_allowedGravities, m_blockedGravities); }
    /// Takes the straight members only; the diagonals beside them follow when the settings allow.
    virtual void AddGravity(Direction direction) = 0;
    [[nodiscard]] Direction BlockedGravities() const { return m_blockedGravities; }
    void SetBlockedGravities(Direction value) { m_blockedGravities = value; }
    /// `count` plus the steps to the first destination on the way down; -1 when the way ends or runs in a circle.
    [[nodiscard]] virtual int DistanceToSlotFollowingGravity(std::span<ISlot* const> destinations,
                                                             int count = 0) const = 0;

    // The piece

    [[nodiscard]] IPiece* GetPiece() const { return m_piece.get(); }
    /// The piece's kind; null for an empty cell and for a typeless piece.
    [[nodiscard]] virtual const Data::Piece::PieceTypeData* PieceType() const = 0;
    /// Stores the piece and raises `EnteredSlot` for it. The former piece is only forgotten, not disposed.
    virtual void SetPiece(std::shared_ptr<IPiece> piece) = 0;
    /// Exchanges two cells' pieces without anybody noticing, to try a move out. Call it again to undo that.
    void TrialSwap(ISlot& other) { m_piece.swap(other.m_piece); }
    /// Forgets the piece without disposing it, and raises `Destabilized`.
    virtual void Clear() = 0;
    /// Disposes the piece and empties every cell that it covers. Raises nothing.
    virtual void DestroyPiece() = 0;
    virtual void Collect() = 0;
    /// Makes the piece land again, so that `Stabilized` is raised in the next step.
    virtual void SetUnstable() = 0;

    // Layers

    /// The layers on the cell itself.
    [[nodiscard]] const BlockerList& Blockers() const { return m_blockers; }
    /// The layers on its piece; empty without a piece.
    [[nodiscard]] virtual const BlockerList& PieceBlockers() const = 0;
    /// Looks on the cell or on its piece, as the kind demands. Null for a null kind.
    [[nodiscard]] virtual IBlocker* GetBlockerOfType(const Data::Blocker::BlockerTypeData* type) const = 0;
    [[nodiscard]] virtual bool HasBlockerOverPiece() const = 0;
    virtual void RegisterBlocker(IBlocker& blocker) = 0;
    /// Only takes it out of the list.
    virtual void UnregisterBlocker(IBlocker& blocker) = 0;
    /// `doReplace` only says that the caller will place the next layer, if there is one.
    virtual void RemoveBlocker(IBlocker& blocker, bool isGrowing, bool doReplace) = 0;
    virtual void RemoveAllBlockers() = 0;
    virtual void TransferBlocker(IBlocker& blocker, ISlot& transferSlot) = 0;

    // Modifiers

    /// In the order of their arrival. Walk a copy when the walk can add or remove one.
    [[nodiscard]] const ModifierList& GetAllModifiers() const { return m_modifiers; }
    /// The modifier of that kind's family. Null for a null kind.
    [[nodiscard]] virtual Modifiers::IModifier* GetModifier(const Data::Modifiers::ModifierTypeData* type) const = 0;
    /// The first modifier of that class or interface.
    template <class T>
    [[nodiscard]] T* FindModifier() const {
        for (const auto& modifier : m_modifiers) {
            if (T* found = dynamic_cast<T*>(modifier.get())) {
                return found;
            }
        }
        return nullptr;
    }
    /// Holds a generator or a sequence generator.
    [[nodiscard]] bool IsGenerator() const { return m_isGenerator; }
    [[nodiscard]] virtual bool IsInMultipleSlotsModifier(Vector2Int coords) const = 0;
    /// Takes the place of a modifier of the same family.
    virtual void AddModifier(std::shared_ptr<Modifiers::IModifier> modifier) = 0;
    /// Does nothing unless the cell holds this very modifier.
    virtual void RemoveModifier(Modifiers::IModifier& modifier, bool removeView) = 0;
    /// Lets go of this very modifier silently. The board keeps it alive.
    virtual void DetachModifier(Modifiers::IModifier& modifier) = 0;
    virtual void RemoveAllModifiers() = 0;
    virtual void RelocateModifiers(ISlot& transferSlot, ModifierList modifiers, float moveDuration) = 0;

    // Spread

    /// The spread kind that is painted here, or cached for painting.
    [[nodiscard]] const Data::Modifiers::ModifierTypeData* SpreadModifier() const { return m_spreadModifier; }
    void SetSpreadModifier(const Data::Modifiers::ModifierTypeData* type) { m_spreadModifier = type; }
    [[nodiscard]] virtual bool IsSpread() const = 0;
    virtual void TryToCacheSpreadModifier(const Data::Modifiers::ModifierTypeData* type) = 0;
    /// Paints the cached kind, or else this one, when the layers allow it.
    virtual void TryToSpreadModifier(const Data::Modifiers::ModifierTypeData* type) = 0;

    // Rules

    [[nodiscard]] virtual bool CanBeSwapped(const ISlot* other = nullptr) const = 0;
    [[nodiscard]] virtual bool CanBeMatched(const ISlot* other = nullptr) const = 0;
    /// On the cell or on its piece.
    [[nodiscard]] bool HasLayers() const { return !m_blockers.empty() || (m_piece && m_piece->HasBlockers()); }
    /// Gravity asks these two of every cell in every step, and most cells have no layers to ask.
    [[nodiscard]] bool CanApplyGravity() const { return !IsMatched() && (!HasLayers() || !LayersBlockGravity()); }
    [[nodiscard]] bool CanHavePiece(const IPiece* piece) const { return !HasLayers() || !LayersRefuse(piece); }
    [[nodiscard]] virtual bool CanHaveBlockerOfType(const Data::Blocker::BlockerTypeData& type) const = 0;
    /// Whether none of these layers protects the piece.
    [[nodiscard]] virtual bool CanActivatePiece(const BlockerList& blockers) const = 0;
    /// Marks the layer that stops the effect.
    virtual bool CanStopEffect(Direction direction) = 0;

    // Activation. `slots` is the selection of the effect behind the hit; a hit without one is no effect's.

    virtual void ActivateByMatch(Board& board, int matchColor) = 0;
    virtual void ActivateByEffect(int damage, const SlotList* slots, IPiece* pieceThatCreatedTheEffect) = 0;
    /// Damages layers only, never the piece.
    virtual void ActivateByAdjacency(Board& board, ISlot& slotThatWasDirectlyActivated, int matchColor, int damage,
                                     const SlotList* slots, IPiece* effectSource) = 0;
    /// The player tapped the cell.
    virtual void Touch() = 0;

    // Presentation

    /// Puts the player's selection frame on the cell.
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual void Target() = 0;
    virtual void StopTarget() = 0;
    /// Adds the views of everything in the cell.
    virtual void VisualInitialize() = 0;

protected:
    explicit ISlot(Vector2Int coords) : m_coords(coords) {}

    /// Looks up the cell at the end of a link, and keeps it in `m_neighbors` once there is one, or in
    /// `m_outsideNeighbors` when the link leads off the grid.
    [[nodiscard]] virtual ISlot* FindNeighbor(int clockwiseIndex) const = 0;
    /// Some layer of the cell or of its piece holds pieces where they are.
    [[nodiscard]] virtual bool LayersBlockGravity() const = 0;
    /// Some layer of the cell or of its piece keeps that piece out.
    [[nodiscard]] virtual bool LayersRefuse(const IPiece* piece) const = 0;

    std::shared_ptr<IPiece> m_piece;
    BlockerList m_blockers;
    ModifierList m_modifiers;
    Direction m_allowedGravities = Direction::None;
    bool m_isGenerator = false;
    /// The cells at the ends of the links, in clockwise order: a cell never leaves the grid once it is there.
    mutable std::array<ISlot*, kClockwise.size()> m_neighbors{};
    /// The links, by their bit in clockwise order, that were found to lead off the grid, which never grows.
    mutable unsigned m_outsideNeighbors = 0;

private:
    /// Sets `m_gridIndex`.
    friend class BoardModel;

    bool m_isActive = false;
    bool m_belongsToCurrentStage = false;
    bool m_isFixed = false;
    bool m_isMatched = false;
    bool m_isSelected = false;
    bool m_isTargeted = false;
    bool m_disablePreGameBoosters = false;
    Vector2Int m_coords;
    std::uint32_t m_gridIndex = 0;
    Direction m_effectDirection = Direction::None;
    Direction m_blockedDirections = Direction::None;
    Direction m_blockedGravities = Direction::None;
    const Data::Modifiers::ModifierTypeData* m_spreadModifier = nullptr;
};

} // namespace Vesk
