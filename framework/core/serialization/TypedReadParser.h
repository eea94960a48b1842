#pragma once

#include "framework/core/serialization/Serializers.h"
#include "framework/core/serialization/TypeCodes.h"

#include <functional>
#include <memory>

namespace Orvane::IO {

namespace Detail {

[[noreturn]] inline void ThrowNoParser() {
    throw Support::InvalidOperationException("No valid parser found");
}

/// A parser gives its class either by value or as a shared pointer.
template <class Parsed>
struct ParsedForm {
    using Class = Parsed;
    static std::shared_ptr<Class> Share(Parsed value) { return std::make_shared<Class>(std::move(value)); }
    static const Parsed& Unshare(const std::shared_ptr<Class>& object) { return *object; }
};

template <class K>
struct ParsedForm<std::shared_ptr<K>> {
    using Class = K;
    static std::shared_ptr<K> Share(std::shared_ptr<K> object) { return object; }
    static std::shared_ptr<K> Unshare(std::shared_ptr<K> object) { return object; }
};

/// Presents the parser of one concrete type for objects of the base `T`.
template <class T>
struct TypeParser {
    std::function<std::shared_ptr<T>(IReader& reader)> parse;
    std::function<std::shared_ptr<T>(const std::shared_ptr<T>& oldObj, IReader& reader)> parseDiff;

    template <class Parsed>
    static TypeParser Of(std::shared_ptr<IReadParser<Parsed>> parser) {
        return {[parser](IReader& reader) { return ParsedForm<Parsed>::Share(parser->Parse(reader)); }};
    }
};

} // namespace Detail

/// Reads what a `TypedWriteSerializer` wrote. The raw forms are given the code instead of reading it.
template <class T = Support::Object>
class TypedReadParser : public IReadParser<std::shared_ptr<T>>, public TypeCodes<Detail::TypeParser<T>> {
public:
    /// For the type that the parser makes, by value or shared. Replaces what was registered under the code.
    template <class Parser>
    void Register(std::uint8_t code, std::shared_ptr<Parser> parser) {
        using Parsed = typename Parser::Parsed;
        this->Set(typeid(typename Detail::ParsedForm<Parsed>::Class), code,
                  Detail::TypeParser<T>::template Of<Parsed>(std::move(parser)));
    }

    /// For a type that reads itself.
    template <class K>
    void Register(std::uint8_t code) {
        Register(code, std::make_shared<NetworkShareableParser<std::shared_ptr<K>>>());
    }

    bool TryParseRaw(std::uint8_t code, IReader& reader, std::shared_ptr<T>& obj) {
        const auto* entry = this->FindEntry(code);
        obj = entry != nullptr ? entry->parse(reader) : nullptr;
        return entry != nullptr;
    }

    std::shared_ptr<T> ParseRaw(std::uint8_t code, IReader& reader) {
        std::shared_ptr<T> obj;
        if (!TryParseRaw(code, reader, obj)) {
            Detail::ThrowNoParser();
        }
        return obj;
    }

    std::shared_ptr<T> Parse(IReader& reader) override { return ParseRaw(reader.ReadByte(), reader); }
};

/// Reads what a `TypedDiffWriteSerializer` wrote. A diff against a missing old object, or one of another type, throws.
template <class T = Support::Object>
class TypedDiffReadParser : public IDiffReadParser<std::shared_ptr<T>>, public TypeCodes<Detail::TypeParser<T>> {
    using Pointer = std::shared_ptr<T>;

public:
    /// For the type that the parser makes, by value or shared. Replaces what was registered under the code.
    template <class Parser>
    void Register(std::uint8_t code, std::shared_ptr<Parser> parser) {
        using Parsed = typename Parser::Parsed;
        using Form = Detail::ParsedForm<Parsed>;
        auto entry = Detail::TypeParser<T>::template Of<Parsed>(parser);
        entry.parseDiff = [parser](const Pointer& oldObj, IReader& reader) {
            const auto old = std::dynamic_pointer_cast<typename Form::Class>(oldObj);
            if (!old) {
                Detail::ThrowNoParser();
            }
            return Form::Share(ParseDiff<Parsed>(*parser, Form::Unshare(old), reader));
        };
        this->Set(typeid(typename Form::Class), code, std::move(entry));
    }

    /// The entries by their codes, in ascending order.
    [[nodiscard]] const auto& Parsers() const { return this->Entries(); }

    bool TryParse(std::uint8_t code, IReader& reader, Pointer& obj) {
        const auto* entry = this->FindEntry(code);
        obj = entry != nullptr ? entry->parse(reader) : nullptr;
        return entry != nullptr;
    }

    bool TryParse(std::uint8_t code, const Pointer& oldObj, IReader& reader, Pointer& obj) {
        const auto* entry = this->FindEntry(code);
        obj = entry != nullptr ? entry->parseDiff(oldObj, reader) : nullptr;
        return entry != nullptr;
    }

    Pointer Parse(std::uint8_t code, IReader& reader) { return EntryOf(code).parse(reader); }
    Pointer Parse(std::uint8_t code, const Pointer& oldObj, IReader& reader) {
        return EntryOf(code).parseDiff(oldObj, reader);
    }

    Pointer Parse(IReader& reader) override { return Parse(reader.ReadByte(), reader); }
    Pointer Parse(const Pointer& oldObj, IReader& reader, Bitset* = nullptr) override {
        return Parse(reader.ReadByte(), oldObj, reader);
    }
    int GetDirtyBitsSize(const Pointer&) override { return 0; }

private:
    const Detail::TypeParser<T>& EntryOf(std::uint8_t code) const {
        const auto* entry = this->FindEntry(code);
        if (entry == nullptr) {
            Detail::ThrowNoParser();
        }
        return *entry;
    }
};

} // namespace Orvane::IO
