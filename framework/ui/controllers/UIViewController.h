#pragma once

#include "framework/ui/controllers/UIViewControllerFactory.h"
#include "framework/ui/transitions/UIViewAnimation.h"
#include "host/scene/SceneObject.h"
#include "support/Event.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Host {
class Material;
}

namespace Orvane::GUIControl {

class UILayersController;

enum class ViewState { Initial, Shown, Hidden, Appearing, Disappearing, Destroying, Destroyed };

enum class ActionType {
    None,
    Push,
    PushImmediate,
    Replace,
    ReplaceImmediate,
    Pop,
    PopImmediate,
    PopUntilType,
    PopUntilPos,
    PopUntilCheck,
    Remove
};

/// The base of every screen, popup, tooltip and list cell. It takes its object through appearing, disappearing and
/// destruction, and announces each step. An override of a state callback, or of `OnDestroy`, calls its base's too.
class UIViewController : public Host::Component {
public:
    /// It covers the screen: it inherits no transition, and in a stack it hides everything below it.
    bool IsFullScreen = true;
    /// Forgotten each time it has appeared.
    bool DestroyOnHide = false;
    /// Found among the ancestors on load, unless it is set.
    Host::Ref<UIViewController> ParentController;
    Host::AssetPtr<UIViewAnimationFactory> AppearAnimationFactory, DisappearAnimationFactory;
    /// What is really played. A parent sets them when it adopts the controller.
    std::shared_ptr<UIViewAnimation> AppearAnimation, DisappearAnimation;

    Support::Event<UIViewController&, ViewState> ViewEvent;
    Support::Event<UIViewController&, Host::SceneObject&> InstantiateEvent;

    /// Raised for every controller, before its `OnAwake`.
    [[nodiscard]] static Support::Event<UIViewController&>& AwakeEvent();
    [[nodiscard]] static UIViewControllerFactory& Factory();
    [[nodiscard]] static UILayersController* DefaultLayersController();
    static void SetDefaultLayersController(UILayersController* layers);
    /// The controller on an object. Throws when there is none.
    [[nodiscard]] static UIViewController& Of(const Host::SceneObject& object);

    [[nodiscard]] ViewState State() const { return m_viewState; }
    /// Not appearing, disappearing or being destroyed.
    [[nodiscard]] bool IsStable() const;
    /// Unstable, and still on its way: an error or a deactivation has not ended the routine.
    [[nodiscard]] bool IsInTransition() const;
    void ResetState() { Reset(); }

    bool Show();
    Support::Coroutine ShowCoroutine();
    void ShowImmediate();
    bool Hide();
    Support::Coroutine HideCoroutine();
    void HideImmediate(bool destroy = false);

    /// The back button closes a controller only if this agrees.
    virtual bool OnBeforeClose() { return IsStable(); }
    virtual void Close() { Hide(); }
    virtual void OnStackActionEvent(UIViewController&, ActionType, int /*count*/) {}

    void Load();
    /// Keeps the local placement.
    void SetParent(Host::Transform* parent);
    Host::SceneObject& Instantiate(const Host::SceneObject& original);

    /// From its own factory; else, unless it is full-screen, from the default factory or the default animation.
    [[nodiscard]] std::shared_ptr<UIViewAnimation>
    GetAnimation(const UIViewAnimationFactory* viewAnimationFactory,
                 const UIViewAnimationFactory* defaultAnimationFactory,
                 std::shared_ptr<UIViewAnimation> defaultAnimation) const;
    void SetupAppearAnimation(const UIViewAnimationFactory* defaultAnimationFactory,
                              std::shared_ptr<UIViewAnimation> defaultAnimation);
    void SetupDisappearAnimation(const UIViewAnimationFactory* defaultAnimationFactory,
                                 std::shared_ptr<UIViewAnimation> defaultAnimation);

    /// Its own, its parent's, the default one, or the first in the scenes. May be null.
    [[nodiscard]] UILayersController* LayersController();
    void SetLayersController(UILayersController* layers);
    [[nodiscard]] bool WorldSpaceFullScreen() const { return m_worldSpaceFullScreen; }
    void SetWorldSpaceFullScreen(bool fullScreen) { m_worldSpaceFullScreen = fullScreen; }
    /// Has the object drawn over this controller and under those shown after it.
    void Add3DContainer(Host::SceneObject& object);
    void On3dContainerDestroyed(Host::SceneObject& object);
    [[nodiscard]] std::vector<std::shared_ptr<Host::Material>> Materials3d() const;

    /// Of the canvas group and the 3D content together.
    [[nodiscard]] float Alpha() const;
    void SetAlpha(float alpha);

    // These four act on the direct children of the controller's canvases.
    [[nodiscard]] Host::Vector2 Position() const;
    void SetPosition(Host::Vector2 position);
    [[nodiscard]] Host::Vector2 Size() const;
    void SetSize(Host::Vector2 size);
    [[nodiscard]] Host::Vector2 ScreenPosition() const;
    void SetScreenPosition(Host::Vector2 position);
    [[nodiscard]] Host::Vector2 ScreenSizeFactor() const;
    void SetScreenSizeFactor(Host::Vector2 factor);

    /// Replaces a zero by the screen's width or height.
    [[nodiscard]] static Host::Vector2 FixSize(Host::Vector2 size);

    void Describe(Host::Fields& fields) override;
    /// "Show", "Hide" and "Close".
    void DescribeMessages(Host::Messages& messages) override;
    void Awake() override;
    void Start() override { OnStart(); }
    void OnDestroy() override;

    /// Stops any transition and goes back to `Initial`, without an event. A screen may reload its content too.
    virtual void Reset();

protected:
    virtual void DebugLog(std::string_view /*message*/) {}
    virtual void OnAwake() {}
    /// A controller without a parent shows itself.
    virtual void OnStart();
    /// Only for a controller that was never loaded, or that the factory has destroyed.
    virtual void OnDestroyed() {}
    /// Once, before the first show.
    virtual void OnLoad() {}

    virtual void OnAppearing();
    virtual Support::Coroutine Appear();
    virtual void OnAppeared();
    virtual void OnDisappearing();
    virtual Support::Coroutine Disappear();
    virtual void OnDisappeared();
    virtual void Disable();

    // For overrides that manage the state themselves.
    void SetState(ViewState state) { m_viewState = state; }
    void NotifyViewEvent() { ViewEvent.Raise(*this, m_viewState); }
    void AddLayers();
    void RemoveLayers();
    void LoadAnimation(UIViewAnimation* animation) const;

private:
    void Setup();
    [[nodiscard]] UIViewController* FindParentController() const;
    Support::Coroutine StartShowing();
    Support::Coroutine StartHiding();
    Support::Coroutine FullAppear();
    Support::Coroutine FullDisappear(bool destroy);
    void CheckDestroyOnHide(bool force);

    ViewState m_viewState = ViewState::Initial;
    bool m_loaded = false;
    bool m_worldSpaceFullScreen = true;
    Support::Coroutine m_showCoroutine, m_hideCoroutine;
    Host::Ref<UILayersController> m_layersController;
    std::vector<Host::Ref<Host::SceneObject>> m_containers3d;
};

/// A controller that adopts others: it hands them its transitions and follows their states.
class UIParentController : public UIViewController {
public:
    /// Throws for null.
    void AddChild(UIViewController* child);
    void AddChild(const Host::SceneObject& object) { AddChild(&Of(object)); }

    /// Adopts the first controller of that type below it that has no parent, or else a new one from the factory.
    UIViewController& CreateChild(const ControllerType& type, std::string templateName = {});
    template <class T>
    T& CreateChild(std::string templateName = {}) {
        return CastComponent<T>(CreateChild(ControllerType::Of<T>(), std::move(templateName)));
    }

protected:
    /// A hidden parent stays active, so that it can go on serving its children.
    void Disable() override {}
    virtual void OnChildViewStateChanged(UIViewController& /*child*/, ViewState) {}

private:
    [[nodiscard]] UIViewController* FindOrphan(const ControllerType& type) const;
};

} // namespace Orvane::GUIControl
