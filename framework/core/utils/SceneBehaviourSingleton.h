#pragma once

#include "host/PerRuntime.h"
#include "host/scene/World.h"
#include "support/Format.h"

#include <string>
#include <typeinfo>

namespace Orvane::Utils {

/// The part of a `SceneBehaviourSingleton` that does not depend on its class.
class SceneBehaviourSingletonBase : public Host::Component {
public:
    /// Whether the life-cycle messages are written.
    bool PrintTrace = false;

    void Describe(Host::Fields& fields) override;
    void Awake() final;
    void Start() final;
    void OnDestroy() final;

protected:
    struct Registration {
        Host::Ref<SceneBehaviourSingletonBase> instance;
        bool isAwakened = false;
        bool isStarted = false;
        bool isDestroyed = false;
    };

    virtual void SingletonAwakened() {}
    virtual void SingletonStarted() {}
    virtual void SingletonDestroyed() {}
    /// Called on a second instance, which it destroys.
    virtual void NotifyInstanceRepeated();

    void PrintLog(std::string_view pattern, const auto&... args) const {
        Print(Severity::Info, Support::Format(pattern, args...));
    }
    void PrintWarn(std::string_view pattern, const auto&... args) const {
        Print(Severity::Warning, Support::Format(pattern, args...));
    }
    void PrintError(std::string_view pattern, const auto&... args) const {
        Print(Severity::Error, Support::Format(pattern, args...));
    }

    static Host::SceneObject& CreateSingletonObject(const std::type_info& type);

private:
    enum class Severity { Info, Warning, Error };

    [[nodiscard]] virtual Registration& GetRegistration() const = 0;
    void Print(Severity severity, const std::string& message) const;
};

/// The base of a component `T` that exists once and survives scene loads.
template <class T>
class SceneBehaviourSingleton : public SceneBehaviourSingletonBase {
public:
    /// Found in the scenes or created on first use. Null once it has been destroyed, so that nothing brings it back
    /// while the program shuts down.
    [[nodiscard]] static T* Instance() {
        Registration& registration = Host::PerRuntime<OwnRegistration>();
        if (registration.isDestroyed) {
            return nullptr;
        }
        if (!registration.instance) {
            T* found = Host::GetWorld().FindFirst<T>();
            registration.instance = found != nullptr ? found : &CreateSingletonObject(typeid(T)).AddComponent<T>();
        }
        return static_cast<T*>(registration.instance.Get());
    }

    [[nodiscard]] static bool IsAwakened() { return Host::PerRuntime<OwnRegistration>().isAwakened; }
    [[nodiscard]] static bool IsStarted() { return Host::PerRuntime<OwnRegistration>().isStarted; }
    [[nodiscard]] static bool IsDestroyed() { return Host::PerRuntime<OwnRegistration>().isDestroyed; }

private:
    struct OwnRegistration : Registration {};

    Registration& GetRegistration() const final { return Host::PerRuntime<OwnRegistration>(); }
};

} // namespace Orvane::Utils
