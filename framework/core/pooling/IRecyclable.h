#pragma once

#include "support/Object.h"

namespace Orvane::Pooling {

/// A pooled object, or a component of one, that is told when it is handed out and when it is taken back.
class IRecyclable : public virtual Support::Object {
public:
    virtual void OnSpawn() = 0;
    virtual void OnRecycle() = 0;
};

} // namespace Orvane::Pooling
