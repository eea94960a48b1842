/*
 * Declares the call that fills a runtime's type registry.
 */
#pragma once

namespace Host {

class TypeRegistry;

void RegisterTypes(TypeRegistry& types);

} // namespace Host
