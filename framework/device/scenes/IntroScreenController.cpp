/*
 * Runs the intro as a chain of two coroutines. Start plays the sound and waits out the first
 * delay, the next scene then loads beside the intro, and after a second delay the intro's own
 * object is destroyed. IntroScreenData is separate: an asset that is looked up by path and made on
 * demand.
 */
#include "framework/device/scenes/IntroScreenController.h"

#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/audio/Audio.h"
#include "host/scene/World.h"

namespace Orvane::IntroAnimation {

void IntroScreenController::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("nextSceneToLoadName", NextSceneToLoadName);
    fields("delaySecsBeforeLoading", DelaySecsBeforeLoading);
    fields("delaySecsDeleteAfterLoading", DelaySecsDeleteAfterLoading);
    fields("introAnimation", IntroAnimation);
    fields("introSound", IntroSound);
}

void IntroScreenController::Start() {
    if (!IntroAnimation) {
        LoadNextScene();
        return;
    }
    Host::GetAudio().PlaySound(IntroSound);
    StartCoroutine(LoadAfterDelay());
}

Support::Coroutine IntroScreenController::LoadAfterDelay() {
    // Zero or a negative delay goes on to the load at once.
    if (DelaySecsBeforeLoading > 0) {
        co_yield Support::WaitForSeconds{DelaySecsBeforeLoading};
    }
    LoadNextScene();
}

void IntroScreenController::LoadNextScene() {
    StartCoroutine(LoadAndLeave());
}

Support::Coroutine IntroScreenController::LoadAndLeave() {
    // Additive keeps the intro's scene open during the load, so this object is still there to wait
    // and then remove itself.
    co_yield Host::WaitFor(Host::GetWorld().LoadSceneAsync(NextSceneToLoadName, Host::LoadSceneMode::Additive));
    if (DelaySecsDeleteAfterLoading > 0) {
        co_yield Support::WaitForSeconds{DelaySecsDeleteAfterLoading};
    }
    DeleteSceneElements();
}

void IntroScreenController::DeleteSceneElements() {
    Host::Destroy(&Owner());
}

std::shared_ptr<IntroScreenData> IntroScreenData::Instance() {
    const std::string path = std::string(FolderName) + FileName;
    auto data = Host::GetResources().Load<IntroScreenData>(path);
    if (!data) {
        data = std::make_shared<IntroScreenData>();
        // Added under the same path, so that later calls find this object instead of making
        // another.
        Host::GetResources().Add(path, data);
    }
    return data;
}

void IntroScreenData::Describe(Host::Fields& fields) {
    fields("nextScene", NextScene);
}

} // namespace Orvane::IntroAnimation
