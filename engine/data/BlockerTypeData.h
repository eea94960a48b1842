#pragma once

#include "engine/data/GoalData.h"

#include <optional>

namespace Vesk::Data::Piece {
class AEffect;
} // namespace Vesk::Data::Piece

namespace Vesk::Data::Blocker {

class ABlockerBehaviour;

/// A kind of layer on a cell or on a piece. Its behaviours can turn on a rule whose flag is off.
class BlockerTypeData : public Entity {
public:
    /// Lies on the piece and moves with it.
    [[nodiscard]] bool PieceBlocker() const { return m_pieceBlocker; }
    void SetPieceBlocker(bool value) { m_pieceBlocker = value; }
    [[nodiscard]] bool BlockSwap() const { return m_blockSwap; }
    void SetBlockSwap(bool value) { m_blockSwap = value; }
    [[nodiscard]] bool BlockMatch() const { return m_blockMatch; }
    void SetBlockMatch(bool value) { m_blockMatch = value; }
    [[nodiscard]] bool BlockGravity() const { return m_blockGravity; }
    void SetBlockGravity(bool value) { m_blockGravity = value; }
    /// The cell under it holds no piece.
    [[nodiscard]] bool BlockContainPiece() const { return m_blockContainPiece; }
    void SetBlockContainPiece(bool value) { m_blockContainPiece = value; }
    [[nodiscard]] bool ProtectsPiece() const { return m_protectsPiece; }
    void SetProtectsPiece(bool value) { m_protectsPiece = value; }
    [[nodiscard]] bool StopEffects() const { return m_stopEffects; }
    void SetStopEffects(bool value) { m_stopEffects = value; }

    /// One layer covers several cells.
    [[nodiscard]] bool Multislot() const { return m_multislot; }
    void SetMultislot(bool value) { m_multislot = value; }
    /// While it lies above a layer of several cells, that one cannot be hit.
    [[nodiscard]] bool Blocking() const { return m_blocking; }
    void SetBlocking(bool value) { m_blocking = value; }
    [[nodiscard]] bool FixedSize() const { return m_fixedSize; }
    void SetFixedSize(bool value) { m_fixedSize = value; }
    /// Also the least that a placement may have.
    [[nodiscard]] Vector2Int Size() const { return m_size; }
    void SetSize(Vector2Int value) { m_size = value; }

    [[nodiscard]] int Hits() const { return m_hitAmount; }
    void SetHits(int value) { m_hitAmount = value; }
    /// Moves until it destroys itself; -1 for never.
    [[nodiscard]] int LifeTurns() const { return m_lifeTurns; }
    void SetLifeTurns(int value) { m_lifeTurns = value; }
    /// One protection window for all its cells, rather than one each.
    [[nodiscard]] bool ProtectAllSlots() const { return m_protectAllSlots; }
    void SetProtectAllSlots(bool value) { m_protectAllSlots = value; }
    /// Frames in which a layer that replaces another ignores hits.
    [[nodiscard]] int InitialProtectTime() const { return m_initialProtectTime; }
    void SetInitialProtectTime(int value) { m_initialProtectTime = value; }
    /// Frames in which it ignores hits after each hit.
    [[nodiscard]] int DelayProtectTime() const { return m_delayProtectTime; }
    void SetDelayProtectTime(int value) { m_delayProtectTime = value; }
    /// The next layer, which appears when this one is destroyed.
    [[nodiscard]] const BlockerTypeData* ReplacementBlocker() const { return m_replacementBlocker.get(); }
    void SetReplacementBlocker(const BlockerTypeData* value) { m_replacementBlocker = Retain(value); }
    [[nodiscard]] const Host::SceneObject* GetTemplate() const { return m_blockerTemplate.Get(); }
    void SetTemplate(TemplateRef value) { m_blockerTemplate = value; }

    [[nodiscard]] bool DestroyByMatch() const { return m_destroyByMatch; }
    void SetDestroyByMatch(bool value) { m_destroyByMatch = value; }
    [[nodiscard]] bool DestroyByNearbyMatch() const { return m_destroyByNearbyMatch; }
    void SetDestroyByNearbyMatch(bool value) { m_destroyByNearbyMatch = value; }
    [[nodiscard]] bool DestroyBySpecial() const { return m_destroyBySpecial; }
    void SetDestroyBySpecial(bool value) { m_destroyBySpecial = value; }
    [[nodiscard]] bool DestroyByNearbySpecial() const { return m_destroyByNearbySpecial; }
    void SetDestroyByNearbySpecial(bool value) { m_destroyByNearbySpecial = value; }
    /// Its hits follow the placement's own goal.
    [[nodiscard]] bool DestroyByGoal() const { return m_destroyByGoal; }
    void SetDestroyByGoal(bool value) { m_destroyByGoal = value; }
    [[nodiscard]] bool DestroyOnStageEnd() const { return m_destroyOnStageEnd; }
    void SetDestroyOnStageEnd(bool value) { m_destroyOnStageEnd = value; }
    [[nodiscard]] const AssetList<Piece::PieceTypeData>& DestroyByNearbySelectedSpecials() const {
        return m_destroyByNearbySelectedSpecials;
    }
    void SetDestroyByNearbySelectedSpecials(AssetList<Piece::PieceTypeData> value) {
        m_destroyByNearbySelectedSpecials = std::move(value);
    }

    /// It cannot be placed over these pieces,
    [[nodiscard]] const AssetList<Piece::PieceTypeData>& ForbiddenPieces() const { return m_forbiddenPieces; }
    void SetForbiddenPieces(AssetList<Piece::PieceTypeData> value) { m_forbiddenPieces = std::move(value); }
    /// nor together with these layers.
    [[nodiscard]] const AssetList<BlockerTypeData>& ForbiddenBlockers() const { return m_forbiddenBlockers; }
    void SetForbiddenBlockers(AssetList<BlockerTypeData> value) { m_forbiddenBlockers = std::move(value); }
    /// Run when it is destroyed.
    [[nodiscard]] const AssetList<Piece::AEffect>& Effects() const { return m_effects; }
    void SetEffects(AssetList<Piece::AEffect> value) { m_effects = std::move(value); }
    [[nodiscard]] const AssetList<ABlockerBehaviour>& Behaviours() const { return m_behaviours; }
    void SetBehaviours(AssetList<ABlockerBehaviour> value) { m_behaviours = std::move(value); }

    void Describe(Host::Fields& fields) override;

private:
    bool m_pieceBlocker = false;
    bool m_blockSwap = false;
    bool m_blockMatch = false;
    bool m_blockGravity = false;
    bool m_blockContainPiece = false;
    bool m_protectsPiece = false;
    bool m_stopEffects = false;
    bool m_multislot = false;
    bool m_blocking = false;
    bool m_fixedSize = false;
    Vector2Int m_size{1, 1};
    int m_hitAmount = 1;
    int m_lifeTurns = -1;
    bool m_protectAllSlots = true;
    int m_initialProtectTime = 30;
    int m_delayProtectTime = 30;
    Host::AssetPtr<BlockerTypeData> m_replacementBlocker;
    TemplateRef m_blockerTemplate;
    bool m_destroyByMatch = false;
    bool m_destroyByNearbyMatch = false;
    bool m_destroyBySpecial = false;
    bool m_destroyByNearbySpecial = false;
    bool m_destroyByGoal = false;
    bool m_destroyOnStageEnd = false;
    AssetList<Piece::PieceTypeData> m_destroyByNearbySelectedSpecials;
    AssetList<Piece::PieceTypeData> m_forbiddenPieces;
    AssetList<BlockerTypeData> m_forbiddenBlockers;
    AssetList<Piece::AEffect> m_effects;
    AssetList<ABlockerBehaviour> m_behaviours;
};

/// A layer as a level places it in a cell.
class BlockerData {
public:
    BlockerData() = default;
    explicit BlockerData(const BlockerTypeData& type) : BlockerData(type, type.Size()) {}
    BlockerData(const BlockerTypeData& type, Vector2Int size);
    /// What the next layer inherits from a live one: kind, goal, targets and size.
    explicit BlockerData(const IBlocker& blocker);

    /// The layer's own goal, or null.
    [[nodiscard]] const GoalData* Goal() const { return m_goal ? &*m_goal : nullptr; }
    void SetGoal(std::optional<GoalData> value) { m_goal = std::move(value); }
    /// The kind's, if that is fixed.
    [[nodiscard]] Vector2Int Size() const { return m_type && m_type->FixedSize() ? m_type->Size() : m_size; }
    /// Ignores a size below the kind's.
    void SetSize(Vector2Int size);
    [[nodiscard]] const BlockerTypeData* Type() const { return m_type.get(); }
    void SetType(const BlockerTypeData* value) { m_type = Retain(value); }
    /// The cells that its effects aim at, relative to its own.
    [[nodiscard]] const std::vector<Vector2Int>& DefaultTargetsOffset() const { return m_defaultTargetsOffset; }
    void SetDefaultTargetsOffset(std::vector<Vector2Int> value) { m_defaultTargetsOffset = std::move(value); }

    [[nodiscard]] BlockerData Clone() const;
    /// By the weight of the kinds: negative when this one is lighter, and 0 when a kind is missing.
    [[nodiscard]] int CompareTo(const BlockerData& other) const;

    void Describe(Host::Fields& fields);
    void OnLoaded();

private:
    std::optional<GoalData> m_goal;
    Vector2Int m_size;
    Host::AssetPtr<BlockerTypeData> m_type;
    std::vector<Vector2Int> m_defaultTargetsOffset;
};

/// A kind in a weighted pick.
class BlockerTypeDataWeighted {
public:
    BlockerTypeDataWeighted() = default;
    explicit BlockerTypeDataWeighted(const BlockerTypeData* type, int weight = 1)
        : m_type(Retain(type)), m_weight(weight) {}

    [[nodiscard]] const BlockerTypeData* Type() const { return m_type.get(); }
    [[nodiscard]] int Weight() const { return m_weight; }

    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<BlockerTypeData> m_type;
    int m_weight = 1;
};

using BlockerTypeDataWeightedList = ListHolder<BlockerTypeDataWeighted>;
using BlockerTypeDataList = ListHolder<Host::AssetPtr<BlockerTypeData>>;

} // namespace Vesk::Data::Blocker
