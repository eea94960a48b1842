#pragma once

#include <cstddef>
#include <cstdint>

namespace Rigid {

/// Two objects as a hash key that does not care which of them comes first.
template <class T>
struct UnorderedPair {
    T* first;
    T* second;

    [[nodiscard]] bool Contains(const T& object) const { return first == &object || second == &object; }

    bool operator==(const UnorderedPair& other) const {
        return (first == other.first && second == other.second) || (first == other.second && second == other.first);
    }

    struct Hash {
        std::size_t operator()(const UnorderedPair& pair) const {
            return static_cast<std::uint32_t>(pair.first->GetHashCode()) +
                   static_cast<std::uint32_t>(pair.second->GetHashCode());
        }
    };
};

} // namespace Rigid
