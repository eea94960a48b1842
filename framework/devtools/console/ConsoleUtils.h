#pragma once

#include "support/Format.h"
#include "support/TypeName.h"

#include <exception>
#include <iostream>

/// What a command-line tool prints. All of it goes to the standard output, without colours.
namespace Orvane::Console::ConsoleUtils {

/// The highest level of debug line that is written.
inline int Verbose = 0;

inline void WriteOutput(std::string_view text) {
    std::cout << text << std::flush;
}

void WriteInfoLine(std::string_view format, const auto&... arguments) {
    WriteOutput(Support::Format(format, arguments...) + '\n');
}

void WriteErrorLine(std::string_view format, const auto&... arguments) {
    WriteInfoLine(format, arguments...);
}

void WriteSuccessLine(std::string_view format, const auto&... arguments) {
    WriteInfoLine(format, arguments...);
}

void WriteDebugLine(int level, std::string_view format, const auto&... arguments) {
    if (Verbose >= level) {
        WriteInfoLine(format, arguments...);
    }
}

void WriteDebugLine(std::string_view format, const auto&... arguments) {
    WriteDebugLine(1, format, arguments...);
}

inline void WriteException(const std::exception& exception, std::string_view message = {}) {
    if (!message.empty()) {
        WriteErrorLine("{0}", message);
    }
    WriteErrorLine("{0}: {1}", Support::TypeName(typeid(exception)), exception.what());
}

} // namespace Orvane::Console::ConsoleUtils
