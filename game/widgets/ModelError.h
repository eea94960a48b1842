#pragma once

#include "support/Exceptions.h"

#include <memory>
#include <string>

namespace M3Core {

/// Something wrong with the game's data, in words that a developer can act on.
class ModelError {
public:
    explicit ModelError(std::string text = {}) : m_text(std::move(text)) {}
    virtual ~ModelError() = default;

    [[nodiscard]] virtual std::string ToString() const { return m_text; }

private:
    std::string m_text;
};

/// Carries a `ModelError` up the stack; its message is the error's text.
class ModelException : public Support::Exception {
public:
    explicit ModelException(std::shared_ptr<const ModelError> error)
        : Support::Exception(error ? error->ToString() : std::string()), Error(std::move(error)) {}

    std::shared_ptr<const ModelError> Error;
};

} // namespace M3Core
