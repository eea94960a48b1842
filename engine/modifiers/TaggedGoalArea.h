#pragma once

#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/modifiers/BaseModifier.h"
#include "engine/modifiers/CellArea.h"

namespace Vesk::Modifiers {

/// A tinted rectangle with a goal of its own, held by its top left cell. It may be moved and resized in play.
class TaggedGoalArea final : public BaseModifier, public IMultipleSlots {
public:
    TaggedGoalArea(const Data::Modifiers::ModifierTypeData& type, const Data::Modifiers::TaggedGoalAreaData& data,
                   ISlot& slot, Board& board);

    /// The level's placement, or after a resize a copy of it.
    [[nodiscard]] const Data::Modifiers::TaggedGoalAreaData& GetData() const { return *m_data; }
    [[nodiscard]] const std::string& Tag() const { return m_data->Tag(); }
    [[nodiscard]] const Data::Goals::GoalTypeData* GoalType() const { return m_data->InternalGoalData(); }
    /// Empty without a goal.
    [[nodiscard]] const Data::AssetList<Data::ObjectiveTypeData>& InternalGoalObjectives() const;
    [[nodiscard]] int Counter() const { return m_data->Counter(); }
    /// That of the pieces which its goal asks for, or else the placement's.
    [[nodiscard]] Host::Color Color() const;

    [[nodiscard]] Vector2Int Coords() const;
    [[nodiscard]] Vector2Int Size() const { return m_data->Size(); }
    [[nodiscard]] CellArea Area() const { return {Coords(), Size()}; }
    [[nodiscard]] const SlotList& Slots() const override { return m_slots; }
    [[nodiscard]] bool BelongsToModifier(Vector2Int coords) const override { return Area().Contains(coords); }
    /// By column, then by row.
    [[nodiscard]] int CompareTo(const TaggedGoalArea& other) const;

    /// A frame, with a tile on each cell.
    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    [[nodiscard]] ViewRef MainView() const { return GetView(*m_slot); }
    [[nodiscard]] Host::Vector2 ViewSize() const { return Host::Vector2(Size()) * SlotSize(); }
    /// In the world, with x and y at the TOP left corner. The first goes by the size at which a cell is drawn, the
    /// second by the board's cell size.
    [[nodiscard]] Host::Rect GetAreaBounds() const;
    [[nodiscard]] Host::Rect GetTargetBounds() const;
    /// The top left corner and the size that its last move aimed at.
    [[nodiscard]] Host::Vector3 TargetPos() const { return m_targetPos; }
    [[nodiscard]] Host::Vector2 TargetSize() const { return m_targetSize; }

    /// Fades out and leaves the board.
    void RemoveFromSlot();
    /// Fades out, and in again over the new rectangle. A move that is overtaken by another, or by the removal, calls
    /// back when that one ends. Without a cell at `newCoords` it stays, and calls back at once.
    void UpdateArea(Vector2Int newCoords, Vector2Int newSize, Callback callback);

private:
    struct Fade;
    using Self = std::shared_ptr<TaggedGoalArea>;

    void AddTile(View::ITransform& frame, const ISlot& slot) const;
    void FadeTiles(const Fade& fade);
    void ClearChildrenViews();
    [[nodiscard]] Host::Rect BoundsFor(Host::Vector2 cellSize) const;

    void SetupRelocationViewVars(const ISlot& target, Vector2Int newSize);
    void ResizeAreaData(Vector2Int newSize);
    void StartChange(Support::Coroutine change);
    void FinishChange();
    Support::Coroutine RemoveAreaRoutine(Self self);
    Support::Coroutine RelocationRoutine(Self self, ISlot& target, Vector2Int newSize);

    Host::AssetPtr<Data::Modifiers::TaggedGoalAreaData> m_data;
    ISlot* m_slot;
    SlotList m_slots;
    Host::Vector3 m_targetPos;
    Host::Vector2 m_targetSize;
    /// The board's runners own these.
    std::weak_ptr<Utils::IRoutine> m_change;
    std::vector<std::weak_ptr<Utils::IRoutine>> m_fadeAnimations;
    std::vector<Callback> m_awaitingChange;
};

} // namespace Vesk::Modifiers
