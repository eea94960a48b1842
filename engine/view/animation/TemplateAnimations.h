#pragma once

#include "engine/view/animation/AnimationData.h"
#include "engine/view/animation/Interpolation.h"

namespace Vesk::Data::Piece::Animation {

/// An animation that borrows objects from the pool for a while.
class SpawningAnimation : public AnimationData {
public:
    void Describe(Host::Fields& fields) override;

protected:
    /// Shows a template where the view is: beside it, or when asked to or when it has no parent, under it.
    [[nodiscard]] ViewRef Spawn(const Host::SceneObject& original, View::ITransform& view) const;

private:
    bool m_scaleWithView = false;
    bool m_noReparent = false;
};

/// Shows the colour's template at the view for its duration.
class TemplateAnimation : public SpawningAnimation {
public:
    /// One for each colour. Other colours show nothing.
    [[nodiscard]] const std::vector<TemplateRef>& Templates() const { return m_templates; }
    void SetTemplates(std::vector<TemplateRef> value) { m_templates = std::move(value); }

    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;

    std::vector<TemplateRef> m_templates;
};

/// Sends a copy of the colour's template from the view to each selected cell.
class BurstTemplateAnimation final : public TemplateAnimation {
public:
    /// Without a path it flies straight.
    void AnimationInterpolation(Host::Vector3 origin, Host::Vector3 destination, View::ITransform& moving,
                                float time) const;

    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;

    Host::AssetPtr<AInterpolate> m_interpolation;
};

/// Where the cells' views are in the world.
[[nodiscard]] std::vector<Host::Vector3> PositionsOf(const SlotList& slots, const Board& board);

} // namespace Vesk::Data::Piece::Animation
