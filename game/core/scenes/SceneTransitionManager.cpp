#include "game/core/scenes/SceneTransitionManager.h"

#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/level/LevelManager.h"
#include "game/widgets/Difficulty.h"
#include "host/Random.h"
#include "host/assets/Fields.h"
#include "host/render/Screen.h"
#include "host/scene/Messages.h"
#include "host/scene/World.h"
#include "support/Algorithms.h"

namespace M3Core {

using Orvane::Dependency::Services;
using Orvane::GUIControl::UIViewController;

void TransitionHintsScreen::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("hints", m_hints);
    fields("spriteBasedOnDifficulty", m_spriteBasedOnDifficulty);
}

void TransitionHintsScreen::OnAppeared() {
    UIViewController::OnAppeared();
    const int shown = Host::GetRandom().Range(0, Support::Count(m_hints));
    for (int index = 0; const auto& hint : m_hints) {
        hint->SetActive(index++ == shown);
    }
    const int level = Services::Resolve<GameManager>()->LevelManager->CurrentLevelIndex;
    m_spriteBasedOnDifficulty->UpdateSprite(m_showCurrentLevel ? level : std::max(level - 1, 0));
}

void TransitionScreen::DescribeMessages(Host::Messages& messages) {
    messages("CloseScene", this, &TransitionScreen::CloseScene);
    messages("FinishTransition", this, &TransitionScreen::FinishTransition);
}

void SceneTransitionManager::GoToMatch3(Callback callback) {
    Services::Instance()->StartCoroutine(
        SwitchScene("Game", true, std::move(callback), &SceneTransitionManager::OnMatch3Loaded));
}

void SceneTransitionManager::GoToMap(bool showCurrentLevel, Callback callback) {
    Services::Instance()->StartCoroutine(
        SwitchScene("MainScene", showCurrentLevel, std::move(callback), &SceneTransitionManager::OnMapLoaded));
}

void SceneTransitionManager::RemoveTransitionScreen() {
    if (const auto screen = std::exchange(m_loadingScreen, nullptr)) {
        m_screens->RemoveScreen(*screen);
    }
}

void SceneTransitionManager::StartTransition(Callback callbackClose, Callback callbackFinish) {
    m_transitionScreen = InstantiateTemplate("Loading/TransitionScreen").RequireComponent<TransitionScreen>();
    if (callbackClose) {
        m_onClose = m_transitionScreen->OnCloseScreen.Subscribe(std::move(callbackClose));
    }
    m_onFinish =
        m_transitionScreen->OnFinishTransition.Subscribe([this, callbackFinish] { FinishTransition(callbackFinish); });
}

void SceneTransitionManager::FinishTransition(const Callback& callback) {
    if (const auto screen = std::exchange(m_transitionScreen, nullptr)) {
        Host::Destroy(&screen->Owner());
        if (callback) {
            callback();
        }
    }
}

Support::Coroutine SceneTransitionManager::SwitchScene(std::string scene, bool showCurrentLevel, Callback callback,
                                                       LoadedEvent loaded) {
    const Host::Ref<UIViewController> screen = UIViewController::Of(InstantiateTemplate("Loading/LoadingHintsScreen"));
    m_loadingScreen = screen;
    if (auto* hints = dynamic_cast<TransitionHintsScreen*>(screen.Get())) {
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
    if (screen) {
        m_screens->RemoveScreen(*screen);
    }
}

} // namespace M3Core
