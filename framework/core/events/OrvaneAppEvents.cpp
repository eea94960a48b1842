/*
 * Builds a scene object with the component that suits the platform, passes triggers on to it, and
 * destroys the component on disposal.
 */
#include "framework/core/events/OrvaneAppEvents.h"

#include "framework/core/events/PhoneAppEvents.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/SceneObject.h"

#include <utility>

namespace Orvane::AppEvents {
namespace {

BaseAppEvents& CreateComponent(Host::Transform* parent) {
    Host::SceneObject& object = Host::SceneObject::Create(Host::QualifiedName(typeid(OrvaneAppEvents)), parent);
    // Without a parent, the object would otherwise go with its scene when another one is loaded.
    if (parent == nullptr) {
        Host::KeepAcrossScenes(object);
    }
    switch (Host::GetPlatform().kind) {
    case Host::PlatformKind::Android: return object.AddComponent<AndroidAppEvents>();
    case Host::PlatformKind::IOS: return object.AddComponent<IosAppEvents>();
    default: return object.AddComponent<HostAppEvents>();
    }
}

} // namespace

OrvaneAppEvents::OrvaneAppEvents(Host::Transform* parent)
    : m_appEvents(CreateComponent(parent)), m_defaultCoroutine(m_appEvents.Get()) {}

void OrvaneAppEvents::Dispose() {
    // The reference is cleared before the destruction, so a trigger fired meanwhile is ignored and
    // a second `Dispose` finds nothing to destroy.
    if (BaseAppEvents* component = std::exchange(m_appEvents, nullptr).Get()) {
        Host::Destroy(component);
    }
}

void OrvaneAppEvents::Forward(void (IAppEvents::*trigger)()) {
    if (m_appEvents) {
        (*m_appEvents.*trigger)();
    }
}

} // namespace Orvane::AppEvents
