#pragma once

#include "support/Coroutine.h"

namespace Orvane::Utils {

/// Runs routines across frames. An empty routine is ignored.
class ICoroutineRunner : public virtual Support::Object {
public:
    /// Returns the routine, as the handle to stop it by.
    virtual Support::Coroutine StartCoroutine(Support::Coroutine routine) = 0;
    virtual void StopCoroutine(const Support::Coroutine& routine) = 0;
};

} // namespace Orvane::Utils
