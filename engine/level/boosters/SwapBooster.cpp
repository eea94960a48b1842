/*
 * Lets the player pick two cells and swaps their pieces after a delay, with optional markers, slot
 * animations and objects that follow the pieces. Taps reach Run with one cell: the first is stored
 * in m_selected, and a second within range passes on to Run with two cells, where a drag arrives
 * directly. That overload starts two routines side by side: RunSwap moves the pieces, while
 * RunAnimation drives the visuals and ends the run. From SetIsRunning(true) until then, IsReadyFor
 * refuses further gestures.
 */
#include "engine/level/boosters/SwapBooster.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/SettingsData.h"
#include "engine/level/boosters/Booster.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace Vesk::Boosters {
namespace {

using Data::Boosters::SwapBoosterTypeData;
using Support::Coroutine;

class SwapBooster final : public Booster {
public:
    SwapBooster(const SwapBoosterTypeData& type, Board& board)
        : Booster(Data::Boosters::BoosterData(&type), board), m_type(type) {
        // Both followers are made or neither is, which Follow relies on when it stops at the first
        // missing one.
        if (type.Template && board.View() != nullptr) {
            for (Host::Ref<Host::SceneObject>& follower : m_followers) {
                follower = Host::Instantiate(*type.Template);
                follower->SetActive(false);
                board.View()->AddAsChild(*follower);
            }
        }
    }

    void Activate(bool activate, BoosterCallback callback, BoosterCallback finishedRunningCallback) override {
        Booster::Activate(activate, std::move(callback), std::move(finishedRunningCallback));
        if (!activate) {
            DropSelection();
        }
    }

    void Run(ISlot& slot) override {
        if (!IsReadyFor(slot)) {
            return;
        }
        // A cell that cannot be swapped cancels the choice. Tapping the first cell again, or one
        // out of range, makes CanBeSelected false, so that cell becomes the new first one.
        if (!slot.CanBeSwapped()) {
            DropSelection();
        } else if (CanBeSelected(slot)) {
            Run(*m_selected, slot);
        } else {
            Select(slot);
        }
    }

    void Run(ISlot& origin, ISlot& destination) override {
        if (!IsReadyFor(origin) || !IsReadyFor(destination)) {
            return;
        }
        // The references still name the cells after m_selected is reset here, so the call from the
        // one-cell overload, which passes *m_selected, stays valid.
        DropSelection();
        SetIsRunning(true);
        OnRun();
        // The routines get the cells themselves, since the booster may be disarmed while they run.
        if (m_board) {
            m_board->RunVisualRoutine(RunAnimation({&origin, &destination}));
            m_board->RunVisualRoutine(RunSwap(origin, destination));
        }
    }

    void Dispose() override {
        Booster::Dispose();
        for (const Host::Ref<Host::SceneObject>& follower : m_followers) {
            Host::DestroyImmediate(follower.Get());
        }
    }

private:
    [[nodiscard]] bool IsReadyFor(const ISlot& slot) const {
        return IsActive() && !IsRunning() && slot.GetPiece() != nullptr;
    }

    /// As the second cell.
    [[nodiscard]] bool CanBeSelected(const ISlot& slot) const {
        // Without the second test the first cell would pass with a distance of 0 and be swapped
        // with itself.
        if (m_selected == nullptr || m_selected == &slot) {
            return false;
        }
        // For a gap of (3, 2) and a MaxDistance of 4, Manhattan counts 5 and refuses the cell,
        // while the other measure counts 3 and accepts it.
        const Vector2Int gap = glm::abs(slot.Coords() - m_selected->Coords());
        return (m_type.Manhattan ? gap.x + gap.y : std::max(gap.x, gap.y)) <= m_type.MaxDistance;
    }

    void Select(ISlot& first) {
        DropSelection();
        m_selected = &first;
        Mark(first, m_type.SelectionHighligth);
        // The loops cover a square, 21 by 21 cells for a MaxDistance of 10, and CanBeSelected cuts
        // it down to a diamond when Manhattan is set. It measures from m_selected, which must
        // therefore be set by now.
        for (int dx = -m_type.MaxDistance; dx <= m_type.MaxDistance; ++dx) {
            for (int dy = -m_type.MaxDistance; dy <= m_type.MaxDistance; ++dy) {
                const ISlot* slot = m_board->GetBoardModel()[first.Coords() + Vector2Int(dx, dy)];
                if (slot != nullptr && slot->GetPiece() != nullptr && slot->CanBeSwapped() && CanBeSelected(*slot)) {
                    Mark(*slot, m_type.AdjacentHighligth);
                }
            }
        }
    }

    void Mark(const ISlot& slot, const Data::TemplateRef& marker) {
        if (marker && slot.View()) {
            m_markers.push_back(slot.View()->AddChild(marker.Get()));
        }
    }

    void DropSelection() {
        m_selected = nullptr;
        CancelHighlights();
    }

    /// Each marker goes back to the view pool once.
    void CancelHighlights() {
        for (const ViewRef& marker : std::exchange(m_markers, {})) {
            if (marker) {
                marker->Dispose();
            }
        }
    }

    Coroutine RunSwap(ISlot& first, ISlot& second) {
        co_yield Utils::WaitForLogicTime(m_type.SwapDelay);
        m_board->ForceSwapSlots(first, second, m_type.SwapDuration);
    }

    // The array is taken by value because a coroutine copies such parameters into its frame; a
    // reference to the caller's temporary would dangle once the calling statement ends.
    Coroutine RunAnimation(std::array<ISlot*, 2> slots) {
        for (const auto& [animation, slot] :
             {std::pair(m_type.SlotAnimation1, slots[0]), std::pair(m_type.SlotAnimation2, slots[1])}) {
            if (animation) {
                m_board->RunVisualRoutine(animation->Run(slot->View(), 0, *m_board));
            }
        }
        co_yield Utils::WaitForTime(m_type.AnimationDelay);
        const auto viewIn = [](const ISlot* slot) {
            return slot->GetPiece() != nullptr ? slot->GetPiece()->View() : ViewRef();
        };
        // The views are fetched once, so each follower stays with its view, whichever cell that
        // moves to. An empty cell gives an empty view, and its follower stays hidden.
        const std::array<ViewRef, 2> views{viewIn(slots[0]), viewIn(slots[1])};
        // With a step of 0.25 and an AnimationTime of 1 the body runs at 0, 0.25, 0.5 and 0.75, so
        // for four frames.
        for (float time = 0; time < m_type.AnimationTime; time += Data::SettingsData::StepTime()) {
            Follow(views);
            co_yield Support::NextFrame{};
        }
        // Empty views hide both followers before the finish is reported.
        Follow({});
        OnFinishedRunning();
        SetIsRunning(false);
    }

    /// A follower without a view is hidden.
    void Follow(const std::array<ViewRef, 2>& views) const {
        for (std::size_t i = 0; i < views.size() && m_followers[i]; ++i) {
            m_followers[i]->SetActive(static_cast<bool>(views[i]));
            if (views[i]) {
                m_followers[i]->GetTransform().SetPosition(views[i]->Position());
            }
        }
    }

    // Held by reference, so the asset must outlive the booster.
    const SwapBoosterTypeData& m_type;
    std::array<Host::Ref<Host::SceneObject>, 2> m_followers;
    ISlot* m_selected = nullptr;
    std::vector<ViewRef> m_markers;
};

} // namespace
} // namespace Vesk::Boosters

namespace Vesk::Data::Boosters {

std::shared_ptr<Vesk::Boosters::IBooster> SwapBoosterTypeData::CreateBoosterInstance(Board& board) const {
    return std::make_shared<Vesk::Boosters::SwapBooster>(*this, board);
}

void SwapBoosterTypeData::Describe(Host::Fields& fields) {
    BoosterTypeData::Describe(fields);
    fields("m_boosterTemplate", Template);
    fields("m_slotAnimation1", SlotAnimation1);
    fields("m_slotAnimation2", SlotAnimation2);
    fields("m_maxDistance", MaxDistance);
    fields("m_manhattan", Manhattan);
    fields("m_selectionHighlight", SelectionHighligth);
    fields("m_adjacentHighlight", AdjacentHighligth);
    fields("m_animationDelay", AnimationDelay);
    fields("m_animationTime", AnimationTime);
    fields("m_swapDelay", SwapDelay);
    fields("m_swapDuration", SwapDuration);
}

} // namespace Vesk::Data::Boosters
