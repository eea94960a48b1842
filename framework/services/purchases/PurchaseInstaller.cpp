/*
 * Chooses the platform store and wires the game's purchase store into the container in two steps:
 * CreateStore builds it with the app events, then SetupStore fills in the services it uses later.
 * The result is bound under its game-facing interface and as a disposable.
 */
#include "framework/services/purchases/PurchaseInstaller.h"

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/dependency/Binding.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/http/IHttpClient.h"
#include "framework/services/purchases/AndroidPurchaseStore.h"
#include "framework/services/purchases/MockStores.h"
#include "framework/services/purchases/OrvanePurchaseStore.h"
#include "host/platform/Platform.h"

namespace Orvane::Purchase {
namespace {

using Dependency::IResolutionContainer;

std::shared_ptr<IPurchaseStore> CreatePlatformStore() {
    if (Host::GetPlatform().kind == Host::PlatformKind::Android) {
        return std::make_shared<AndroidPurchaseStore>();
    }
    return std::make_shared<MockPurchaseStore>();
}

std::shared_ptr<OrvanePurchaseStore> CreateStore(IResolutionContainer& container) {
    // The app events are dereferenced at once, so they must be bound; the constructor subscribes
    // to them.
    return std::make_shared<OrvanePurchaseStore>(CreatePlatformStore(), *container.Resolve<AppEvents::IAppEvents>());
}

void SetupStore(IResolutionContainer& container, OrvanePurchaseStore& store) {
    store.HttpClient = container.Resolve<Network::IHttpClient>();
    store.CommandQueue = container.Resolve<ServerSync::ICommandQueue>();
    store.PlatformStore().LoginData = container.Resolve<Login::ILoginData>();
    // Tracking is optional: without a tracker, TrackEvent stays empty and the store skips its
    // events.
    if (const auto tracker = container.Resolve<ServerEvents::IEventTracker>()) {
        // The captured pointer keeps the tracker alive as long as the store holds the function.
        store.TrackEvent = [tracker](const std::string& name, const Attributes::AttrDic& data) {
            tracker->TrackSystemEvent(name, data);
        };
    }
}

} // namespace

void PurchaseInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IGamePurchaseStore>().ToMethod(&CreateStore, &SetupStore).As<Support::IDisposable>();
}

} // namespace Orvane::Purchase
