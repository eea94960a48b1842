/*
 * Binds one host component as both scheduler and routine runner, and listens for the three kinds
 * of updateable so that each one reported is added to that scheduler.
 */
#include "framework/core/scheduling/BaseInstaller.h"

#include "framework/core/dependency/HostComponentBinding.h"
#include "framework/core/scheduling/HostUpdateRunner.h"

namespace Orvane::Base {

using namespace Dependency;
using namespace Utils;

namespace {

template <class Updateable>
void Schedule(IResolutionContainer& container, const std::shared_ptr<Updateable>& updateable) {
    // The scheduler gets a bare pointer and does not own it, so being scheduled does not keep a
    // service alive.
    if (const auto scheduler = container.Resolve<IUpdateScheduler>()) {
        scheduler->Add(updateable.get());
    }
}

} // namespace

void BaseInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.BindHostComponent<HostUpdateRunner>();
    container.Bind<ICoroutineRunner>().ToLookup<HostUpdateRunner>();
    container.Bind<IUpdateScheduler>().ToLookup<HostUpdateRunner>();

    container.Listen<IUpdateable>().Then(Schedule<IUpdateable>);
    container.Listen<IDeltaUpdateable>().Then(Schedule<IDeltaUpdateable>);
    container.Listen<IIntDeltaUpdateable>().Then(Schedule<IIntDeltaUpdateable>);
}

void BaseInstaller::Initialize(IResolutionContainer& container) {
    // The result is dropped: resolving is done for its effect, so that the scheduler is asked for
    // even if no service needs it.
    container.Resolve<IUpdateScheduler>();
}

} // namespace Orvane::Base
