#pragma once

#include "engine/board/SerializableDictionary.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/effects/Presentation.h"
#include "host/render/Sprite.h"

// Where a blocker covers several cells, what it shows of a hit or of its end plays for its first cell only.
// A layer on a piece shows these on the piece.
namespace Vesk::Data::Blocker {

/// The base of the behaviours that play one list of animations.
class AnimatedBehaviour : public ABlockerBehaviour {
public:
    void Describe(Host::Fields& fields) override;

protected:
    AnimatedBehaviour() = default;

    AnimationDataList m_animations;
};

/// Plays on a new blocker, provided that the board began with one that lists this asset. For a kind that grows, the
/// colour is the side that it came from, clockwise from the top.
class CreateAnimation final : public AnimatedBehaviour {
public:
    void Initialize(Board& board, IBlocker& blocker, Matches::IColorValidator& colorValidator) const override;
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void Describe(Host::Fields& fields) override;

private:
    bool m_onCreate = true;
    /// For a layer that a hit on the one before has uncovered.
    bool m_onHit = false;
};

/// Plays when the blocker is destroyed, and keeps it on the board meanwhile.
class DestroyAnimation final : public AnimatedBehaviour {
public:
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    float m_hideDelay = -1;
    float m_destroyDelay = 0;
};

/// Plays when the blocker survives a hit.
class HitAnimation final : public AnimatedBehaviour {
public:
    void Hit(ISlot& slot, Board& board, IBlocker& blocker) const override;
};

/// Plays when the player taps the blocker.
class TouchAnimation final : public AnimatedBehaviour {
public:
    void Touch(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void Describe(Host::Fields& fields) override;

private:
    float m_secondsBetweenConsecutiveTouches = 0;
};

/// The base of the behaviours that send something off from a destroyed blocker's cell.
class CollectedAnimation : public AnimatedBehaviour {
public:
    void Describe(Host::Fields& fields) override;

protected:
    CollectedAnimation() = default;

    void SendOff(ISlot& slot, IBlocker& blocker, int colorIndex, SlotList targets) const;

    /// How long the blocker stays.
    float m_clearSlotDelay = 0;

private:
    /// Each frame counts as a logic step of it.
    float m_hideDelay = -1;
};

/// Sends the blocker off to the level's goals.
class CollectedByObjectiveAnimation final : public CollectedAnimation {
public:
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;

private:
    Support::Coroutine ClearSlot(ISlot& slot, std::shared_ptr<IBlocker> blocker) const;
};

/// Plays when a hidden object moves under the blocker. It must be the kind's first behaviour.
class BlockerRevealAnimation final : public AnimatedBehaviour {
public:
    void PlayRevealAnimation(Board& board, IBlocker& blocker) const override;
};

using DictionaryOfColorAndAnimations = Utils::SerializableDictionary<int, AnimationDataList>;

/// Plays the list for the colour of the effect that the blocker has stopped.
class StopEffectAnimation final : public ABlockerBehaviour {
public:
    void PlayStopEffectAnimation(ISlot& slot, IBlocker& blocker, Board& board, int matchColor) const override;
    void Describe(Host::Fields& fields) override;

private:
    DictionaryOfColorAndAnimations m_colorAnimations;
};

/// Flips through some pictures once when the blocker appears.
class SpriteSheetAnimationBehaviour final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(ViewRef view) const;

    float m_duration = 0;
    AssetList<Host::Sprite> m_sprites;
};

/// Keeps the view of a destroyed blocker on the screen for a while, without keeping the blocker.
class DelayedHideOnDestroy final : public ABlockerBehaviour {
public:
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine DisposeLater(ViewRef view) const;

    float m_delay = 0;
};

} // namespace Vesk::Data::Blocker
