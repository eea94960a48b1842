#pragma once

#include "engine/data/PieceTypeData.h"
#include "engine/effects/AEffect.h"
#include "engine/level/boosters/BoosterTypeData.h"
#include "engine/view/animation/AnimationData.h"

namespace Vesk::Data::Boosters {

/// An in-game booster that runs effects on a cell, as if a special had fired there.
class EffectBoosterTypeData final : public BoosterTypeData {
public:
    /// Shown over the cell. May be null.
    [[nodiscard]] const Host::SceneObject* Template() const { return m_boosterTemplate.Get(); }
    void SetTemplate(TemplateRef value) { m_boosterTemplate = value; }
    [[nodiscard]] const AssetList<Piece::AEffect>& Effects() const { return m_effects; }
    void SetEffects(AssetList<Piece::AEffect> value) { m_effects = std::move(value); }
    /// How long the template is shown.
    [[nodiscard]] float AnimationObjectTime() const { return m_animationObjectTime; }
    void SetAnimationObjectTime(float value) { m_animationObjectTime = value; }

    [[nodiscard]] std::shared_ptr<Vesk::Boosters::IBooster> CreateBoosterInstance(Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    TemplateRef m_boosterTemplate;
    AssetList<Piece::AEffect> m_effects;
    float m_animationObjectTime = 1;
};

/// A pre-game booster that turns plain pieces into others when the stage starts.
class SpawnBoosterTypeData final : public BoosterTypeData {
public:
    /// One piece is drawn from each list.
    [[nodiscard]] const std::vector<Piece::PieceTypeDataWeightedList>& Types() const { return m_pieceTypes; }
    void SetTypes(std::vector<Piece::PieceTypeDataWeightedList> value) { m_pieceTypes = std::move(value); }
    /// From the start of a cell's animations to its new piece.
    [[nodiscard]] float Delay() const { return m_delay; }
    void SetDelay(float value) { m_delay = value; }
    /// From one cell to the next.
    [[nodiscard]] float Interval() const { return m_interval; }
    void SetInterval(float value) { m_interval = value; }
    [[nodiscard]] const Piece::Animation::AnimationDataList& Animations() const { return m_animations; }
    void SetAnimations(Piece::Animation::AnimationDataList value) { m_animations = std::move(value); }

    [[nodiscard]] bool InGame() const override { return false; }
    [[nodiscard]] std::shared_ptr<Vesk::Boosters::IBooster> CreateBoosterInstance(Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    std::vector<Piece::PieceTypeDataWeightedList> m_pieceTypes;
    float m_delay = 0;
    float m_interval = 0;
    Piece::Animation::AnimationDataList m_animations;
};

/// A kind of piece, and the kind that it is to behave as.
class OverrideData {
public:
    OverrideData() = default;
    OverrideData(const Piece::PieceTypeData* piece, const Piece::PieceTypeData* replacement)
        : m_override(Retain(replacement)), m_piece(Retain(piece)) {}

    [[nodiscard]] const Piece::PieceTypeData* Override() const { return m_override.get(); }
    [[nodiscard]] const Piece::PieceTypeData* GetPiece() const { return m_piece.get(); }

    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<Piece::PieceTypeData> m_override;
    Host::AssetPtr<Piece::PieceTypeData> m_piece;
};

using OverrideDataList = ListHolder<OverrideData>;

/// A pre-game booster that makes kinds of pieces behave as others for the rest of the level.
class OverrideBoosterTypeData final : public BoosterTypeData {
public:
    [[nodiscard]] const OverrideDataList& Overrides() const { return m_overrideData; }
    void SetOverrides(OverrideDataList value) { m_overrideData = std::move(value); }
    /// Played once, on the whole board.
    [[nodiscard]] const Piece::Animation::AnimationDataList& Animations() const { return m_animations; }
    void SetAnimations(Piece::Animation::AnimationDataList value) { m_animations = std::move(value); }

    [[nodiscard]] bool InGame() const override { return false; }
    [[nodiscard]] std::shared_ptr<Vesk::Boosters::IBooster> CreateBoosterInstance(Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    OverrideDataList m_overrideData;
    Piece::Animation::AnimationDataList m_animations;
};

} // namespace Vesk::Data::Boosters
