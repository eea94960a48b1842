#pragma once

#include "engine/data/modifiers/TransportData.h"
#include "engine/modifiers/BaseModifier.h"
#include "engine/modifiers/CellArea.h"
#include "engine/modifiers/panels/MovingPanelRenderer.h"

namespace Vesk::Modifiers {

/// A rectangle of cells whose content travels along a path, held by its top left cell. It counts the player's moves,
/// and the board's `MovingPanelController` moves it.
class MovingPanelPlatform final : public BaseModifier,
                                  public IMultipleSlots,
                                  public IMultipleViews,
                                  public Support::IDisposable {
public:
    using Kind = Data::Modifiers::MovingPanelPlatformTypeData;

    MovingPanelPlatform(const Kind& type, const Data::Modifiers::MovingPanelPlatformData& data, ISlot& slot,
                        Board& board);

    [[nodiscard]] const Kind& GetKind() const { return static_cast<const Kind&>(Type()); }
    [[nodiscard]] const Data::Modifiers::MovingPanelPlatformData& GetData() const { return *m_data; }
    [[nodiscard]] ISlot& GetSlot() const { return *m_anchor; }
    [[nodiscard]] Vector2Int Coords() const;
    [[nodiscard]] CellArea Area() const { return {Coords(), m_data->Size()}; }
    [[nodiscard]] const SlotList& Slots() const override { return m_slots; }
    [[nodiscard]] bool BelongsToModifier(Vector2Int coords) const override { return Area().Contains(coords); }
    [[nodiscard]] std::vector<Host::Vector2> GetPathVertices() const;

    /// Starts counting, if the player's moves are its trigger.
    void Setup();
    /// Counts one move, and has the platform moved when that was the last.
    void RequestMove();
    /// Takes the platform alone to that cell, which must exist, and slides its view after it.
    void MoveModifier(Vector2Int newCoords);

    void AddViews() override { m_renderer.AddViews(); }
    void RemoveAllViews() override { m_renderer.RemoveAllViews(); }
    void DestroyModifier(bool activateSlots) override;
    void Dispose() override;
    [[nodiscard]] bool IsDisposed() const { return m_isDisposed; }

private:
    void RefreshSlots(ISlot& anchor);
    void OnNewMove(bool destabilizeStartedByMovement);
    void OnMoveFinished();

    Host::AssetPtr<Data::Modifiers::MovingPanelPlatformData> m_data;
    MovingPanelRenderer m_renderer{*this};
    ISlot* m_anchor = nullptr;
    SlotList m_slots;
    int m_movesTillNextPanelMove = 0;
    bool m_isDisposed = false;
};

} // namespace Vesk::Modifiers
