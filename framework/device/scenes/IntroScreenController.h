#pragma once

#include "host/scene/Component.h"

namespace Orvane::IntroAnimation {

/// Lets an intro play, loads the next scene beside it, and then removes its own object.
class IntroScreenController : public Host::Component {
public:
    std::string NextSceneToLoadName;
    float DelaySecsBeforeLoading = 0.3f;
    float DelaySecsDeleteAfterLoading = 1;
    /// Without one the intro is skipped.
    Host::Ref<Host::SceneObject> IntroAnimation;
    /// The name of a sound, or empty.
    std::string IntroSound;

    void Describe(Host::Fields& fields) override;
    void LoadNextScene();
    void DeleteSceneElements();

protected:
    void Start() override;

private:
    Support::Coroutine LoadAfterDelay();
    Support::Coroutine LoadAndLeave();
};

/// Says which scene follows the intro.
class IntroScreenData : public Host::Asset {
public:
    static constexpr const char* FolderName = "IntroScreen/";
    static constexpr const char* FileName = "IntroScreen";

    /// The one in the content, or else an empty one.
    [[nodiscard]] static std::shared_ptr<IntroScreenData> Instance();

    std::string NextScene;

    void Describe(Host::Fields& fields) override;
};

} // namespace Orvane::IntroAnimation
