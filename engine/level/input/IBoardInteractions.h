#pragma once

#include "engine/board/Forward.h"

namespace Vesk::Input {

/// Turns the player's gestures into the moves of one board variant. It serves all the boards of its level.
class IBoardInteractions : public Support::IDisposable {
public:
    virtual void Initialize(Level& level, View::IBoardView& boardView) = 0;
    /// Starts listening to the pointer, until `Dispose`.
    virtual void SetInputEvents() = 0;
    /// Polls the pointer.
    virtual void Update() = 0;

    [[nodiscard]] virtual bool ListenToInput() const = 0;
    virtual void SetListenToInput(bool value) = 0;
    [[nodiscard]] virtual ISlot* SelectedSlot() const = 0;

    /// Only these cells take input from now on.
    virtual void RestrictSelectableSlots(std::vector<Vector2Int> unrestrictedSlots) = 0;
    virtual void RemoveSlotRestrictions() = 0;
};

} // namespace Vesk::Input
