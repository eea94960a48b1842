/*
 * Runs the switch between scenes as one coroutine, `SwitchScene`, which both `GoToMatch3` and
 * `GoToMap` start with their own scene name and loaded event. The coroutine puts up a loading
 * screen, loads an empty scene and then the target, tells the callback and the event, and removes
 * the screen. The same loading screen can have its picture asked for ahead of time. Separately,
 * `StartTransition` plays a wipe whose messages come back as events and end in `FinishTransition`.
 */
#include "game/core/scenes/SceneTransitionManager.h"

#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/level/LevelManager.h"
#include "game/widgets/Difficulty.h"
#include "host/Random.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/render/PicturesAhead.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/scene/Messages.h"
#include "host/scene/World.h"
#include "support/Algorithms.h"

namespace M3Core {

using Orvane::Dependency::Services;
using Orvane::GUIControl::UIViewController;

namespace {

// Used both to look up the picture ahead and to show the screen, so that the two agree on the
// template.
constexpr char kHintsTemplate[] = "Loading/LoadingHintsScreen";

} // namespace

void TransitionHintsScreen::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("hints", m_hints);
    fields("spriteBasedOnDifficulty", m_spriteBasedOnDifficulty);
}

void TransitionHintsScreen::OnAppeared() {
    UIViewController::OnAppeared();
    const int shown = Host::GetRandom().Range(0, Support::Count(m_hints));
    // At most one hint ends up active: with three hints and `shown` at 1, the second is switched
    // on and the others off.
    for (int index = 0; const auto& hint : m_hints) {
        hint->SetActive(index++ == shown);
    }
    m_spriteBasedOnDifficulty->UpdateSprite(LevelShown(m_showCurrentLevel));
}

// Takes the choice of level as a parameter instead of reading `m_showCurrentLevel`, so it also
// works on the template, on which `Init` has not been called.
Host::AssetPtr<Host::Sprite> TransitionHintsScreen::PictureFor(bool showCurrentLevel) const {
    return m_spriteBasedOnDifficulty
               ? m_spriteBasedOnDifficulty->SpriteFor(LevelShown(showCurrentLevel)).value_or(nullptr)
               : nullptr;
}

int TransitionHintsScreen::LevelShown(bool showCurrentLevel) {
    const int level = Services::Resolve<GameManager>()->LevelManager->CurrentLevelIndex;
    // With index 7 this gives 7 or, for the level before, 6; index 0 stays at 0 and does not
    // become -1.
    return showCurrentLevel ? level : std::max(level - 1, 0);
}

void TransitionScreen::DescribeMessages(Host::Messages& messages) {
    messages("CloseScene", this, &TransitionScreen::CloseScene);
    messages("FinishTransition", this, &TransitionScreen::FinishTransition);
}

void SceneTransitionManager::GoToMatch3(Callback callback) {
    // The coroutine goes on after this call returns and uses this manager's members, so the
    // manager must outlive the switch.
    Services::Instance()->StartCoroutine(
        SwitchScene("Game", true, std::move(callback), &SceneTransitionManager::OnMatch3Loaded));
}

std::shared_ptr<const void> SceneTransitionManager::PrepareGoToMatch3() const {
    const Host::SceneObject* hints = Host::GetResources().LoadTemplate(kHintsTemplate);
    const auto* screen = hints != nullptr ? hints->GetComponent<TransitionHintsScreen>() : nullptr;
    const Host::AssetPtr<Host::Sprite> picture = screen != nullptr ? screen->PictureFor(true) : nullptr;
    // The loading screen's picture covers the whole screen.
    return picture ? Host::GetPicturesAhead().Ask(picture, Host::CoveringTheScreen(*picture)) : nullptr;
}

void SceneTransitionManager::GoToMap(bool showCurrentLevel, Callback callback) {
    Services::Instance()->StartCoroutine(
        SwitchScene("MainScene", showCurrentLevel, std::move(callback), &SceneTransitionManager::OnMapLoaded));
}

void SceneTransitionManager::RemoveTransitionScreen() {
    // The member is cleared before the removal, so a second call does nothing.
    if (const auto screen = std::exchange(m_loadingScreen, nullptr)) {
        m_screens->RemoveScreen(*screen);
    }
}

void SceneTransitionManager::StartTransition(Callback callbackClose, Callback callbackFinish) {
    m_transitionScreen = InstantiateTemplate("Loading/TransitionScreen").RequireComponent<TransitionScreen>();
    if (callbackClose) {
        m_onClose = m_transitionScreen->OnCloseScreen.Subscribe(std::move(callbackClose));
    }
    // Subscribed even without a callback, because `FinishTransition` is also what destroys the
    // wipe.
    m_onFinish =
        m_transitionScreen->OnFinishTransition.Subscribe([this, callbackFinish] { FinishTransition(callbackFinish); });
}

void SceneTransitionManager::FinishTransition(const Callback& callback) {
    // Taking the screen out first makes this work once per wipe: a repeated message, or a callback
    // that calls back in here, finds null and does nothing.
    if (const auto screen = std::exchange(m_transitionScreen, nullptr)) {
        Host::Destroy(&screen->Owner());
        if (callback) {
            callback();
        }
    }
}

// The name and the callback are taken by value because they are needed after the waits, when the
// caller's own may be gone.
Support::Coroutine SceneTransitionManager::SwitchScene(std::string scene, bool showCurrentLevel, Callback callback,
                                                       LoadedEvent loaded) {
    const Host::Ref<UIViewController> screen = UIViewController::Of(InstantiateTemplate(kHintsTemplate));
    m_loadingScreen = screen;
    if (auto* hints = dynamic_cast<TransitionHintsScreen*>(screen.Get())) {
        // Must come before the push, since `OnAppeared` reads this choice to pick the picture.
        hints->Init(showCurrentLevel);
    }
    m_screens->PushImmediate(*screen);

    co_yield Host::WaitFor(Host::GetWorld().LoadSceneAsync("LoadingScene"));
    co_yield Host::WaitFor(Host::GetWorld().LoadSceneAsync(scene));
    // The scene's large pictures are made while the loading screen still covers it.
    co_yield Host::WaitForPictures();

    if (callback) {
        callback();
    }
    (this->*loaded).Raise();
    // `RemoveTransitionScreen` may have taken the screen away during the waits, hence the test.
    if (screen) {
        m_screens->RemoveScreen(*screen);
    }
}

} // namespace M3Core
