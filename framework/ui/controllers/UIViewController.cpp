/*
 * Drives a UI controller through its view states, both with animation and at once, and lets a
 * parent controller adopt children and follow them. An animated show or hide starts a routine on
 * the controller that calls the begin callback, plays the animation and calls the end callback;
 * the immediate variants call the same callbacks directly. Those callbacks set the state, update
 * the layers and then raise ViewEvent, which is how a parent hears of its children. Loading comes
 * before showing, and finds the parent if none is set. The factory, the default layers and the
 * awake event are shared by the controllers of one runtime.
 */
#include "framework/ui/controllers/UIViewController.h"

#include "framework/ui/MissingComponentException.h"
#include "framework/ui/controllers/UILayersController.h"
#include "host/PerRuntime.h"
#include "host/scene/Messages.h"
#include "host/scene/World.h"
#include "support/Algorithms.h"

namespace Orvane::GUIControl {

using Support::Coroutine;

namespace {

struct SharedState {
    Support::Event<UIViewController&> awakeEvent;
    UIViewControllerFactory factory;
    Host::Ref<UILayersController> defaultLayers;
};

} // namespace

Support::Event<UIViewController&>& UIViewController::AwakeEvent() {
    return Host::PerRuntime<SharedState>().awakeEvent;
}

UIViewControllerFactory& UIViewController::Factory() {
    return Host::PerRuntime<SharedState>().factory;
}

UILayersController* UIViewController::DefaultLayersController() {
    return Host::PerRuntime<SharedState>().defaultLayers.Get();
}

void UIViewController::SetDefaultLayersController(UILayersController* layers) {
    Host::PerRuntime<SharedState>().defaultLayers = layers;
}

UIViewController& UIViewController::Of(const Host::SceneObject& object) {
    auto* controller = object.GetComponent<UIViewController>();
    if (controller == nullptr) {
        throw MissingComponentException("Could not find UIViewController component.");
    }
    return *controller;
}

void UIViewController::Describe(Host::Fields& fields) {
    fields("isFullScreen", IsFullScreen);
    fields("destroyOnHide", DestroyOnHide);
    fields("parentController", ParentController);
    fields("appearAnimationFactory", AppearAnimationFactory);
    fields("disappearAnimationFactory", DisappearAnimationFactory);
    fields("worldSpaceFullScreen", m_worldSpaceFullScreen);
}

void UIViewController::DescribeMessages(Host::Messages& messages) {
    messages("Show", this, &UIViewController::Show);
    messages("Hide", this, &UIViewController::Hide);
    messages("Close", this, &UIViewController::Close);
}

void UIViewController::Awake() {
    AwakeEvent().Raise(*this);
    OnAwake();
}

void UIViewController::OnStart() {
    // With a parent, the parent decides when to show. The routine check leaves alone an animated
    // show that was requested before Start; showing at once would cut across it.
    if (!ParentController && Owner().ActiveInHierarchy() && m_showCoroutine.IsDone()) {
        ShowImmediate();
    }
}

void UIViewController::OnDestroy() {
    if (!m_loaded) {
        OnDestroyed();
    }
}

void UIViewController::Load() {
    // The flag is set before OnLoad runs, so a nested Load cannot run OnLoad twice. Setup is
    // repeated on each call, which lets a controller that had no parent find one later.
    if (!std::exchange(m_loaded, true)) {
        OnLoad();
    }
    Setup();
}

void UIViewController::Setup() {
    if (!ParentController) {
        ParentController = FindParentController();
    }
    if (ParentController && Owner().Parent() == nullptr) {
        SetParent(&ParentController->GetTransform());
    }
}

UIViewController* UIViewController::FindParentController() const {
    // The search starts one object up, so the controller cannot find itself.
    const Host::SceneObject* parent = Owner().Parent();
    return parent != nullptr ? parent->GetComponentInParent<UIViewController>(Host::Inactive::Include) : nullptr;
}

void UIViewController::SetParent(Host::Transform* parent) {
    GetTransform().SetParent(parent, Host::Keep::Local);
}

Host::SceneObject& UIViewController::Instantiate(const Host::SceneObject& original) {
    Host::SceneObject& clone = Host::Instantiate(original);
    InstantiateEvent.Raise(*this, clone);
    return clone;
}

bool UIViewController::IsStable() const {
    return m_viewState != ViewState::Appearing && m_viewState != ViewState::Disappearing &&
           m_viewState != ViewState::Destroying;
}

bool UIViewController::IsInTransition() const {
    // The state alone is not enough: a routine ended halfway leaves the state at Appearing, for
    // example, with both routines done, and this then gives false.
    return !IsStable() && !(m_showCoroutine.IsDone() && m_hideCoroutine.IsDone());
}

bool UIViewController::Show() {
    StartShowing();
    return true;
}

Coroutine UIViewController::ShowCoroutine() {
    // The show runs as a routine of its own and is merely polled here, so several callers can wait
    // for the same one.
    for (const Coroutine showing = StartShowing(); !showing.IsDone();) {
        co_yield {};
    }
}

Coroutine UIViewController::StartShowing() {
    Load();
    // Activation has to come before StartCoroutine, because a deactivated object does not keep its
    // routines running.
    Owner().SetActive(true);
    if (m_viewState == ViewState::Shown) {
        return {};
    }
    // A repeated call joins the running show. If the state is Appearing but the routine has ended,
    // this falls through and the show starts again from OnAppearing.
    if (m_viewState == ViewState::Appearing && !m_showCoroutine.IsDone()) {
        return m_showCoroutine;
    }
    m_showCoroutine = FullAppear();
    return StartCoroutine(m_showCoroutine);
}

Coroutine UIViewController::FullAppear() {
    OnAppearing();
    co_yield Appear();
    OnAppeared();
}

Coroutine UIViewController::Appear() {
    // The local pointer keeps the animation alive across the yield, even if a parent assigns
    // another one meanwhile.
    if (const auto animation = AppearAnimation) {
        LoadAnimation(animation.get());
        co_yield animation->Animate();
    }
}

void UIViewController::ShowImmediate() {
    Load();
    // From Appearing, this goes straight to OnAppeared, so the Appearing step is not announced
    // twice. When already Shown, it does no more than load and activate.
    if (m_viewState != ViewState::Shown && m_viewState != ViewState::Appearing) {
        OnAppearing();
    }
    Owner().SetActive(true);
    if (m_viewState != ViewState::Shown) {
        OnAppeared();
    }
}

bool UIViewController::Hide() {
    StartHiding();
    return true;
}

Coroutine UIViewController::HideCoroutine() {
    for (const Coroutine hiding = StartHiding(); !hiding.IsDone();) {
        co_yield {};
    }
}

Coroutine UIViewController::StartHiding() {
    Owner().SetActive(true);
    // There is nothing to hide, so the activation above is undone and an ended routine returned.
    // No event is raised, and DestroyOnHide is not acted upon.
    if (m_viewState == ViewState::Initial || m_viewState == ViewState::Hidden) {
        Disable();
        return {};
    }
    if (m_viewState == ViewState::Disappearing && !m_hideCoroutine.IsDone()) {
        return m_hideCoroutine;
    }
    // Left running, it would report `Shown` in the middle of the hide.
    m_showCoroutine.Stop();
    // DestroyOnHide is read now and passed along, so clearing it during the animation does not
    // cancel the destruction. Setting it during the animation still counts, since
    // CheckDestroyOnHide reads it again.
    m_hideCoroutine = FullDisappear(DestroyOnHide);
    return StartCoroutine(m_hideCoroutine);
}

Coroutine UIViewController::FullDisappear(bool destroy) {
    OnDisappearing();
    co_yield Disappear();
    // Deactivation can end this routine, so nothing after this line may yield; otherwise the
    // Hidden state and the destruction might never be reached.
    Disable();
    OnDisappeared();
    CheckDestroyOnHide(destroy);
}

Coroutine UIViewController::Disappear() {
    if (const auto animation = DisappearAnimation) {
        co_yield Support::WaitForEndOfFrame{};
        LoadAnimation(animation.get());
        co_yield animation->Animate();
    }
}

void UIViewController::HideImmediate(bool destroy) {
    // Evaluated anew at each use, because OnDisappearing and its listeners can change the state in
    // between.
    const auto isGone = [this] { return m_viewState == ViewState::Hidden || m_viewState == ViewState::Destroyed; };
    if (!isGone() && m_viewState != ViewState::Disappearing) {
        OnDisappearing();
    }
    Disable();
    if (!isGone()) {
        OnDisappeared();
    }
    // Reached even when the controller was hidden before the call, so a hidden one can still be
    // destroyed, without another Hidden event.
    CheckDestroyOnHide(destroy);
}

void UIViewController::CheckDestroyOnHide(bool force) {
    if (!DestroyOnHide && !force) {
        return;
    }
    SetState(ViewState::Destroying);
    NotifyViewEvent();
    // When the factory reports success, the flag is cleared: OnDestroy then calls OnDestroyed, and
    // a later Load would run OnLoad again. The lines below still use this object, so its memory
    // must outlive the factory call.
    m_loaded = !Factory().Destroy(*this);
    SetState(ViewState::Destroyed);
    NotifyViewEvent();
}

void UIViewController::OnAppearing() {
    SetState(ViewState::Appearing);
    // The layers are updated before the event, so listeners find the controller already in place.
    AddLayers();
    NotifyViewEvent();
}

void UIViewController::OnAppeared() {
    SetState(ViewState::Shown);
    // Cleared before the event, so a listener that sets it on Shown has its request kept for the
    // next hide.
    DestroyOnHide = false;
    NotifyViewEvent();
}

void UIViewController::OnDisappearing() {
    SetState(ViewState::Disappearing);
    NotifyViewEvent();
}

void UIViewController::OnDisappeared() {
    SetState(ViewState::Hidden);
    RemoveLayers();
    NotifyViewEvent();
}

void UIViewController::Reset() {
    // The routines stop first; a running one could otherwise overwrite Initial later. Layers and
    // the active flag are not touched.
    m_showCoroutine.Stop();
    m_hideCoroutine.Stop();
    SetState(ViewState::Initial);
}

void UIViewController::Disable() {
    // A hide can get here after the component has expired, and its owner must not be used then.
    if (!IsExpired()) {
        Owner().SetActive(false);
    }
}

std::shared_ptr<UIViewAnimation>
UIViewController::GetAnimation(const UIViewAnimationFactory* viewAnimationFactory,
                               const UIViewAnimationFactory* defaultAnimationFactory,
                               std::shared_ptr<UIViewAnimation> defaultAnimation) const {
    // The controller's own factory wins even for a full-screen one; without it, full-screen gives
    // null and the transition plays nothing. Factories create an animation for each call, whereas
    // the default animation is one instance shared by the children that receive it.
    if (viewAnimationFactory != nullptr) {
        return viewAnimationFactory->Create();
    }
    if (IsFullScreen) {
        return nullptr;
    }
    return defaultAnimationFactory != nullptr ? defaultAnimationFactory->Create() : std::move(defaultAnimation);
}

void UIViewController::SetupAppearAnimation(const UIViewAnimationFactory* defaultAnimationFactory,
                                            std::shared_ptr<UIViewAnimation> defaultAnimation) {
    AppearAnimation = GetAnimation(AppearAnimationFactory.get(), defaultAnimationFactory, std::move(defaultAnimation));
}

void UIViewController::SetupDisappearAnimation(const UIViewAnimationFactory* defaultAnimationFactory,
                                               std::shared_ptr<UIViewAnimation> defaultAnimation) {
    DisappearAnimation =
        GetAnimation(DisappearAnimationFactory.get(), defaultAnimationFactory, std::move(defaultAnimation));
}

void UIViewController::LoadAnimation(UIViewAnimation* animation) const {
    if (animation != nullptr) {
        animation->Load(Owner());
    }
}

UILayersController* UIViewController::LayersController() {
    if (m_layersController) {
        return m_layersController.Get();
    }
    if (ParentController) {
        return ParentController->LayersController();
    }
    if (UILayersController* layers = DefaultLayersController()) {
        return layers;
    }
    // Only the result of this search is stored. Layers from the parent or the default are looked
    // up each time, so changes there are noticed, but once a search has succeeded its result takes
    // precedence over both.
    m_layersController = Host::GetWorld().FindFirst<UILayersController>();
    return m_layersController.Get();
}

void UIViewController::SetLayersController(UILayersController* layers) {
    m_layersController = layers;
}

void UIViewController::AddLayers() {
    // Drops references that have become empty, since the loop below dereferences each one. No
    // layers controller is acceptable as long as no 3D container remains.
    std::erase(m_containers3d, Host::Ref<Host::SceneObject>());
    UILayersController* layers = LayersController();
    if (layers == nullptr) {
        if (!m_containers3d.empty()) {
            throw Support::Exception("You need to assign a UILayersController");
        }
        return;
    }
    layers->Add(*this);
    for (const auto& container : m_containers3d) {
        layers->Add3DContainer(*this, *container);
    }
}

void UIViewController::RemoveLayers() {
    if (UILayersController* layers = LayersController()) {
        layers->Remove(*this);
    }
}

void UIViewController::Add3DContainer(Host::SceneObject& object) {
    // A second registration would subscribe to OnDestroyed twice and list the object twice.
    if (Support::Contains(m_containers3d, &object)) {
        return;
    }
    // Kept in the list because AddLayers hands the containers over again at each appearance.
    m_containers3d.emplace_back(object);
    object.GetOrAddComponent<UI3DContainer>().OnDestroyed.Add(this, &UIViewController::On3dContainerDestroyed);
    if (UILayersController* layers = LayersController()) {
        layers->Add3DContainer(*this, object);
    }
}

void UIViewController::On3dContainerDestroyed(Host::SceneObject& object) {
    Support::RemoveFirst(m_containers3d, &object);
    if (UILayersController* layers = LayersController()) {
        layers->Remove3DContainer(*this, object);
    }
}

void UIParentController::AddChild(UIViewController* child) {
    if (child == nullptr) {
        throw Support::ArgumentException("Controller cannot be null.");
    }
    // The child takes the parent's transitions as they are now; later changes to the parent do not
    // reach it until it is adopted again.
    child->SetupAppearAnimation(AppearAnimationFactory.get(), AppearAnimation);
    child->SetupDisappearAnimation(DisappearAnimationFactory.get(), DisappearAnimation);
    child->ParentController = this;
    // A child may know its parent from content or from its own load, so that says nothing about the subscription.
    child->ViewEvent.Remove(this, &UIParentController::OnChildViewStateChanged);
    // Being virtual, the handler called is the override of the derived parent. Removing first
    // keeps repeated adoption from delivering each state twice.
    child->ViewEvent.Add(this, &UIParentController::OnChildViewStateChanged);
}

UIViewController& UIParentController::CreateChild(const ControllerType& type, std::string templateName) {
    UIViewController* orphan = FindOrphan(type);
    // The template name matters only when the factory makes a new child; an orphan is adopted as
    // it is.
    UIViewController& child = orphan != nullptr ? *orphan : Factory().Create(type, std::move(templateName));
    child.SetLayersController(LayersController());
    AddChild(&child);
    return child;
}

UIViewController* UIParentController::FindOrphan(const ControllerType& type) const {
    for (UIViewController* candidate : Owner().GetComponentsInChildren<UIViewController>(Host::Inactive::Include)) {
        // The search covers this object too, hence the check against itself. A controller that has
        // already loaded below this one found its parent in Setup, so it no longer counts as an
        // orphan.
        if (candidate != this && !candidate->ParentController && type.Includes(*candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace Orvane::GUIControl
