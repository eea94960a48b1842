#pragma once

#include "framework/core/collections/TypeCache.h"
#include "framework/core/pooling/ObjectPool.h"

#include <memory>

namespace Orvane::Multiplayer {

/// The pool and type cache that one controller's scenes, objects, serializers and parsers share.
class NetworkSceneContext : public virtual Support::Object {
public:
    NetworkSceneContext() { Clear(); }

    [[nodiscard]] Pooling::ObjectPool& Pool() { return *m_pool; }
    [[nodiscard]] Utils::TypeCache& TypeCache() { return *m_typeCache; }

    /// Starts over with an empty pool and cache; nothing goes back to the old pool.
    void Clear() {
        m_pool = std::make_shared<Pooling::ObjectPool>();
        m_typeCache = std::make_shared<Utils::TypeCache>();
    }

private:
    std::shared_ptr<Pooling::ObjectPool> m_pool;
    std::shared_ptr<Utils::TypeCache> m_typeCache;
};

} // namespace Orvane::Multiplayer
