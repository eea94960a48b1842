/*
 * Declares the single entry point that registers the social installer types.
 */
#pragma once

namespace Host {
class TypeRegistry;
}

namespace Orvane {

void RegisterSocialTypes(Host::TypeRegistry& types);

} // namespace Orvane
