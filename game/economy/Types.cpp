/*
 * Adds the economy's configs, resource bars, particle effects and views to the host's type
 * registry in a single call.
 */
#include "game/Types.h"

#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/views/NotEnoughLivesPopup.h"
#include "game/economy/views/ResourceBars.h"
#include "game/economy/views/ResourceParticles.h"
#include "game/economy/views/ResourceViews.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

// IResourceView and IParticlesReceiver are not in these lists; both are abstract, so no object of
// either can be created by itself.
void RegisterEconomyTypes(Host::TypeRegistry& types) {
    types.Add<BoostersListConfig, Coins::CoinsConfig, ExtraMoveListConfig, Lives::LivesConfig>();
    types.Add<ResourceBarComponent, ResourceTopBarComponent, ResourcesBar>();
    types.Add<ResourceParticleAnimation, ResourceChangeParticleView, MoveParticlesTowardsTarget, ParticleStreamView>();
    types.Add<PlayerResourceView, LivesPlayerView, HUDPlayerResources, ResourceLabelComponent, NotEnoughLivesPopup>();
}

} // namespace M3Core
