/*
 * Puts errors and the state of the server sync before the player. The title-and-message popup goes
 * onto the UI stack, model errors become debug toasts, and an indicator follows the command
 * queue's SyncChange event. ShowErrorPopup fills and pushes the popup, and its OnClose pops the
 * stack again.
 */
#include "game/core/loading/ErrorViews.h"

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/core/dependency/Services.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/widgets/ModelError.h"
#include "host/assets/Fields.h"
#include "host/scene/Messages.h"
#include "host/scene/World.h"

namespace M3Core {

using Orvane::Dependency::Services;
using Orvane::GUIControl::UIStackController;

// The popup stack is given as a look-up that runs when the framework calls it, so no
// PopupsController has to be in the world yet when the handler is built.
GameErrorHandler::GameErrorHandler(std::shared_ptr<Orvane::Alert::IAlertView> alert,
                                   std::shared_ptr<Orvane::Locale::Localization> locale,
                                   std::shared_ptr<Orvane::AppEvents::IAppEvents> appEvents,
                                   std::shared_ptr<Orvane::Restart::IRestarter> restarter,
                                   std::shared_ptr<Orvane::Helpshift::IHelpshift> helpshift, bool debug)
    : Orvane::GameLoading::GameErrorHandler(
          std::move(alert), std::move(locale), std::move(appEvents),
          [] { return Host::GetWorld().FindFirst<PopupsController>(); }, std::move(restarter), std::move(helpshift)) {
    SetDebug(debug);
}

// The result is null in every case, so a caller must not count on a view.
Host::SceneObject* DefaultErrorViewFactory::Create(const ModelError& error) {
    if (m_notifications) {
        m_notifications->ShowNotification("[DEBUG] " + error.ToString());
    }
    return nullptr;
}

void ScreenControllerErrorPopupView::OnClose() {
    Services::Resolve<UIStackController>()->PopImmediate();
}

void ScreenControllerErrorPopupView::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("title", Title);
    fields("message", Message);
}

void ScreenControllerErrorPopupView::DescribeMessages(Host::Messages& messages) {
    UIViewController::DescribeMessages(messages);
    messages("OnClose", this, &ScreenControllerErrorPopupView::OnClose);
}

void ErrorUtils::ShowErrorPopup(const std::string& title, const std::string& message) {
    auto& view = InstantiateTemplate("GUI_ErrorPopup").RequireComponent<ScreenControllerErrorPopupView>();
    // The texts are set before the push, so that the popup does not come up with the template's
    // own.
    view.Title->SetText(title);
    view.Message->SetText(message);
    Services::Resolve<UIStackController>()->PushImmediate(view);
}

void HUDSyncIndicator::Start() {
    m_commandQueue = Services::Resolve<Orvane::ServerSync::ICommandQueue>().get();
    m_commandQueue->SyncChange.Add(this, &HUDSyncIndicator::OnSyncChange);
    // Starts hidden. The subscription above is what shows it again, so it has to stand while the
    // object is inactive.
    Owner().SetActive(false);
}

void HUDSyncIndicator::OnPointerUp(Host::PointerEventData&) {
    m_commandQueue->Send();
}

void HUDSyncIndicator::OnSyncChange() {
    Owner().SetActive(!m_commandQueue->Synced());
}

} // namespace M3Core
