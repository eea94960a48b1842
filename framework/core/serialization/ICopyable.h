#pragma once

#include "support/Object.h"

#include <memory>

namespace Orvane::Pooling {
class ObjectPool;
}

namespace Orvane::IO {

/// A replicated value that can take over the state of another instance of its type.
class ICopyable : public virtual Support::Object {
public:
    virtual void Copy(const Support::Object& other) = 0;
};

/// A replicated value whose copies come from a pool, when it is given one.
class IPoolCloneable : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::shared_ptr<Support::Object> Clone(Pooling::ObjectPool* pool) const = 0;
};

} // namespace Orvane::IO
