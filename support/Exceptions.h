#pragma once

#include <stdexcept>

namespace Support {

/// The base of everything that the project throws. Misuse throws; expected failures travel as values.
struct Exception : std::runtime_error {
    using runtime_error::runtime_error;
};

struct ArgumentException : Exception {
    using Exception::Exception;
};

struct ArgumentNullException : ArgumentException {
    using ArgumentException::ArgumentException;
};

struct ArgumentOutOfRangeException : ArgumentException {
    using ArgumentException::ArgumentException;
};

struct InvalidOperationException : Exception {
    using Exception::Exception;
};

struct NotSupportedException : Exception {
    using Exception::Exception;
};

struct NullReferenceException : Exception {
    using Exception::Exception;
};

struct InvalidCastException : Exception {
    using Exception::Exception;
};

struct KeyNotFoundException : Exception {
    using Exception::Exception;
};

struct FormatException : Exception {
    using Exception::Exception;
};

struct OverflowException : Exception {
    using Exception::Exception;
};

struct DivideByZeroException : Exception {
    using Exception::Exception;
};

/// A file, a folder or a stream that cannot be used. When the system refused, `Error` is its error number, so that a
/// caller can tell why without reading the message.
struct IOException : Exception {
    explicit IOException(const std::string& message, int error = 0) : Exception(message), m_error(error) {}

    /// The system's error number, or 0 when the failure is not the system's.
    [[nodiscard]] int Error() const { return m_error; }

private:
    int m_error;
};

struct EndOfStreamException : IOException {
    using IOException::IOException;
};

/// The same failure as one that has been told of already, such as each save after the first on a full disk: it still
/// tells its caller that the work failed, but the log leaves it out, so that it is told once until the work succeeds.
struct RepeatedIOException : IOException {
    using IOException::IOException;
};

} // namespace Support
