#pragma once

#include "support/Event.h"
#include "support/Exceptions.h"

#include <exception>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Utils {

/// Several exceptions as one, whose message lists them with their nested causes.
class CompoundException : public Support::Exception {
public:
    explicit CompoundException(std::span<const std::exception_ptr> exceptions);

    [[nodiscard]] const std::vector<std::exception_ptr>& Exceptions() const { return m_exceptions; }

    /// The type's name and the message that a compound of these would have.
    [[nodiscard]] static std::string GetString(std::span<const std::exception_ptr> exceptions);

    /// Reports what a pass has caught: to `Triggered` if anyone listens, else to the console. Only when no game is
    /// running, that is without a `Host::Runtime`, are they thrown as one.
    static void Trigger(std::span<const std::exception_ptr> exceptions);
    [[nodiscard]] static Support::Event<const std::exception&>& Triggered();

private:
    std::vector<std::exception_ptr> m_exceptions;
};

} // namespace Orvane::Utils
