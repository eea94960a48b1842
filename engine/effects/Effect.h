#pragma once

#include "engine/data/Assets.h"
#include "engine/effects/AEffect.h"
#include "engine/effects/ActionData.h"
#include "engine/effects/SelectorData.h"
#include "engine/view/animation/AnimationData.h"

namespace Vesk::Data::Piece {

/// Chooses cells, does something to them, and shows that. Each of the three may be missing.
class Effect final : public AEffect {
public:
    [[nodiscard]] const SelectorData* Selector() const { return m_selector.get(); }
    void SetSelector(const SelectorData* value) { m_selector = Retain(value); }
    [[nodiscard]] const ActionData* Action() const { return m_action.get(); }
    void SetAction(const ActionData* value) { m_action = Retain(value); }
    [[nodiscard]] const Animation::AnimationDataList& Animations() const { return m_animations; }
    void SetAnimations(Animation::AnimationDataList value) { m_animations = std::move(value); }

    Support::Coroutine Run(std::shared_ptr<IPiece> piece, ViewRef view, std::vector<Vector2Int> coords,
                           Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<SelectorData> m_selector;
    Host::AssetPtr<ActionData> m_action;
    Animation::AnimationDataList m_animations;
};

/// Starts several effects together. They run on the visual runner, so each of their logic steps takes one frame.
/// Runs that overlap on one board also wait for each other.
class ComposedEffect final : public AEffect, public IComposed<AEffect> {
public:
    [[nodiscard]] const AssetList<AEffect>& Elements() const override { return m_effects; }
    void SetElements(AssetList<AEffect> value) override { m_effects = std::move(value); }
    [[nodiscard]] std::string_view FieldName() const override { return "m_effects"; }

    Support::Coroutine Run(std::shared_ptr<IPiece> piece, ViewRef view, std::vector<Vector2Int> coords,
                           Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    AssetList<AEffect> m_effects;
};

} // namespace Vesk::Data::Piece
