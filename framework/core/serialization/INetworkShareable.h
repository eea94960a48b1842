#pragma once

#include "support/Object.h"

namespace Orvane::IO {

class IReader;
class IWriter;

/// An object that writes and reads itself. It has a default constructor, so that a reader can make one and fill it.
class INetworkShareable : public virtual Support::Object {
public:
    virtual void Deserialize(IReader& reader) = 0;
    virtual void Serialize(IWriter& writer) const = 0;
};

template <class Shareable>
[[nodiscard]] Shareable Read(IReader& reader) {
    Shareable object;
    object.Deserialize(reader);
    return object;
}

inline void Write(IWriter& writer, const INetworkShareable& object) {
    object.Serialize(writer);
}

} // namespace Orvane::IO
