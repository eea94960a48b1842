/*
 * Runs the life cycle of a component that exists once per type. The derived template supplies a
 * registration, shared by the objects of that type, which holds the instance and the life-cycle
 * flags. `Awake` claims it or turns a duplicate away, and the later steps act only for the
 * registered instance.
 */
#include "framework/core/utils/SceneBehaviourSingleton.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "support/Text.h"

namespace Orvane::Utils {

void SceneBehaviourSingletonBase::Describe(Host::Fields& fields) {
    fields("printTrace", PrintTrace);
}

void SceneBehaviourSingletonBase::Awake() {
    Registration& registration = GetRegistration();
    // The instance can already be this object, because `Instance()` may register one that it found
    // in the scenes.
    if (registration.instance && registration.instance != this) {
        PrintWarn(
            "Found a duplicated instance of a Singleton with type {0} in the SceneObject {1} that will be ignored",
            TypeName(), Name());
        NotifyInstanceRepeated();
        return;
    }
    registration.instance = this;
    Host::KeepAcrossScenes(Owner());
    // The flag belongs to the type, so the hook does not run again for a later instance. It is set
    // after the hook, so `IsAwakened()` is still false inside `SingletonAwakened`.
    if (!registration.isAwakened) {
        PrintLog("Awake() Singleton with type {0} in the SceneObject {1}", TypeName(), Name());
        SingletonAwakened();
        registration.isAwakened = true;
    }
}

void SceneBehaviourSingletonBase::Start() {
    if (Registration& registration = GetRegistration(); registration.instance == this && !registration.isStarted) {
        PrintLog("Start() Singleton with type {0} in the SceneObject {1}", TypeName(), Name());
        SingletonStarted();
        registration.isStarted = true;
    }
}

void SceneBehaviourSingletonBase::OnDestroy() {
    if (Registration& registration = GetRegistration(); registration.instance == this) {
        // Set before the hook, so `Instance()` already returns null inside `SingletonDestroyed`.
        registration.isDestroyed = true;
        PrintLog("Destroy() Singleton with type {0} in the SceneObject {1}", TypeName(), Name());
        SingletonDestroyed();
    }
}

void SceneBehaviourSingletonBase::NotifyInstanceRepeated() {
    Host::Destroy(this);
}

Host::SceneObject& SceneBehaviourSingletonBase::CreateSingletonObject(const std::type_info& type) {
    return Host::SceneObject::Create("__" + Host::ShortName(type) + " (Singleton)");
}

void SceneBehaviourSingletonBase::Print(Severity severity, const std::string& message) const {
    // Errors are written even when tracing is off.
    if (!PrintTrace && severity != Severity::Error) {
        return;
    }
    const std::string line = Support::Format("<b>[{0}][{1}] {2} </b>", Host::GetClock().FrameCount(),
                                             Support::ToUpper(Host::ShortName(typeid(*this))), message);
    switch (severity) {
    case Severity::Info: Host::LogInfo(line); break;
    case Severity::Warning: Host::LogWarning(line); break;
    case Severity::Error: Host::LogError(line); break;
    }
}

} // namespace Orvane::Utils
