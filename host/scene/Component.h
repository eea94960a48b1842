#pragma once

#include "host/assets/Stored.h"
#include "support/Coroutine.h"

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Host {

class Messages;
class SceneObject;
class Transform;

/// A part of a scene object. The scene owns it; everyone else holds a `Ref`, or for a service or view node that must
/// still answer after its destruction, `Support::Shared(component)`. It needs a default constructor.
class Component : public Stored {
public:
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> Create();

    /// These throw once the component is destroyed. Include SceneObject.h to use what they return.
    [[nodiscard]] SceneObject& Owner() const {
        if (m_owner == nullptr) {
            ThrowNotOnObject();
        }
        return *m_owner;
    }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] const std::string& Name() const;

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const { return m_live; }
    /// True from the call to `Destroy` on, of this component or of its object.
    [[nodiscard]] bool IsDoomed() const;

    /// Runs the first step at once, and later ones after each frame's updates. Every kind of `Support::Yield` is
    /// understood. The routine ends when the object is deactivated, and does not start on an inactive one.
    /// Returns it, to `Stop` it or to wait for it with `WaitFor`.
    Support::Coroutine StartCoroutine(Support::Coroutine routine);
    void StopAllCoroutines();

    /// Lists what buttons and animations may call by name. See Messages.h.
    virtual void DescribeMessages(Messages&) {}

    /// As soon as it has its object, in a template too, and before its fields are set.
    virtual void OnAttached() {}
    /// Once, when the object is first active, with the stored fields set: inside `Instantiate` or `AddComponent`.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first `Update`.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// Only for a component that has awoken. Its object and its siblings can still be used.
    virtual void OnDestroy() {}
    /// The object or one of its ancestors got another parent. Also called on an inactive object.
    virtual void OnParentChanged() {}
    /// A direct child was added, removed or moved among its siblings.
    virtual void OnChildrenChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class ObjectBuilder;
    friend class SceneObject;
    friend class World;

    enum Phase { kUpdate, kLateUpdate, kPhases };

    [[noreturn]] void ThrowNotOnObject() const;

    /// What is known of a component's class. Classes that do not override an update cost nothing per frame, and
    /// those that do not override a notice about the hierarchy, or about being enabled or disabled, are not told it.
    struct Kind {
        std::shared_ptr<Component> (*create)();
        std::array<bool, kPhases> runsIn;
        bool hearsParentChanged;
        bool hearsChildrenChanged;
        bool hearsEnable;
        bool hearsDisable;
    };

    const Kind* m_kind = nullptr;
    SceneObject* m_owner = nullptr;
    std::vector<Support::Coroutine> m_runningRoutines;
    std::array<int, kPhases> m_phaseIndex{-1, -1};
    bool m_enabled = true;
    bool m_awake = false;
    bool m_live = false;
    bool m_hasStarted = false;
    bool m_doomed = false;
    bool m_dying = false;
};

template <class T>
std::shared_ptr<T> Component::Create() {
    using Inherited = void (Component::*)();
    constexpr bool inheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), Inherited>; };
    constexpr bool inheritsLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), Inherited>; };
    constexpr bool inheritsParentChanged =
        requires { requires std::is_same_v<decltype(&T::OnParentChanged), Inherited>; };
    constexpr bool inheritsChildrenChanged =
        requires { requires std::is_same_v<decltype(&T::OnChildrenChanged), Inherited>; };
    constexpr bool inheritsEnable = requires { requires std::is_same_v<decltype(&T::OnEnable), Inherited>; };
    constexpr bool inheritsDisable = requires { requires std::is_same_v<decltype(&T::OnDisable), Inherited>; };
    static constexpr Kind kind{[]() -> std::shared_ptr<Component> { return Create<T>(); },
                               {!inheritsUpdate, !inheritsLateUpdate},
                               !inheritsParentChanged,
                               !inheritsChildrenChanged,
                               !inheritsEnable,
                               !inheritsDisable};
    auto component = std::make_shared<T>();
    static_cast<Component&>(*component).m_kind = &kind;
    return component;
}

/// What to yield in order to wait for a routine that is running already.
[[nodiscard]] Support::WaitUntil WaitFor(Support::Coroutine running);

} // namespace Host
