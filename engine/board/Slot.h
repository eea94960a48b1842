/*
 * Declares a board cell behind the `ISlot` interface, with a small helper that compares the top
 * layer of the cell with that of its piece. The public methods change the piece, the layers or the
 * modifiers; the private ones serve lookups, layer tests and hits. The cell refers to the board
 * and its events without owning them, so both have to outlive it. Views are looked up through the
 * board, except for the targeted highlight, which the cell adds and disposes itself.
 */
#pragma once

#include "engine/board/ISlot.h"

#include <array>

namespace Vesk {

/// Tells the uppermost layer of one cell.
class SlotInfoProvider final : public ISlotInfoProvider {
public:
    explicit SlotInfoProvider(const ISlot& slot) : m_slot(slot) {}

    [[nodiscard]] IBlocker* GetTopBlocker() const override;
    // The larger weight of the two top layers. It need not be that of `GetTopBlocker`, which goes
    // by `CompareTo`.
    [[nodiscard]] int GetTopBlockerWeight() const override;

private:
    const ISlot& m_slot;
};

/// The cell. Its state and rules are in Slot.cpp; what a hit does to it is in SlotActivation.cpp.
class Slot final : public ISlot {
public:
    Slot(Board& board, Vector2Int coords);

    [[nodiscard]] bool CanBeAddedToColorGroups() const override;
    [[nodiscard]] bool CanExpandColorGroups() const override;
    [[nodiscard]] int Color() const override;

    [[nodiscard]] ViewRef View() const override;
    [[nodiscard]] const ISlotInfoProvider& GetSlotInfoProvider() const override { return m_slotInfoProvider; }

    // Goes by position alone and takes no notice of links set by `SetNeighbor`.
    [[nodiscard]] ISlot* GetSlotInDirection(Direction direction) const override;
    void SetNeighbor(Direction direction, Vector2Int neighborCoords, bool useTeleportAnimation) override;
    [[nodiscard]] bool UseTeleportAnimation(Direction direction) const override;
    void AddGravity(Direction direction) override;
    [[nodiscard]] int DistanceToSlotFollowingGravity(std::span<ISlot* const> destinations,
                                                     int count = 0) const override;

    [[nodiscard]] const Data::Piece::PieceTypeData* PieceType() const override;
    void SetPiece(std::shared_ptr<IPiece> piece) override;
    // Leaves the piece alive for whoever else holds it, whereas `DestroyPiece` disposes it or
    // takes the big piece's part out.
    void Clear() override;
    void DestroyPiece() override;
    void Collect() override;
    void SetUnstable() override;

    [[nodiscard]] const BlockerList& PieceBlockers() const override;
    [[nodiscard]] IBlocker* GetBlockerOfType(const Data::Blocker::BlockerTypeData* type) const override;
    [[nodiscard]] bool HasBlockerOverPiece() const override;
    void RegisterBlocker(IBlocker& blocker) override;
    // Only takes the layer out of the cell's own list; disposing and reporting it are left to
    // `RemoveBlocker`.
    void UnregisterBlocker(IBlocker& blocker) override;
    void RemoveBlocker(IBlocker& blocker, bool isGrowing, bool doReplace) override;
    void RemoveAllBlockers() override;
    void TransferBlocker(IBlocker& blocker, ISlot& transferSlot) override;

    [[nodiscard]] Modifiers::IModifier* GetModifier(const Data::Modifiers::ModifierTypeData* type) const override;
    [[nodiscard]] bool IsInMultipleSlotsModifier(Vector2Int coords) const override;
    void AddModifier(std::shared_ptr<Modifiers::IModifier> modifier) override;
    void RemoveModifier(Modifiers::IModifier& modifier, bool removeView) override;
    // Changes the list and the generator flag only; views, updates and the event are left to
    // `RemoveModifier`.
    void DetachModifier(Modifiers::IModifier& modifier) override;
    void RemoveAllModifiers() override;
    void RelocateModifiers(ISlot& transferSlot, ModifierList modifiers, float moveDuration) override;

    [[nodiscard]] bool IsSpread() const override;
    // The cached type goes before the argument of a later `TryToSpreadModifier`. Null, or a cell
    // that is spread already, changes nothing.
    void TryToCacheSpreadModifier(const Data::Modifiers::ModifierTypeData* type) override;
    void TryToSpreadModifier(const Data::Modifiers::ModifierTypeData* type) override;

    [[nodiscard]] bool CanBeSwapped(const ISlot* other = nullptr) const override;
    [[nodiscard]] bool CanBeMatched(const ISlot* other = nullptr) const override;
    [[nodiscard]] bool CanHaveBlockerOfType(const Data::Blocker::BlockerTypeData& type) const override;
    [[nodiscard]] bool CanActivatePiece(const BlockerList& blockers) const override;
    // Not const in its effect: it marks the layer that stops the effect.
    bool CanStopEffect(Direction direction) override;

    void ActivateByMatch(Board& board, int matchColor) override;
    void ActivateByEffect(int damage, const SlotList* slots, IPiece* pieceThatCreatedTheEffect) override;
    void ActivateByAdjacency(Board& board, ISlot& slotThatWasDirectlyActivated, int matchColor, int damage,
                             const SlotList* slots, IPiece* effectSource) override;
    void Touch() override;

    void Select() override;
    void Deselect() override;
    void Target() override;
    void StopTarget() override;
    void VisualInitialize() override;
    [[nodiscard]] ViewRef TargetedHighlightView() const { return m_targetedHighlightView; }

private:
    // Holds coordinates instead of a cell, so a link can be set before the cell it leads to
    // exists.
    struct Link {
        Vector2Int coords;
        bool useTeleportAnimation = false;
    };

    // Const for its callers, yet it stores what it finds in the neighbour caches.
    [[nodiscard]] ISlot* FindNeighbor(int clockwiseIndex) const override;
    [[nodiscard]] bool LayersBlockGravity() const override;
    [[nodiscard]] bool LayersRefuse(const IPiece* piece) const override;

    /// What reaches the cell's layers.
    struct Hit {
        int matchColor = kNoColor;
        int activatedByColor = kNoColor;
        /// The neighbour from which it comes; null for a direct hit.
        const ISlot* adjacentSlot = nullptr;
        const SlotList* slots = nullptr;
        IPiece* source = nullptr;
    };

    /// Whether any layer of the cell, or else of its piece, passes the test.
    template <class Test>
    [[nodiscard]] bool AnyLayer(Test test) const;
    // True for this very object only; another modifier of an equal type gives false.
    [[nodiscard]] bool Holds(const Modifiers::IModifier& modifier) const;
    void OnModifiersChanged();
    [[nodiscard]] bool IsSpreadAllowed(const Data::Modifiers::ModifierTypeData& type) const;
    void RemoveTargetedHighlight();

    void ActivateNonAdjacent(int matchColor, int damage, const SlotList* slots, IPiece* source);
    void ApplyDamage(Hit hit, int damage);
    [[nodiscard]] IBlocker* FindLayerToHit(const Hit& hit) const;
    [[nodiscard]] IBlocker* FindZeroHitLayer(const SlotList* slots) const;
    [[nodiscard]] static bool EvaluateBreakingRules(const BlockerList& layers, const Hit& hit);
    [[nodiscard]] static bool BreaksByFlags(const Data::Blocker::BlockerTypeData& type, const Hit& hit);
    void TouchLayers(BlockerList layers);

    Board& m_board;
    Events::MatchEvents& m_events;
    // Read from the settings once, in the constructor, and used by each `AddGravity`.
    bool m_diagonalsEnabled;
    /// In clockwise order.
    std::array<Link, kClockwise.size()> m_links;
    // Only binds a reference to this cell, so it can be set up while the cell is still being
    // built.
    SlotInfoProvider m_slotInfoProvider{*this};
    // Stays null when `Target` finds no view or no template.
    ViewRef m_targetedHighlightView;
};

} // namespace Vesk
