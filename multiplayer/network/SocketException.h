#pragma once

#include "support/Exceptions.h"

#include <string>

namespace Orvane::Network {

/// A socket call that failed, with the system's error number.
struct SocketException : Support::IOException {
    SocketException(int code, const std::string& what) : IOException(what), Code(code) {}

    int Code;
};

} // namespace Orvane::Network
