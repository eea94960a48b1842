/*
 * Makes the service classes known to the host's type registry, area by area. Types that belong
 * together share one `Add` call.
 */
#include "framework/services/Types.h"

#include "framework/services/BackendServicesInstaller.h"
#include "framework/services/ads/AdsInstaller.h"
#include "framework/services/alerts/AlertInstaller.h"
#include "framework/services/alerts/HostAlertView.h"
#include "framework/services/crosspromotion/CrossPromotionManager.h"
#include "framework/services/crosspromotion/CrossPromotionViews.h"
#include "framework/services/helpshift/HelpshiftInstaller.h"
#include "framework/services/marketing/MarketingInstaller.h"
#include "framework/services/purchases/PurchaseInstaller.h"
#include "framework/services/rating/RatingInstaller.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterServiceTypes(Host::TypeRegistry& types) {
    // Stands for the whole bundle: the installers inside it are created in its code by
    // `std::make_shared`, and only their settings are described as data. That is why they are not
    // listed here.
    types.Add<Service::BackendServicesInstaller>();
    types.Add<Alert::AlertInstaller, Alert::HostAlertViewController, Alert::HostAlertViewButton>();
    types.Add<Purchase::PurchaseInstaller>();
    types.Add<Rating::RatingInstaller>();
    types.Add<Ads::AdsInstaller>();
    types.Add<Marketing::MarketingInstaller, Marketing::AppsFlyerInstaller>();
    types.Add<Helpshift::HelpshiftInstaller>();
    // Only the configuration and the view controllers; the cross-promotion installer comes with
    // the backend bundle above.
    types.Add<CrossPromotion::CrossPromotionIconConfiguration, CrossPromotion::BaseCrossPromoButtonController,
              CrossPromotion::BaseCrossPromoCellController>();
}

} // namespace Orvane
