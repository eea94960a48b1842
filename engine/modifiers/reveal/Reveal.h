#pragma once

#include "engine/data/modifiers/RevealData.h"
#include "engine/modifiers/BaseModifier.h"
#include "engine/modifiers/reveal/Cover.h"

namespace Vesk::Modifiers {

/// A picture under blockers, held by its top left cell. Once it lies bare it leaves and activates the pieces over it.
class Reveal final : public BaseModifier, public IMultipleSlots, public IRelocatableModifier {
public:
    Reveal(const Data::Modifiers::ModifierTypeData& type, const Data::Modifiers::RevealData& data, ISlot& slot,
           Board& board);

    [[nodiscard]] const Data::Modifiers::RevealData& GetData() const { return *m_data; }
    /// It has been uncovered, as opposed to removed with its board.
    [[nodiscard]] bool Unblocked() const { return m_unblocked; }
    /// The cell that holds it comes first.
    [[nodiscard]] const SlotList& Slots() const override { return m_slots; }
    [[nodiscard]] bool BelongsToModifier(Vector2Int coords) const override;

    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    bool RemoveView(ISlot& slot) override;
    /// It is on no cell while it slides, and raises `Created` again on arrival.
    void RelocateTo(ISlot& targetSlot, float duration, Callback callback) override;

private:
    void FillSlotsArray(ISlot& origin);
    void ApplyTransformations(View::ITransform& view) const;
    void OnDestroyedBlocker(ISlot& slot, IBlocker& blocker, bool isGrowing);
    void UncoverIfBare();
    Support::Coroutine TranslateAnimation(ViewRef view, Host::Vector2 targetPos, float duration, Callback callback);
    void Arrive(ISlot& targetSlot, ViewRef view);

    Host::AssetPtr<Data::Modifiers::RevealData> m_data;
    Cover m_cover;
    SlotList m_slots;
    bool m_unblocked = false;
    bool m_isRelocating = false;
    /// A blocker went while it was between two places.
    bool m_checksOnArrival = false;
};

} // namespace Vesk::Modifiers
