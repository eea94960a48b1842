/*
 * Turns a list of caught exceptions into one numbered, indented text, and reports such a list one
 * by one or as a single throw. An exception pointer can only be looked into by rethrowing it, so
 * both the message and the reporting go through Inspect.
 */
#include "framework/core/utils/CompoundException.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "support/TypeName.h"

#include <fmt/format.h>

namespace Orvane::Utils {
namespace {

struct Listeners {
    Support::Event<const std::exception&> triggered;
};

// The pointer must not be null. The reference is valid only during the callback, and anything not
// derived from std::exception arrives as a placeholder. What the callback throws leaves this
// function, since it runs inside the handlers.
void Inspect(const std::exception_ptr& pointer, const std::function<void(const std::exception&)>& inspect) {
    try {
        std::rethrow_exception(pointer);
    } catch (const std::exception& exception) {
        inspect(exception);
    } catch (...) {
        inspect(Support::Exception("Unknown exception."));
    }
}

/// An exception with a cause is of a wrapper class, whose argument is the class that was thrown.
std::string NameOf(const std::exception& exception) {
    // A name like "A.B<C.D>" loses its closing brackets and is then cut after the last dot or
    // bracket, leaving "D". Without a separator the whole name stays.
    std::string name = Support::FullTypeName(typeid(exception));
    name.erase(name.find_last_not_of('>') + 1);
    return name.substr(name.find_last_of(".<") + 1);
}

void Describe(const std::exception_ptr& pointer, int level, std::string& text) {
    Inspect(pointer, [&](const std::exception& exception) {
        text += fmt::format("{:{}}{}: {}\n", "", level * 4, NameOf(exception), exception.what());
        const auto* nested = dynamic_cast<const std::nested_exception*>(&exception);
        // A nested_exception made outside a handler holds a null pointer, which must not be
        // rethrown. A cause is indented by four more blanks than its wrapper.
        if (nested != nullptr && nested->nested_ptr()) {
            Describe(nested->nested_ptr(), level + 1, text);
        }
    });
}

std::string MessageOf(std::span<const std::exception_ptr> exceptions) {
    std::string text = "Multiple Exceptions thrown:\n";
    int number = 0;
    for (const std::exception_ptr& exception : exceptions) {
        text += std::to_string(++number) + ". ";
        Describe(exception, 0, text);
    }
    return text;
}

} // namespace

CompoundException::CompoundException(std::span<const std::exception_ptr> exceptions)
    : Exception(MessageOf(exceptions)), m_exceptions(exceptions.begin(), exceptions.end()) {}

std::string CompoundException::GetString(std::span<const std::exception_ptr> exceptions) {
    return Support::FullTypeName(typeid(CompoundException)) + ": " + MessageOf(exceptions);
}

void CompoundException::Trigger(std::span<const std::exception_ptr> exceptions) {
    // This comes before the loop, so without a runtime nothing is reported singly, and the
    // per-runtime listeners are not asked for. An empty list does nothing in either case.
    if (!exceptions.empty() && !Host::HasRuntime()) {
        throw CompoundException(exceptions);
    }
    for (const std::exception_ptr& pointer : exceptions) {
        Inspect(pointer, [](const std::exception& exception) {
            if (Triggered().HasHandlers()) {
                Triggered().Raise(exception);
            } else {
                Host::LogException(exception);
            }
        });
    }
}

Support::Event<const std::exception&>& CompoundException::Triggered() {
    return Host::PerRuntime<Listeners>().triggered;
}

} // namespace Orvane::Utils
