#pragma once

#include "engine/data/Assets.h"
#include "support/Coroutine.h"

namespace Vesk::Data::Piece {
class ActionData;
} // namespace Vesk::Data::Piece

namespace Vesk::Data::Piece::Animation {

/// What one run of an animation acts on. Everything that belongs to a run is here or in its routine, never in the
/// asset, which all runs share.
struct AnimationRun {
    /// May be null, and may go at any time.
    ViewRef view;
    /// The colour, by which templates and targets are picked.
    int index;
    Board& board;
    /// The cells that an effect picked, in its order.
    SlotList selected;
    SlotList areaOfEffect;
    /// A group number for each selected cell.
    std::vector<int> ordered;
    /// Lends its timing; may be null.
    const ActionData* action = nullptr;
};

/// An authored step of presentation.
class AnimationData : public Host::Asset {
public:
    /// The routine belongs on the board's visual runner, and does nothing until it is stepped.
    [[nodiscard]] Support::Coroutine Run(ViewRef view, int index, Board& board, SlotList selected = {},
                                         SlotList areaOfEffect = {}, std::vector<int> ordered = {},
                                         const ActionData* action = nullptr) const {
        return Animate({view, index, board, std::move(selected), std::move(areaOfEffect), std::move(ordered), action});
    }

    [[nodiscard]] float Delay() const { return m_delay; }
    void SetDelay(float value) { m_delay = value; }
    [[nodiscard]] float Duration() const { return m_duration; }
    void SetDuration(float value) { m_duration = value; }

    void Describe(Host::Fields& fields) override;

protected:
    /// Takes no frame when there is no delay.
    [[nodiscard]] Support::Coroutine WaitForDelay() const;
    /// The same, and sets `view` to null if it is disposed meanwhile. `view` must outlive the routine, as a local of
    /// the animation's own routine does. Without a delay it costs no watch, since nothing can take the view away.
    [[nodiscard]] Support::Coroutine WaitForDelay(ViewRef& view) const;

private:
    [[nodiscard]] virtual Support::Coroutine Animate(AnimationRun run) const = 0;

    float m_delay = 0;
    float m_duration = 0;
};

/// Animations that are played one after the other.
class AnimationDataList : public ListHolder<Host::AssetPtr<AnimationData>> {
public:
    using ListHolder::ListHolder;

    /// Without delays. A composed animation counts as its longest element.
    [[nodiscard]] float TotalDuration() const;
    /// Runs each to its end before the next. The list must outlive the routine.
    [[nodiscard]] Support::Coroutine Run(ViewRef view, int index, Board& board, SlotList selected = {},
                                         SlotList areaOfEffect = {}, std::vector<int> ordered = {},
                                         const ActionData* action = nullptr) const;

private:
    [[nodiscard]] Support::Coroutine RunInTurn(ViewRef view, int index, Board& board, SlotList selected,
                                               SlotList areaOfEffect, std::vector<int> ordered,
                                               const ActionData* action) const;
};

/// Plays its elements side by side and ends with the last of them. Only their delays count, not its own.
class ComposedAnimation final : public AnimationData, public IComposed<AnimationData> {
public:
    [[nodiscard]] const AssetList<AnimationData>& Elements() const override { return m_animations; }
    void SetElements(AssetList<AnimationData> value) override { m_animations = std::move(value); }
    [[nodiscard]] std::string_view FieldName() const override { return "m_animations"; }

    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;

    AssetList<AnimationData> m_animations;
};

} // namespace Vesk::Data::Piece::Animation
