#pragma once

#include "framework/backend/loading/GameLoadingController.h"
#include "framework/backend/login/ILogin.h"
#include "game/core/Forward.h"
#include "host/ui/RectTransform.h"

namespace Host {
class Texture;
}

namespace M3Core {

/// The loading screen. After the framework's login it loads the player, has the terms accepted, and opens the map.
class M3CGameLoadingController : public Orvane::GameLoading::GameLoadingController {
public:
    bool OnBeforeClose() override { return false; }

    void Describe(Host::Fields& fields) override;

protected:
    void OnLoad() override;
    void OnStart() override;
    void OnDisappearing() override;

private:
    using Operation = std::shared_ptr<Orvane::GameLoading::LoadingOperation>;

    Operation AddOperation(float seconds, std::string message, void (M3CGameLoadingController::*start)());
    void OnLoginNewUser(Orvane::Attributes::IStreamReader* reader, bool& accepted);
    void OnConfirmLinkEvent(Orvane::Login::ILink& link, Orvane::Login::LinkConfirmType type,
                            const Orvane::Attributes::Attr& data, const Orvane::Login::ConfirmBackLinkDelegate& answer);
    void OnAcceptTermsAndConditions();
    void AcceptButton(int age);
    void LoadMainScene();
    void OnMainSceneLoaded();
    Support::Coroutine FinishWhenPicturesShown();
    void HideScreen();
    void TrackFunnel(std::string step) const;

    std::string m_sceneToLoad = "MainScene";
    std::shared_ptr<GameManager> m_gameManager;
    Operation m_modelOperation, m_termsOperation, m_sceneOperation;
    /// The pictures that cover the screen, asked for ahead as it loads, for as long as it lives.
    std::vector<std::shared_ptr<const void>> m_picturesAhead;
};

/// Scales a loading picture's rectangle down to the texture that it shows.
class LoadingController : public Host::Component {
public:
    void SetupSize(const Host::Texture& texture);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::RectTransform> m_rectTransform;
};

} // namespace M3Core
