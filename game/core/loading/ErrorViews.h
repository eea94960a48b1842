#pragma once

#include "framework/backend/loading/GameErrorHandler.h"
#include "framework/core/collections/GenericFactory.h"
#include "framework/ui/controllers/UIViewController.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerEvents.h"

namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace M3Core {

/// The framework's error dialogs, on the game's popup stack.
class GameErrorHandler : public Orvane::GameLoading::GameErrorHandler {
public:
    GameErrorHandler(std::shared_ptr<Orvane::Alert::IAlertView> alert,
                     std::shared_ptr<Orvane::Locale::Localization> locale,
                     std::shared_ptr<Orvane::AppEvents::IAppEvents> appEvents,
                     std::shared_ptr<Orvane::Restart::IRestarter> restarter,
                     std::shared_ptr<Orvane::Helpshift::IHelpshift> helpshift, bool debug);
};

class HUDNotificationsController;
class ModelError;

/// For development: shows each model error as a toast, and makes no view of it.
class DefaultErrorViewFactory : public Orvane::Utils::IGenericFactory<ModelError, Host::SceneObject*> {
public:
    explicit DefaultErrorViewFactory(Host::Ref<HUDNotificationsController> notifications)
        : m_notifications(std::move(notifications)) {}

    [[nodiscard]] bool SupportsModel(const ModelError&) const override { return true; }
    Host::SceneObject* Create(const ModelError& error) override;

private:
    Host::Ref<HUDNotificationsController> m_notifications;
};

/// A popup with a title and a message.
class ScreenControllerErrorPopupView : public Orvane::GUIControl::UIViewController {
public:
    Host::Ref<Host::Text> Title, Message;

    void OnClose();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
};

namespace ErrorUtils {
void ShowErrorPopup(const std::string& title, const std::string& message);
}

/// Shows while the server has not got the latest changes. A tap sends them now.
class HUDSyncIndicator : public Host::Component, public Host::IPointerDownHandler, public Host::IPointerUpHandler {
public:
    void Start() override;
    void OnPointerDown(Host::PointerEventData&) override {}
    void OnPointerUp(Host::PointerEventData&) override;

private:
    void OnSyncChange();

    Host::Ref<Orvane::ServerSync::ICommandQueue> m_commandQueue;
};

/// Marks an object as being only for development: it removes it from a running scene.
class DevelopShipping : public Host::Component {
public:
    void Start() override { Host::Destroy(&Owner()); }
};

} // namespace M3Core
