#pragma once

#include "framework/core/serialization/Bitset.h"
#include "framework/core/serialization/IReaderExtensions.h"
#include "framework/core/serialization/IWriterExtensions.h"
#include "support/Exceptions.h"

#include <memory>
#include <type_traits>

namespace Orvane::IO {

/// Reads values in full. For objects with an identity, `T` is their shared pointer.
template <class T>
class IReadParser {
public:
    using Parsed = T;

    virtual ~IReadParser() = default;
    virtual T Parse(IReader& reader) = 0;
};

/// Writes values in full. `T` is the class itself, also where its parser makes shared pointers.
template <class T>
class IWriteSerializer {
public:
    using Serialized = T;

    virtual ~IWriteSerializer() = default;
    virtual void Serialize(const T& newObj, IWriter& writer) = 0;
};

/// Reads the changed fields of a value and takes the others from an older one.
template <class T>
class IDiffReadParser : public IReadParser<T> {
public:
    using IReadParser<T>::Parse;
    /// Asks `Bitset::NullOrGet` once for each field. A shared object may be updated in place.
    virtual T Parse(const T& oldObj, IReader& reader, Bitset* dirty) = 0;
    /// The number of flags that the serializer's `Compare` sets against this old value.
    virtual int GetDirtyBitsSize(const T& obj) = 0;
};

/// Writes only the fields in which a value differs from an older one.
template <class T>
class IDiffWriteSerializer : public IWriteSerializer<T> {
public:
    using IWriteSerializer<T>::Serialize;
    /// Sets one flag for each field, in field order.
    virtual void Compare(const T& newObj, const T& oldObj, Bitset& dirty) = 0;
    /// Asks `Bitset::NullOrGet` once for each field.
    virtual void Serialize(const T& newObj, const T& oldObj, IWriter& writer, Bitset* dirty) = 0;
};

/// The serializer of a type that writes itself.
template <class T>
class NetworkShareableSerializer : public IWriteSerializer<T> {
public:
    void Serialize(const T& newObj, IWriter& writer) override { newObj.Serialize(writer); }
};

/// The parser of a type that reads itself.
template <class T>
class NetworkShareableParser : public IReadParser<T> {
public:
    T Parse(IReader& reader) override { return Read<T>(reader); }
};

template <class T>
class NetworkShareableParser<std::shared_ptr<T>> : public IReadParser<std::shared_ptr<T>> {
public:
    std::shared_ptr<T> Parse(IReader& reader) override {
        auto object = std::make_shared<T>();
        object->Deserialize(reader);
        return object;
    }
};

/// Writes a diff record: its dirty flags, then the changed fields.
template <class T>
void SerializeDiff(IDiffWriteSerializer<T>& serializer, const std::type_identity_t<T>& newObj,
                   const std::type_identity_t<T>& oldObj, IWriter& writer) {
    Bitset dirty;
    serializer.Compare(newObj, oldObj, dirty);
    dirty.Reset();
    dirty.Write(writer);
    serializer.Serialize(newObj, oldObj, writer, &dirty);
}

/// Reads what `SerializeDiff` wrote against the same old value.
template <class T>
T ParseDiff(IDiffReadParser<T>& parser, const std::type_identity_t<T>& oldObj, IReader& reader) {
    Bitset dirty;
    dirty.Read(reader, parser.GetDirtyBitsSize(oldObj));
    return parser.Parse(oldObj, reader, &dirty);
}

/// Writes a counted list of values, or of pointers to them.
template <class T, class Range>
void SerializeList(IWriteSerializer<T>& serializer, const Range& elements, IWriter& writer) {
    WriteList(writer, elements, [&]<class Element>(const Element& element, IWriter& to) {
        if constexpr (std::is_convertible_v<const Element&, const T&>) {
            serializer.Serialize(element, to);
        } else if (element) {
            serializer.Serialize(*element, to);
        } else {
            throw Support::NullReferenceException("A missing element cannot be serialized.");
        }
    });
}

template <class T>
[[nodiscard]] std::vector<T> ReadList(IReadParser<T>& parser, IReader& reader) {
    return ReadList(reader, [&](IReader& from) { return parser.Parse(from); });
}

template <class T>
[[nodiscard]] std::vector<T> ReadCompleteList(IReadParser<T>& parser, IReader& reader) {
    return ReadCompleteList(reader, [&](IReader& from) { return parser.Parse(from); });
}

} // namespace Orvane::IO
