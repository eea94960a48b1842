#pragma once

#include <SDL.h>

#include <memory>

namespace Host::Sdl {

template <auto Free>
struct Freer {
    void operator()(auto* resource) const { Free(resource); }
};

/// Owns one of SDL's resources.
template <class T, auto Free>
using Handle = std::unique_ptr<T, Freer<Free>>;

using SurfaceHandle = Handle<SDL_Surface, SDL_FreeSurface>;

} // namespace Host::Sdl
