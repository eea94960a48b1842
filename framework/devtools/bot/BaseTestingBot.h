#pragma once

#include "framework/devtools/bot/TestableActionStandaloneInputModule.h"

namespace Orvane::TestingBot {

/// Finds what can be clicked, and clicks it as a player would. A derived bot decides what, in its two hooks.
class BaseTestingBot : public Host::Component {
public:
    Support::Event<TestableActionStandaloneInputModule&> InputModuleChanged;

    /// That of the current event system, or null.
    [[nodiscard]] static TestableActionStandaloneInputModule* FindInputModule();
    /// In the world: the middle of a rectangle, else the object's position.
    [[nodiscard]] static Host::Vector3 GetUISceneObjectPosition(const Host::SceneObject& object);
    /// Nothing for an object that is on no canvas.
    [[nodiscard]] static std::optional<Host::Vector2> GetScreenPoint(const Host::SceneObject& object);

    /// An object on the UI's layers, once for each of its components that takes clicks.
    [[nodiscard]] std::vector<Host::SceneObject*> GetUIClickableElements() const;
    void ClickOnUISceneObject(const Host::SceneObject& object);

    void Awake() final;
    void Update() final;

protected:
    virtual void OnAwake() {}
    /// In each frame in which there is an input module.
    virtual void OnUpdate() {}

    Host::Ref<TestableActionStandaloneInputModule> m_inputModule;

private:
    void RefreshInputModule();

    std::uint32_t m_guiMask = 0;
};

} // namespace Orvane::TestingBot
