#pragma once

#include "framework/core/serialization/Serializers.h"
#include "framework/core/serialization/TypeCodes.h"
#include "support/TypeName.h"

#include <functional>
#include <memory>

namespace Orvane::IO {

namespace Detail {

inline constexpr char kNoSerializer[] = "No valid serializer found";

/// Presents the serializer of one concrete type for objects of the base `T`.
template <class T>
struct TypeSerializer {
    bool (*accepts)(const T& obj);
    std::function<void(const T& obj, IWriter& writer)> serialize;
    std::function<void(const T& newObj, const T& oldObj, IWriter& writer)> serializeDiff;

    template <class K>
    static TypeSerializer Of(std::shared_ptr<IWriteSerializer<K>> serializer) {
        return {[](const T& obj) { return dynamic_cast<const K*>(&obj) != nullptr; },
                [serializer](const T& obj, IWriter& writer) {
                    serializer->Serialize(dynamic_cast<const K&>(obj), writer);
                }};
    }
};

/// What the full and the diff registry share. An attempt that answers false has written nothing.
template <class T>
class SerializerRegistry : public TypeCodes<TypeSerializer<T>> {
public:
    bool TrySerialize(const T& obj, IWriter& writer, bool writeCode = true) {
        return TrySerializeTyped(obj, typeid(obj), writer, writeCode);
    }
    bool TrySerializeRaw(const T& obj, IWriter& writer) { return TrySerialize(obj, writer, false); }
    void SerializeRaw(const T& obj, IWriter& writer) { Require(TrySerializeRaw(obj, writer)); }

    /// Under the code of `type` instead of that of the object's own.
    bool TrySerializeTyped(const T& obj, std::type_index type, IWriter& writer, bool writeCode = true) {
        const auto code = this->FindCode(type);
        const TypeSerializer<T>* entry = this->FindEntry(code);
        if (entry == nullptr || !entry->accepts(obj)) {
            return false;
        }
        if (writeCode) {
            writer.Write(*code);
        }
        entry->serialize(obj, writer);
        return true;
    }

protected:
    static void Require(bool serialized) {
        if (!serialized) {
            throw Support::InvalidOperationException(kNoSerializer);
        }
    }
};

} // namespace Detail

/// Writes objects that derive from `T` behind the code of their exact type. The raw forms leave the code out.
template <class T = Support::Object>
class TypedWriteSerializer : public IWriteSerializer<T>, public Detail::SerializerRegistry<T> {
public:
    /// For the type that the serializer writes. Replaces what was registered under that type or code.
    template <class Serializer>
    void Register(std::uint8_t code, std::shared_ptr<Serializer> serializer) {
        using K = typename Serializer::Serialized;
        this->Set(typeid(K), code, Detail::TypeSerializer<T>::template Of<K>(std::move(serializer)));
    }

    /// For a type that writes itself.
    template <class K>
    void Register(std::uint8_t code) {
        Register(code, std::make_shared<NetworkShareableSerializer<K>>());
    }

    void Serialize(const T& obj, IWriter& writer) override {
        if (!this->TrySerialize(obj, writer)) {
            throw Support::InvalidOperationException(Detail::kNoSerializer + (" " + TextOf(obj)));
        }
    }

private:
    static std::string TextOf(const T& obj) {
        if constexpr (requires { obj.ToString(); }) {
            return obj.ToString();
        } else {
            return Support::FullTypeName(typeid(obj));
        }
    }
};

/// Also writes the diff of two objects of one type: their code, then the diff record of that type.
template <class T = Support::Object>
class TypedDiffWriteSerializer : public IDiffWriteSerializer<T>, public Detail::SerializerRegistry<T> {
    using Registry = Detail::SerializerRegistry<T>;
    using Registry::Require;

public:
    using Registry::SerializeRaw;
    using Registry::TrySerialize;
    using Registry::TrySerializeRaw;
    using Registry::TrySerializeTyped;

    /// For the type that the serializer writes. Replaces what was registered under that type or code.
    template <class Serializer>
    void Register(std::uint8_t code, std::shared_ptr<Serializer> serializer) {
        using K = typename Serializer::Serialized;
        auto entry = Detail::TypeSerializer<T>::template Of<K>(serializer);
        entry.serializeDiff = [serializer](const T& newObj, const T& oldObj, IWriter& writer) {
            SerializeDiff<K>(*serializer, dynamic_cast<const K&>(newObj), dynamic_cast<const K&>(oldObj), writer);
        };
        this->Set(typeid(K), code, std::move(entry));
    }

    bool TrySerialize(const T& newObj, const T& oldObj, IWriter& writer, bool writeCode = true) {
        return TrySerializeTyped(newObj, typeid(newObj), oldObj, typeid(oldObj), writer, writeCode);
    }
    bool TrySerializeRaw(const T& newObj, const T& oldObj, IWriter& writer) {
        return TrySerialize(newObj, oldObj, writer, false);
    }

    bool TrySerializeTyped(const T& newObj, std::type_index newType, const T& oldObj, std::type_index oldType,
                           IWriter& writer, bool writeCode = true) {
        const auto code = this->FindCode(newType);
        const auto* entry = code == this->FindCode(oldType) ? this->FindEntry(code) : nullptr;
        if (entry == nullptr || !entry->accepts(newObj) || !entry->accepts(oldObj)) {
            return false;
        }
        if (writeCode) {
            writer.Write(*code);
        }
        entry->serializeDiff(newObj, oldObj, writer);
        return true;
    }

    /// The flags of a typed diff are those of its entry's record, so there are none at this level.
    void Compare(const T&, const T&, Bitset&) override {}

    void Serialize(const T& obj, IWriter& writer) override { Require(TrySerialize(obj, writer)); }
    void Serialize(const T& newObj, const T& oldObj, IWriter& writer, Bitset* = nullptr) override {
        Require(TrySerialize(newObj, oldObj, writer));
    }
    void SerializeRaw(const T& newObj, const T& oldObj, IWriter& writer) {
        Require(TrySerializeRaw(newObj, oldObj, writer));
    }
    void SerializeTyped(const T& obj, std::type_index type, IWriter& writer) {
        Require(TrySerializeTyped(obj, type, writer));
    }
    void SerializeTyped(const T& newObj, std::type_index newType, const T& oldObj, std::type_index oldType,
                        IWriter& writer) {
        Require(TrySerializeTyped(newObj, newType, oldObj, oldType, writer));
    }
};

} // namespace Orvane::IO
