#pragma once

#include "host/scene/Component.h"

#include <memory>

namespace Orvane::GUIControl {

/// What a controller plays when it appears or disappears. Several controllers may share one.
class UIViewAnimation : public virtual Support::Object {
public:
    /// Binds it to an object, right before each play.
    virtual void Load(Host::SceneObject& object) = 0;
    /// Plays once, on the object that is bound when the routine takes its first step.
    virtual Support::Coroutine Animate() = 0;
};

/// The settings of an animation, as content.
class UIViewAnimationFactory : public Host::Asset {
public:
    [[nodiscard]] virtual std::shared_ptr<UIViewAnimation> Create() const = 0;
};

/// Plays an animation while it is enabled, such as a loading indicator's spin. Disabling it only pauses.
class Loader : public Host::Component {
public:
    void Describe(Host::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { m_player.Stop(); }
    void OnDestroy() override;

private:
    Support::Coroutine Play();

    Host::AssetPtr<UIViewAnimationFactory> m_animationFactory;
    std::shared_ptr<UIViewAnimation> m_animation;
    /// The player steps the animation's routine, which so survives the player being stopped.
    Support::Coroutine m_coroutine, m_player;
};

} // namespace Orvane::GUIControl
