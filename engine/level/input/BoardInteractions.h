#pragma once

#include "engine/level/input/GameInput.h"
#include "engine/level/input/IBoardInteractions.h"

namespace Vesk::Input {

/// What the input of both variants shares.
class BoardInteractions : public IBoardInteractions {
public:
    void Initialize(Level& level, View::IBoardView& boardView) override;
    void Update() override { m_gameInput->Update(); }
    void Dispose() override;

    [[nodiscard]] bool ListenToInput() const override { return m_listenToInput; }
    void SetListenToInput(bool value) override { m_listenToInput = value; }

    void RestrictSelectableSlots(std::vector<Vector2Int> unrestrictedSlots) override;
    void RemoveSlotRestrictions() override { m_unrestrictedSlots.reset(); }
    [[nodiscard]] bool IsSelectingSlotsRestricted() const { return m_unrestrictedSlots.has_value(); }
    [[nodiscard]] bool MeetsRestrictions(const ISlot& slot) const;

protected:
    explicit BoardInteractions(std::shared_ptr<GameInput> gameInput) : m_gameInput(std::move(gameInput)) {}

    /// The board, kept alive for a gesture. Null while the player may not act.
    [[nodiscard]] std::shared_ptr<Board> OpenBoard() const;
    /// Allowed, and with a piece that is free to move.
    [[nodiscard]] bool IsPlayable(const ISlot& slot) const;
    /// Touches the cell and offers it to the armed booster. True when that is the end of the gesture.
    bool TouchOrBoost(Board& board, ISlot& slot) const;
    static void Announce(Board& board, bool byMovement);
    /// What is left of the press that ran a booster belongs to the booster.
    static void TakePress();

    std::shared_ptr<GameInput> m_gameInput;
    std::vector<Support::Subscription> m_inputEvents;
    Support::Ref<Level> m_level;
    Support::Ref<View::IBoardView> m_boardView;

private:
    std::optional<std::vector<Vector2Int>> m_unrestrictedSlots;
    bool m_listenToInput = false;
};

/// Swaps by a drag or by two taps, and fires a piece by a double tap.
class BoardInteractionsMatch3 final : public BoardInteractions {
public:
    explicit BoardInteractionsMatch3(std::shared_ptr<GameInput> gameInput) : BoardInteractions(std::move(gameInput)) {}

    void SetInputEvents() override;
    void Dispose() override;
    [[nodiscard]] ISlot* SelectedSlot() const override { return m_selectedSlot; }

private:
    void OnInputTap(Host::Vector2 position);
    void OnInputDrag(Direction direction, Host::Vector2 position);
    void OnInputRelease(Host::Vector2 position);
    void SwapWithSelected(Board& board, ISlot& slot);
    void DoubleTap(Board& board, ISlot& slot);
    /// The way a drag goes on a board that may be turned or mirrored.
    [[nodiscard]] Direction ToBoardDirection(Direction direction, Host::Vector2 position) const;
    void ClearSelection();

    ISlot* m_selectedSlot = nullptr;
    /// This press has had its swap.
    bool m_swapDone = false;
    /// The pointer was released on the selected cell once.
    bool m_markedForDoubleTap = false;
};

/// Resolves the group on which the pointer is released.
class BoardInteractionsMatch2 final : public BoardInteractions {
public:
    explicit BoardInteractionsMatch2(std::shared_ptr<GameInput> gameInput);

    void SetInputEvents() override;
    [[nodiscard]] ISlot* SelectedSlot() const override { return nullptr; }

private:
    void OnInputRelease(Host::Vector2 position);
};

} // namespace Vesk::Input
