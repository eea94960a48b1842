#pragma once

#include "engine/data/modifiers/RevealData.h"
#include "engine/modifiers/BaseModifier.h"
#include "engine/modifiers/reveal/Cover.h"

namespace Vesk::Modifiers {

class DynamicRevealMovement;
class SpriteShrinker;

/// A modifier that travels by itself.
class IMovingModifier : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool IsMoving() const = 0;
    virtual void SetIsMoving(bool value) = 0;
};

/// A creature of several segments under blockers, held by the cell of its head. It crawls away when it is partly
/// uncovered, and is caught when all of it lies bare at once.
class DynamicReveal final : public BaseModifier,
                            public IMultipleSlots,
                            public IMultipleViews,
                            public IMovingModifier,
                            public Data::Modifiers::IInitializeModifier,
                            public Support::IDisposable {
public:
    using Path = std::vector<Vector2Int>;

    DynamicReveal(const Data::Modifiers::DynamicRevealTypeData& type, const Data::Modifiers::DynamicRevealData& data,
                  ISlot& slot, Board& board);
    ~DynamicReveal() override;

    /// Lays the body out. False when there is no room for it.
    bool Initialize() override;
    [[nodiscard]] bool IsInitialized() const { return m_isInitialized; }

    [[nodiscard]] const Data::Modifiers::DynamicRevealData& GetData() const { return *m_data; }
    [[nodiscard]] const Cover& GetCover() const { return m_cover; }
    /// It was caught. Every move raises `Destroyed` too, without this.
    [[nodiscard]] bool Unblocked() const { return m_unblocked; }
    [[nodiscard]] ISlot& SlotWithModifier() const { return *m_slotWithModifier; }
    /// From head to tail. During a move they are the new cells already.
    [[nodiscard]] const SlotList& Slots() const override { return m_slots; }
    [[nodiscard]] bool BelongsToModifier(Vector2Int coords) const override;
    [[nodiscard]] bool IsMoving() const override { return m_isMoving; }
    void SetIsMoving(bool value) override { m_isMoving = value; }

    void AddViews() override;
    void RemoveAllViews() override { BaseModifier::RemoveAllViews(); }
    void DestroyModifier(bool activateSlots) override;
    /// Stops listening.
    void Dispose() override;

    [[nodiscard]] static int ManhattanDistance(Vector2Int start, Vector2Int end);
    /// The way from `adjacent` towards `origin`, horizontal before vertical.
    [[nodiscard]] static Direction SelectDirection(Vector2Int origin, Vector2Int adjacent);

private:
    [[nodiscard]] bool FillSlotsArray();
    [[nodiscard]] std::vector<Direction> CheckValidDirections() const;
    /// Empty when it does not fit.
    [[nodiscard]] SlotList BodyTowards(Direction direction) const;

    void OnDestroyedBlocker(ISlot& slot, IBlocker& blocker, bool isGrowing);
    void OnCreatedBlocker(ISlot& slot, IBlocker& blocker, bool isGrowing);
    void OnBoardStartedIdling(bool destabilizedByMovement);
    void UpdateStatus();
    void ActivateAllModifierSlots();

    void FindNewSlots();
    void ChangeModifierSlot(Vector2Int coords);
    void UpdateSlots(const Path& solution);
    Support::Coroutine DoRelocation(std::shared_ptr<DynamicReveal> self, Path solution);

    Host::AssetPtr<Data::Modifiers::DynamicRevealData> m_data;
    Cover m_cover;
    ISlot* m_slotWithModifier;
    SlotList m_slots;
    std::unique_ptr<DynamicRevealMovement> m_movementController;
    std::unique_ptr<IMultipleViewsHandler> m_renderController;
    std::unique_ptr<SpriteShrinker> m_spriteShrinker;
    /// How often the board has settled while it wanted to move.
    int m_turnDelayCounter = 0;
    bool m_isInitialized = false;
    bool m_isMoving = false;
    bool m_unblocked = false;
    bool m_attemptMove = false;
};

} // namespace Vesk::Modifiers
