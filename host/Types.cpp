/*
 * Registers the host's built-in types in the registry passed in, the UI and animation ones through
 * their own functions; the `Runtime` constructor calls it last, before any frame can run.
 */
#include "host/Types.h"

#include "host/animation/Types.h"
#include "host/assets/TypeRegistry.h"
#include "host/audio/Audio.h"
#include "host/render/Camera.h"
#include "host/render/ParticleSystem.h"
#include "host/render/Shapes.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/Text.h"
#include "host/ui/Types.h"

namespace Host {

void RegisterTypes(TypeRegistry& types) {
    types.Add<Sprite, SoundGroup>();
    types.Add<Camera, RectMask, SpriteRenderer, TextRenderer, MeshRenderer, PolygonRenderer, TileMap, TrailRenderer,
              ParticleSystem>();
    RegisterUITypes(types);
    RegisterAnimationTypes(types);
}

} // namespace Host
