/*
 * Registers the store's config, popup, cells and list, and the purchase popup, with the host's
 * type registry.
 */
#include "game/Types.h"

#include "game/level/popups/BoosterPopups.h"
#include "game/store/StorePopup.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

void RegisterStoreTypes(Host::TypeRegistry& types) {
    types.Add<StoreListConfig, StorePopup, StoreItemCell, StoreItemBundleCell, StoreScrollView, StoreScrollViewCell>();
    types.Add<PopupStorePurchase>();
}

} // namespace M3Core
