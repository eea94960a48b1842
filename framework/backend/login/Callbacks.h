#pragma once

#include "host/Console.h"

// The login calls out in the middle of its steps. What a callback throws is logged, and the remaining steps still run.
namespace Orvane::Login {

/// The callback may be empty.
void Complete(const auto& callback, const auto&... results) {
    if (callback) {
        Host::LogExceptions("Login callback", [&] { callback(results...); });
    }
}

void RaiseSafely(const auto& event, auto&&... arguments) {
    Host::LogExceptions("Login listener", [&] { event.Raise(arguments...); });
}

} // namespace Orvane::Login
