#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"

namespace Vesk::Data {

enum class ObjectiveType {
    DestroyPiece,
    DestroyColor,
    DestroyBlocker,
    Collect,
    Spread,
    Score,
    Reveal,
    DynamicReveal,
    AreaBound
};

constexpr std::string_view EnumNames(ObjectiveType) {
    return "DestroyPiece DestroyColor DestroyBlocker Collect Spread Score Reveal DynamicReveal AreaBound";
}

/// One thing that counts towards a kind of goal.
class ObjectiveTypeData : public Host::Asset {
public:
    [[nodiscard]] virtual ObjectiveType GetObjectiveType() const = 0;
    /// The amount to reach is the goal's counter, rather than something counted on the board.
    [[nodiscard]] virtual bool CountGoal() const = 0;
    /// The follow camera may track `FollowPiece`.
    [[nodiscard]] virtual bool FollowCamera() const { return false; }
    [[nodiscard]] virtual const Piece::PieceTypeData* FollowPiece() const { return nullptr; }
    /// Does nothing unless `data` is of the same kind.
    virtual void CopyFromData(const ObjectiveTypeData* /*data*/) {}
};

} // namespace Vesk::Data

namespace Vesk::Data::Goals {

/// An objective that is aimed at one kind of piece, in one colour or with `kNoColor` in any.
class IPieceObjective : public ObjectiveTypeData {
public:
    [[nodiscard]] const Piece::PieceTypeData* PieceType() const { return m_type.get(); }
    void SetPieceType(const Piece::PieceTypeData* value) { m_type = Retain(value); }
    [[nodiscard]] int Color() const { return m_color; }
    void SetColor(int value) { m_color = value; }

    [[nodiscard]] bool CountGoal() const override { return true; }
    void CopyFromData(const ObjectiveTypeData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<Piece::PieceTypeData> m_type;
    int m_color = kNoColor;
};

/// Counts destroyed pieces of a kind.
class DestroyPieceTypeData final : public IPieceObjective {
public:
    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::DestroyPiece; }
};

/// Counts the pieces of a kind that reach a collector.
class CollectTypeData final : public IPieceObjective {
public:
    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::Collect; }
    [[nodiscard]] bool FollowCamera() const override { return true; }
    [[nodiscard]] const Piece::PieceTypeData* FollowPiece() const override { return PieceType(); }
};

/// Counts destroyed pieces of a colour.
class DestroyColorTypeData final : public ObjectiveTypeData {
public:
    [[nodiscard]] int Color() const { return m_color; }
    void SetColor(int value) { m_color = value; }

    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::DestroyColor; }
    [[nodiscard]] bool CountGoal() const override { return true; }
    void CopyFromData(const ObjectiveTypeData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    int m_color = 0;
};

/// Counts destroyed layers of some kinds.
class DestroyBlockerTypeData final : public ObjectiveTypeData {
public:
    [[nodiscard]] const AssetList<Blocker::BlockerTypeData>& BlockerTypes() const { return m_typeList; }
    void SetBlockerTypes(AssetList<Blocker::BlockerTypeData> value) { m_typeList = std::move(value); }
    [[nodiscard]] bool TargetPrioritizesHigherLayersInSet() const { return m_targetPrioritizesHigherLayersInSet; }
    void SetTargetPrioritizesHigherLayersInSet(bool value) { m_targetPrioritizesHigherLayersInSet = value; }
    /// All that the stage holds must go.
    [[nodiscard]] bool DestroyAll() const { return m_destroyAll; }
    void SetDestroyAll(bool value) { m_destroyAll = value; }

    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::DestroyBlocker; }
    [[nodiscard]] bool CountGoal() const override { return !m_destroyAll; }
    void CopyFromData(const ObjectiveTypeData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    AssetList<Blocker::BlockerTypeData> m_typeList;
    bool m_targetPrioritizesHigherLayersInSet = false;
    bool m_destroyAll = false;
};

/// Counts the cells that the spread covers.
class SpreadObjectiveTypeData final : public ObjectiveTypeData {
public:
    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::Spread; }
    [[nodiscard]] bool CountGoal() const override { return false; }
};

/// Counts points.
class ScoreTypeData final : public ObjectiveTypeData {
public:
    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::Score; }
    [[nodiscard]] bool CountGoal() const override { return true; }
};

/// Counts uncovered hidden objects.
class RevealTypeData final : public ObjectiveTypeData {
public:
    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::Reveal; }
    [[nodiscard]] bool CountGoal() const override { return false; }
};

/// Counts uncovered hidden objects of the moving sort.
class DynamicRevealTypeData final : public ObjectiveTypeData {
public:
    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::DynamicReveal; }
    [[nodiscard]] bool CountGoal() const override { return false; }
};

/// Follows the goal of the tagged area.
class AreaBoundTypeData final : public ObjectiveTypeData {
public:
    /// The completed area is removed, and the others grow into its place.
    [[nodiscard]] bool ForceResizeOthersWhenCompleted() const { return m_forceResizeOthers; }
    void SetForceResizeOthersWhenCompleted(bool value) { m_forceResizeOthers = value; }
    [[nodiscard]] const std::string& AreaTag() const { return m_areaTag; }
    void SetAreaTag(std::string value) { m_areaTag = std::move(value); }

    [[nodiscard]] ObjectiveType GetObjectiveType() const override { return ObjectiveType::AreaBound; }
    [[nodiscard]] bool CountGoal() const override { return true; }
    void CopyFromData(const ObjectiveTypeData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    bool m_forceResizeOthers = false;
    std::string m_areaTag;
};

namespace ObjectivesFactory {

/// A new objective with its defaults, named after its type. Null for a value that is no type.
[[nodiscard]] std::shared_ptr<ObjectiveTypeData> Generate(ObjectiveType type);
[[nodiscard]] std::shared_ptr<ObjectiveTypeData> Generate(ObjectiveType type, std::string name);

} // namespace ObjectivesFactory

} // namespace Vesk::Data::Goals
