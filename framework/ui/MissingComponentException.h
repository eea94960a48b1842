#pragma once

#include "support/Exceptions.h"

namespace Orvane::GUIControl {

/// An object or a template lacks a component that the UI needs on it.
struct MissingComponentException : Support::Exception {
    using Exception::Exception;
};

} // namespace Orvane::GUIControl
