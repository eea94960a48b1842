/*
 * Carries out restart, quit and kill on top of the virtual triggers, so that the component and its
 * wrapper share one implementation.
 */
#include "framework/core/events/IAppEvents.h"

#include "framework/core/base/AndroidContext.h"
#include "framework/core/scheduling/HostCoroutineRunnerExtensions.h"
#include "host/platform/Platform.h"

namespace Orvane::AppEvents {

void IAppEvents::RestartGame(int sceneIndex) {
    RestartGame(Utils::SceneName(sceneIndex));
}

void IAppEvents::RestartGame(const std::string& sceneName) {
    // The queue runs before the load is requested, so its subscribers can still work with the
    // current scenes.
    TriggerGameWillRestart();
    Host::GetWorld().LoadScene(sceneName);
}

bool IAppEvents::QuitGame() {
    if (Host::GetPlatform().kind == Host::PlatformKind::Android) {
        return Base::AndroidContext::CurrentActivity()->Call("moveTaskToBack", {true}).AsBool();
    }
    Host::GetPlatform().quitRequested = true;
    return true;
}

void IAppEvents::KillGame() {
    // Must precede the trigger, because `BaseAppEvents` copies this flag there. Set later, it
    // would let `OnApplicationQuit` raise the event a second time.
    Host::GetPlatform().quitRequested = true;
    TriggerApplicationQuit();
    if (Host::GetPlatform().kind == Host::PlatformKind::Android) {
        try {
            Base::AndroidContext::CurrentActivity()->Call("finishAndRemoveTask");
        } catch (const Support::Exception&) {
            // Old systems lack the call, and the program ends anyway.
        }
    }
}

} // namespace Orvane::AppEvents
