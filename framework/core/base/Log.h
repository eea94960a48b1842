#pragma once

#include "support/Object.h"

#include <exception>
#include <string_view>

/// The framework's log. Write to it with the `LOG_` macros below, and leave breadcrumbs with `Log::b`.
namespace Orvane::Base::Log {

enum class Level { Verbose, Debug, Info, Warning, Error, None };

class ILogger : public virtual Support::Object {
public:
    virtual void Log(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
    virtual void LogException(const std::exception& exception) = 0;
};

class IBreadcrumbLogger : public virtual Support::Object {
public:
    virtual void Leave(std::string_view breadcrumb) = 0;
};

/// The sinks are borrowed. Null, or the sink's destruction, brings the console back.
void SetLogger(ILogger* logger);
void SetBreadcrumbLogger(IBreadcrumbLogger* logger);

/// Leaves a breadcrumb, in every build.
void b(std::string_view breadcrumb);

namespace Detail {
void Write(Level level, std::string_view message);
void Write(Level level, std::string_view tag, std::string_view message);
void Write(Level level, const std::exception& exception);
} // namespace Detail

// A symbol keeps its own level and every less detailed one.
#if defined(VANTOR_LOG_VERBOSE)
constexpr Level kLowestKept = Level::Verbose;
#elif defined(VANTOR_LOG_DEBUG)
constexpr Level kLowestKept = Level::Debug;
#elif defined(VANTOR_LOG_INFO)
constexpr Level kLowestKept = Level::Info;
#elif defined(VANTOR_LOG_WARNING)
constexpr Level kLowestKept = Level::Warning;
#elif defined(VANTOR_LOG_ERROR)
constexpr Level kLowestKept = Level::Error;
#else
constexpr Level kLowestKept = Level::None;
#endif

} // namespace Orvane::Base::Log

#define ORVANE_LOG_AT(level, ...)                                                                                      \
    do {                                                                                                               \
        if constexpr (::Orvane::Base::Log::Level::level >= ::Orvane::Base::Log::kLowestKept) {                         \
            ::Orvane::Base::Log::Detail::Write(::Orvane::Base::Log::Level::level, __VA_ARGS__);                        \
        }                                                                                                              \
    } while (false)

// Each takes (message) or (tag, message). A level that the build does not keep costs nothing, not even its arguments.
#define LOG_V(...) ORVANE_LOG_AT(Verbose, __VA_ARGS__)
#define LOG_D(...) ORVANE_LOG_AT(Debug, __VA_ARGS__)
#define LOG_I(...) ORVANE_LOG_AT(Info, __VA_ARGS__)
#define LOG_W(...) ORVANE_LOG_AT(Warning, __VA_ARGS__)
#define LOG_E(...) ORVANE_LOG_AT(Error, __VA_ARGS__)
#define LOG_X(exception) ORVANE_LOG_AT(Error, exception)
