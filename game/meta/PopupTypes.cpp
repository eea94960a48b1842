/*
 * Lists the component types behind the settings button, the inbox and the in-game notifications,
 * one call for each area, and keeps no state of its own.
 */
#include "game/Types.h"
#include "game/meta/inbox/NewsViews.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/meta/settings/SettingsController.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

void RegisterMetaPopupTypes(Host::TypeRegistry& types) {
    types.Add<SettingsController, UI::HUDSettingsButton>();
    // ScrollViewNewsCellItem is not listed, because ScrollViewNews makes its cell holders itself
    // with make_unique.
    types.Add<NewsPopup, ScrollViewNews, UI::ScrollViewNewsButton, UI::HUDNewsButton>();
    types.Add<NotificationInGame, NotificationInGameController, HUDNotification, HUDNotificationsController>();
}

} // namespace M3Core
