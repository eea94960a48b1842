#pragma once

#include <memory>
#include <type_traits>

namespace Orvane::Base {

/// Owns a copy of a plain record at an address that stays the same, for handing to a C library.
template <class T>
    requires std::is_trivially_copyable_v<T>
class UnmanagedMarshaledObject {
public:
    explicit UnmanagedMarshaledObject(const T& record) : m_record(std::make_unique<T>(record)) {}

    /// Null once disposed.
    operator T*() const { return m_record.get(); }
    void Dispose() { m_record.reset(); }

private:
    std::unique_ptr<T> m_record;
};

} // namespace Orvane::Base
