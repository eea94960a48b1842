#include "framework/core/events/AppEventsInstaller.h"

#include "framework/core/events/OrvaneAppEvents.h"
#include "framework/core/scripting/ScriptBridges.h"
#include "host/scene/Transform.h"

namespace Orvane::AppEvents {
namespace {

std::shared_ptr<OrvaneAppEvents> CreateAppEvents(Dependency::IResolutionContainer& container) {
    return std::make_shared<OrvaneAppEvents>(container.Resolve<Host::Transform>().get());
}

} // namespace

void AppEventsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IAppEvents>().ToMethod(CreateAppEvents).As<Support::IDisposable>();
    container.Bind<ScriptEvents::AppEventsBridge>()
        .ToSingle<ScriptEvents::AppEventsBridge, IAppEvents>()
        .As<ScriptEvents::IScriptEventsBridge>();
}

} // namespace Orvane::AppEvents
