/*
 * Hooks into the container's making of a cross-promotion manager and fills in what its constructor
 * does not take: the two tracking functions and the app events. Without a tracker the functions
 * are left as they are, and the manager skips its reports.
 */
#include "framework/services/crosspromotion/CrossPromotionInstaller.h"

#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/dependency/Listeners.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/services/crosspromotion/CrossPromotionManager.h"

namespace Orvane::CrossPromotion {

void CrossPromotionInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Listen<CrossPromotionManager>().Then(
        [](Dependency::IResolutionContainer& resolver, CrossPromotionManager& manager) {
            if (const auto tracker = resolver.Resolve<ServerEvents::IEventTracker>()) {
                // The manager's functions hold the tracker weakly, so they do not prolong its
                // life. Once it is gone a call does nothing and `done` is not called, which leaves
                // an urgent click to its time-out.
                const std::weak_ptr<ServerEvents::IEventTracker> weak = tracker;
                manager.TrackSystemEvent = [weak](const std::string& name, const Attributes::AttrDic& data,
                                                  const Base::ErrorDelegate& done) {
                    if (const auto events = weak.lock()) {
                        events->TrackSystemEvent(name, data, done);
                    }
                };
                manager.TrackUrgentSystemEvent = [weak](const std::string& name, const Attributes::AttrDic& data,
                                                        const Base::ErrorDelegate& done) {
                    if (const auto events = weak.lock()) {
                        events->TrackUrgentSystemEvent(name, data, done);
                    }
                };
            }
            manager.SetAppEvents(resolver.Resolve<AppEvents::IAppEvents>());
        });
}

} // namespace Orvane::CrossPromotion
