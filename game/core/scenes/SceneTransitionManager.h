#pragma once

#include "framework/ui/controllers/UIViewController.h"
#include "game/core/Forward.h"

#include <functional>

namespace Host {
class Sprite;
}

namespace M3Core {

namespace UI {
class SpriteBasedOnDifficulty;
}

/// Covers a switch of scenes with one of its hints.
class TransitionHintsScreen : public Orvane::GUIControl::UIViewController {
public:
    /// Whether it shows the difficulty of the current level, or of the one before.
    void Init(bool showCurrentLevel) { m_showCurrentLevel = showCurrentLevel; }
    /// The picture that it shows once it has appeared after that `Init`; null when that level does not exist.
    [[nodiscard]] Host::AssetPtr<Host::Sprite> PictureFor(bool showCurrentLevel) const;

    void Describe(Host::Fields& fields) override;

protected:
    void OnAppeared() override;

private:
    [[nodiscard]] static int LevelShown(bool showCurrentLevel);

    std::vector<Host::Ref<Host::SceneObject>> m_hints;
    Host::Ref<UI::SpriteBasedOnDifficulty> m_spriteBasedOnDifficulty;
    bool m_showCurrentLevel = false;
};

/// A wipe whose animation tells when the screen is covered and when it is over.
class TransitionScreen : public Host::Component {
public:
    Support::Event<> OnCloseScreen, OnFinishTransition;

    void CloseScene() { OnCloseScreen.Raise(); }
    void FinishTransition() { OnFinishTransition.Raise(); }

    void DescribeMessages(Host::Messages& messages) override;
};

/// Switches between the map and the level scene, through an empty scene and behind a loading screen.
class SceneTransitionManager : public Support::Object {
public:
    using Callback = std::function<void()>;

    explicit SceneTransitionManager(Host::Ref<ScreensController> screens) : m_screens(screens) {}

    /// Raised after the switch's callback, and before its loading screen goes.
    Support::Event<> OnMapLoaded, OnMatch3Loaded;

    void GoToMatch3(Callback callback = {});
    /// Has the picture of the loading screen that `GoToMatch3` would show now made ahead, for as long as the result is
    /// held: a switch then shows its loading screen at once, even where such a picture takes a while to make.
    [[nodiscard]] std::shared_ptr<const void> PrepareGoToMatch3() const;
    void GoToMap(bool showCurrentLevel, Callback callback = {});
    void RemoveTransitionScreen();

    void StartTransition(Callback callbackClose, Callback callbackFinish);
    void FinishTransition(const Callback& callback);

private:
    using LoadedEvent = Support::Event<> SceneTransitionManager::*;

    Support::Coroutine SwitchScene(std::string scene, bool showCurrentLevel, Callback callback, LoadedEvent loaded);

    Host::Ref<ScreensController> m_screens;
    Host::Ref<Orvane::GUIControl::UIViewController> m_loadingScreen;
    Host::Ref<TransitionScreen> m_transitionScreen;
    Support::Subscription m_onClose, m_onFinish;
};

} // namespace M3Core
