#pragma once

#include "engine/data/modifiers/CollectorData.h"
#include "engine/modifiers/BaseModifier.h"
#include "engine/modifiers/CellArea.h"

namespace Vesk::Modifiers {

/// Takes the pieces off the board that a collect goal of any stage asks for, by exact kind and colour.
class BaseCollector : public BaseModifier {
public:
    [[nodiscard]] bool MustCollect(const IPiece* piece) const;

protected:
    BaseCollector(const Data::Modifiers::ModifierTypeData& type, Board& board);

    void TryToCollect(ISlot& slot);

private:
    std::vector<Data::Modifiers::PieceToCollectData> m_piecesToCollect;
};

/// Collects a piece that comes to rest on its cell.
class Collector final : public BaseCollector {
public:
    Collector(const Data::Modifiers::ModifierTypeData& type, ISlot& slot, Board& board);

    /// Faces the side from which pieces come.
    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    bool RemoveView(ISlot& slot) override;

private:
    void Collect(ISlot& slot);

    ISlot& m_slot;
};

/// Collects a piece as soon as it enters a rectangle of cells.
class AreaCollector final : public BaseCollector, public IMultipleSlots {
public:
    AreaCollector(const Data::Modifiers::ModifierTypeData& type, const Data::Modifiers::AreaCollectorData& data,
                  ISlot& slot, Board& board);

    [[nodiscard]] const SlotList& Slots() const override { return m_slots; }
    [[nodiscard]] bool BelongsToModifier(Vector2Int coords) const override { return m_area.Contains(coords); }

    /// One view, stretched over the rectangle.
    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    bool RemoveView(ISlot& slot) override;
    /// Plays them on the view of the cell that collects.
    void RunAnimations(ISlot& slot, Board& board, const AnimationList* animations = nullptr) override;

private:
    void Collect(ISlot& slot, IPiece& piece);
    void ApplyTransformations(View::ITransform& view) const;

    CellArea m_area;
    SlotList m_slots;
};

} // namespace Vesk::Modifiers
