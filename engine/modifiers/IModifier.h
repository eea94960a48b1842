#pragma once

#include "engine/board/Forward.h"

namespace Vesk::Data::Piece::Animation {
class AnimationDataList;
} // namespace Vesk::Data::Piece::Animation

namespace Vesk::Modifiers {

/// Something that belongs to a cell without being a piece or a layer. Always owned by a `shared_ptr`: by its cell,
/// and by the board from `ISlot::AddModifier` until `ISlot::RemoveModifier`.
class IModifier : public virtual Support::Object {
public:
    [[nodiscard]] virtual const Data::Modifiers::ModifierTypeData& Type() const = 0;

    /// Draws the kind's template of that index on the cell, turned towards `direction`.
    virtual ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) = 0;
    virtual bool RemoveView(ISlot& slot) = 0;
    [[nodiscard]] virtual ViewRef GetView(const ISlot& slot) const = 0;
    virtual void UpdateNeighborModifierEdges(ISlot& slot, Board& board) = 0;
    /// Plays the kind's own animations when none are given.
    virtual void RunAnimations(ISlot& slot, Board& board,
                               const Data::Piece::Animation::AnimationDataList* animations = nullptr) = 0;
};

/// A modifier that covers several cells.
class IMultipleSlots : public virtual Support::Object {
public:
    [[nodiscard]] virtual const SlotList& Slots() const = 0;
    [[nodiscard]] virtual bool BelongsToModifier(Vector2Int coords) const = 0;
};

/// A modifier that adds and removes all its views at once; a cell calls these instead of `AddView` and `RemoveView`.
class IMultipleViews : public virtual Support::Object {
public:
    virtual void AddViews() = 0;
    virtual void RemoveAllViews() = 0;
    virtual void DestroyModifier(bool activateSlots) = 0;
};

/// A modifier that a moving panel can carry.
class IRelocatableModifier : public virtual Support::Object {
public:
    virtual void RelocateTo(ISlot& targetSlot, float duration, Callback callback) = 0;
};

} // namespace Vesk::Modifiers

namespace Vesk::Data::Modifiers {

/// A modifier that may find, once built, that it does not fit on the board.
class IInitializeModifier : public virtual Support::Object {
public:
    /// False keeps it off its cell.
    virtual bool Initialize() = 0;
};

} // namespace Vesk::Data::Modifiers
