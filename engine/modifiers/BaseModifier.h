#pragma once

#include "engine/modifiers/IModifier.h"
#include "support/OrderedMap.h"

namespace Host {
class SceneObject;
} // namespace Host

namespace Vesk::Modifiers {

/// What all modifiers share: their kind, at most one view on each cell, animations, and the edges around a region.
/// Those that listen to events stop when their view is removed, which a cell asks for even when there is none.
class BaseModifier : public IModifier {
public:
    using AnimationList = Data::Piece::Animation::AnimationDataList;

    BaseModifier(const BaseModifier&) = delete;
    BaseModifier& operator=(const BaseModifier&) = delete;

    [[nodiscard]] const Data::Modifiers::ModifierTypeData& Type() const override { return m_type; }

    /// Null on a board without a view.
    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    bool RemoveView(ISlot& slot) override;
    virtual void RemoveAllViews();
    [[nodiscard]] ViewRef GetView(const ISlot& slot) const override;
    /// Starts them all at once.
    void RunAnimations(ISlot& slot, Board& board, const AnimationList* animations = nullptr) override;
    void UpdateNeighborModifierEdges(ISlot& slot, Board& board) final;

    /// Of the board's view; (1, 1) without one.
    [[nodiscard]] Host::Vector2 SlotSize() const;

protected:
    BaseModifier(const Data::Modifiers::ModifierTypeData& type, Board& board) : m_board(board), m_type(type) {}

    [[nodiscard]] bool HasViews() const { return !m_views.empty(); }
    // These only change under which cell a view is known.
    void TransferView(const ISlot& source, const ISlot& target);
    void DetachView(const ISlot& source) { m_views.Remove(&source); }
    void SetView(const ISlot& target, ViewRef view) { m_views.Set(&target, view); }

    /// Replaces all children of the modifier's view on that cell with the edge pieces of templates 1 to 3.
    void SetupModifierEdges(const IModifier& modifier, const ISlot& slot, const Board& board) const;
    void RunAnimationsOn(ViewRef view, Board& board, const AnimationList* animations) const;
    /// `ISlot::RemoveModifier`, also when a moving modifier of the same family has taken the cell already.
    void Leave(ISlot& slot, bool removeViews);

    Board& m_board;

private:
    static void InstantiateEdge(const Host::SceneObject* edge, View::ITransform& parent, Host::Vector2 slotOffset,
                                Host::Vector2 slotSize, float rotation);

    const Data::Modifiers::ModifierTypeData& m_type;
    Support::OrderedMap<const ISlot*, ViewRef> m_views;
};

/// Draws a modifier that has several views.
class IMultipleViewsHandler {
public:
    virtual ~IMultipleViewsHandler() = default;

    virtual void AddViews() = 0;
    virtual void RemoveAllViews() = 0;
};

/// The first straight direction in which the cell's content falls.
[[nodiscard]] Direction FallDirection(const ISlot& slot);

} // namespace Vesk::Modifiers
