#pragma once

#include "host/Math.h"
#include "host/assets/Json.h"
#include "host/assets/Stored.h"
#include "support/OrderedMap.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

// Include this in the source file that defines a `Describe`. A field may be:
//   bool, a number, std::string, a vector, Quaternion, Color or Rect, Json (kept as it is)
//   an enum: a number, or in content a name, if a function `std::string_view EnumNames(E)` stands beside the enum
//       and returns the enumerators as "None Up Right Down=4 Left=8"; flags join as "Up|Left"
//   a record with a `Describe` member, or a Curve
//   std::vector<T>, Support::OrderedMap<std::string, T>, std::optional<T> (empty while the key is absent)
//   std::shared_ptr<T> or AssetPtr<T>: the path of a shared asset, or an owned object written in place, or null
//   Ref<T> of a scene object, a component or a component's interface: "Path/Of/Template", or "#Name" for the nearest
//       object of that name in the same template or scene ("#" is the component's own object)
// Specialise FieldTraits for anything else.
namespace Host {

class FieldCopier;
class FieldReader;
class SceneObject;

/// `Read(T&, const Json&, FieldReader&)`, `Write(const T&)` and, unless assignment will do, `Copy(T&, const T&,
/// FieldCopier&)`.
template <class T>
struct FieldTraits;

template <class T>
void CopyField(T& to, const T& from, FieldCopier& copier) {
    if constexpr (requires { FieldTraits<T>::Copy(to, from, copier); }) {
        FieldTraits<T>::Copy(to, from, copier);
    } else {
        to = from;
    }
}

/// The stored fields of one object. This one list drives loading, field JSON, copying and cloning.
class Fields {
public:
    struct Operations {
        void (*read)(void* value, const Json&, FieldReader&);
        Json (*write)(const void* value);
        void (*copy)(void* to, const void* from, FieldCopier&);
    };

    struct Field {
        std::string_view key;
        void* value;
        const Operations* operations;
    };

    template <class Record>
    [[nodiscard]] static Fields Of(const Record& record) {
        Fields fields;
        const_cast<Record&>(record).Describe(fields);
        return fields;
    }

    template <class T>
    [[nodiscard]] static const Operations& OperationsOf() {
        static constexpr Operations operations{
            [](void* v, const Json& json, FieldReader& reader) {
                FieldTraits<T>::Read(*static_cast<T*>(v), json, reader);
            },
            [](const void* v) { return FieldTraits<T>::Write(*static_cast<const T*>(v)); },
            [](void* to, const void* from, FieldCopier& copier) {
                CopyField(*static_cast<T*>(to), *static_cast<const T*>(from), copier);
            }};
        return operations;
    }

    /// `key` must be a literal or a constant.
    template <class T>
    void operator()(std::string_view key, T& value) {
        Append({key, &value, &OperationsOf<T>()});
    }

    [[nodiscard]] const std::vector<Field>& All() const { return m_fields; }
    [[nodiscard]] Json Write() const;

private:
    void Append(const Field& field);

    std::vector<Field> m_fields;
};

/// The most items that a list of a document may hold. A longer one is a member of the wrong kind, so that a document
/// from outside is never matched against item by item beyond it; the game itself keeps none so long.
inline constexpr std::size_t kMostListItems = 10'000;

/// Reads fields from JSON and knows where it is, so that every failure names the file and the key.
class FieldReader {
public:
    /// An unknown key is an error in content, and is ignored in a saved or server document. A member of the wrong
    /// kind is an error in content, and is skipped in a document.
    enum class Mode { Content, Document };

    /// Marks the key or index being read for as long as it lives.
    class [[nodiscard]] Step {
    public:
        Step(FieldReader& reader, std::string key);
        Step(const Step&) = delete;
        ~Step() { m_reader.m_keys.pop_back(); }

    private:
        FieldReader& m_reader;
    };

    using ObjectTest = bool (*)(const Support::Object&);

    FieldReader(Mode mode, std::string file) : m_mode(mode), m_file(std::move(file)) {}

    [[nodiscard]] bool IsContent() const { return m_mode == Mode::Content; }
    /// The object from which "#Name" is searched.
    void SetScope(SceneObject* scope) { m_scope = scope; }

    [[noreturn]] void Fail(const std::string& problem) const;
    [[noreturn]] void Expected(const std::string& what, const Json& found) const;
    /// Runs a hook, and adds the current place to a `ContentError` that it throws.
    void RunHook(const std::function<void()>& hook);

    /// Overwrites only the fields whose keys are present.
    void ReadFields(const Fields& fields, const Json& json);
    void ReadStored(Stored& object, const Json& json);

    template <class T>
    void Read(std::string key, T& value, const Json& json) {
        const Step step(*this, std::move(key));
        FieldTraits<T>::Read(value, json, *this);
    }

    /// Reads the member of an object under that key. False when a document's member was of the wrong kind and is
    /// skipped: the value is then as it was, but for the parts of a vector or colour read before the wrong one.
    bool ReadMember(std::string key, void* value, const Fields::Operations& operations, const Json& json);
    template <class T>
    bool ReadMember(std::string key, T& value, const Json& json) {
        return ReadMember(std::move(key), &value, Fields::OperationsOf<T>(), json);
    }
    /// Where and why each member was skipped, one line a member such as "file: key.0: expected ...; the member key
    /// is skipped", since the last call.
    [[nodiscard]] std::vector<std::string> TakeSkipped() { return std::exchange(m_skipped, {}); }

    /// Whether a resource path that `found` gave names anything. A document may come from outside, so there a text that
    /// is no content name (`IsContentName`) names nothing wherever it is used; content's own paths name what they say,
    /// but for the empty one. A NUL is refused in both, since a file's name would end there.
    [[nodiscard]] bool NamesContent(std::string_view text, const Json& found) const;
    [[nodiscard]] std::int64_t ReadInteger(const Json& json, std::int64_t min, std::int64_t max) const;
    [[nodiscard]] std::int64_t ReadEnum(const Json& json, std::string_view names) const;
    [[nodiscard]] const Json::Array& ReadArray(const Json& json) const;
    [[nodiscard]] const Json::Object& ReadObject(const Json& json) const;
    [[nodiscard]] std::shared_ptr<Stored> ReadPointer(const Json& json, const std::type_info& type, ObjectTest fits,
                                                      std::shared_ptr<Stored> (*create)());
    [[nodiscard]] Support::Object* ReadReference(const Json& json, const std::type_info& type, ObjectTest fits);

private:
    Mode m_mode;
    std::string m_file;
    std::vector<std::string> m_keys;
    std::vector<std::string> m_skipped;
    SceneObject* m_scope = nullptr;
};

/// Copies fields: owned objects deeply, shared assets as they are, and references through a table of replacements.
class FieldCopier {
public:
    void Map(const Support::Object& original, Support::Object& copy) { m_copies[&original] = &copy; }
    /// Null when the object is not among those being copied.
    [[nodiscard]] Support::Object* CopyOf(const Support::Object* original) const;

    void CopyFields(const Fields& to, const Fields& from);
    void CopyStored(Stored& to, const Stored& from);
    /// A new object of the same class, which must be registered unless it is the one that `create` makes.
    [[nodiscard]] std::shared_ptr<Stored> Duplicate(const Stored& original, std::shared_ptr<Stored> (*create)());

private:
    std::unordered_map<const Support::Object*, Support::Object*> m_copies;
};

namespace Detail {

template <class T>
bool IsA(const Support::Object& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

/// Null for a class that cannot be made directly.
template <class T>
std::shared_ptr<Stored> CreateIfConcrete() {
    if constexpr (std::is_default_constructible_v<T>) {
        return std::make_shared<T>();
    } else {
        return nullptr;
    }
}

[[nodiscard]] bool IsSharedAsset(const Stored& object);
[[nodiscard]] Json WritePointer(const Stored* object, const std::type_info& declaredType);
[[nodiscard]] Json WriteReference(const Support::Object* object);

template <class T>
struct PlainTraits {
    static void Read(T& value, const Json& json, FieldReader& reader);
    static Json Write(const T& value);
};

template <class T>
concept Plain = std::same_as<T, bool> || std::same_as<T, std::uint64_t> || std::same_as<T, float> ||
                std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, Vector2> ||
                std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Vector2Int> ||
                std::same_as<T, Quaternion> || std::same_as<T, Color> || std::same_as<T, Rect> || std::same_as<T, Json>;

template <class T>
struct RecordTraits {
    static void Read(T& value, const Json& json, FieldReader& reader) {
        if constexpr (std::is_base_of_v<Stored, T>) {
            reader.ReadStored(value, json);
        } else {
            reader.ReadFields(Fields::Of(value), json);
            if constexpr (requires { value.OnLoaded(); }) {
                reader.RunHook([&] { value.OnLoaded(); });
            }
        }
    }
    static Json Write(const T& value) { return Fields::Of(value).Write(); }
    static void Copy(T& to, const T& from, FieldCopier& copier) {
        copier.CopyFields(Fields::Of(to), Fields::Of(from));
        if constexpr (requires { to.OnLoaded(); }) {
            to.OnLoaded();
        }
    }
};

} // namespace Detail

template <Detail::Plain T>
struct FieldTraits<T> : Detail::PlainTraits<T> {};

template <class T>
    requires requires(T& record, Fields& fields) { record.Describe(fields); }
struct FieldTraits<T> : Detail::RecordTraits<T> {};

template <std::integral T>
    requires(!Detail::Plain<T>)
struct FieldTraits<T> {
    static void Read(T& value, const Json& json, FieldReader& reader) {
        value = static_cast<T>(reader.ReadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    static Json Write(T value) { return static_cast<std::int64_t>(value); }
};

template <class T>
    requires std::is_enum_v<T>
struct FieldTraits<T> {
    static void Read(T& value, const Json& json, FieldReader& reader) {
        if constexpr (requires { EnumNames(value); }) {
            value = static_cast<T>(reader.ReadEnum(json, EnumNames(value)));
        } else {
            value = static_cast<T>(reader.ReadEnum(json, {}));
        }
    }
    static Json Write(T value) { return static_cast<std::int64_t>(value); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(std::vector<T>& values, const Json& json, FieldReader& reader) {
        std::vector<T> result;
        for (const Json& item : reader.ReadArray(json)) {
            T value{};
            reader.Read(std::to_string(result.size()), value, item);
            result.push_back(std::move(value));
        }
        values = std::move(result);
    }
    static Json Write(const std::vector<T>& values) {
        Json::Array items;
        for (const auto& value : values) {
            items.push_back(FieldTraits<T>::Write(value));
        }
        return items;
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, FieldCopier& copier) {
        to.clear();
        for (const auto& original : from) {
            T value{};
            CopyField<T>(value, original, copier);
            to.push_back(std::move(value));
        }
    }
};

template <class T>
struct FieldTraits<Support::OrderedMap<std::string, T>> {
    using Map = Support::OrderedMap<std::string, T>;

    static void Read(Map& map, const Json& json, FieldReader& reader) {
        Map result;
        for (const auto& [key, item] : reader.ReadObject(json)) {
            T value{};
            if (reader.ReadMember(key, value, item)) {
                result.Set(key, std::move(value));
            }
        }
        map = std::move(result);
    }
    static Json Write(const Map& map) {
        Json::Object members;
        for (const auto& [key, value] : map) {
            members.push_back({key, FieldTraits<T>::Write(value)});
        }
        return members;
    }
    static void Copy(Map& to, const Map& from, FieldCopier& copier) {
        to.Clear();
        for (const auto& [key, value] : from) {
            CopyField(to[key], value, copier);
        }
    }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(std::optional<T>& value, const Json& json, FieldReader& reader) {
        if (json.IsNull()) {
            value.reset();
        } else if (value) {
            FieldTraits<T>::Read(*value, json, reader);
        } else {
            T read{};
            FieldTraits<T>::Read(read, json, reader);
            value = std::move(read);
        }
    }
    static Json Write(const std::optional<T>& value) { return value ? FieldTraits<T>::Write(*value) : Json(); }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, FieldCopier& copier) {
        to.reset();
        if (from) {
            CopyField(to.emplace(), *from, copier);
        }
    }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    using Value = std::remove_const_t<T>;
    static constexpr bool kPolymorphic = std::is_base_of_v<Stored, Value>;

    static void Read(std::shared_ptr<T>& pointer, const Json& json, FieldReader& reader) {
        if (json.IsNull()) {
            pointer = nullptr;
        } else if constexpr (kPolymorphic) {
            pointer = std::dynamic_pointer_cast<T>(
                reader.ReadPointer(json, typeid(Value), Detail::IsA<Value>, Detail::CreateIfConcrete<Value>));
        } else {
            const auto record = pointer ? std::const_pointer_cast<Value>(pointer) : std::make_shared<Value>();
            FieldTraits<Value>::Read(*record, json, reader);
            pointer = record;
        }
    }
    static Json Write(const std::shared_ptr<T>& pointer) {
        if constexpr (kPolymorphic) {
            return Detail::WritePointer(pointer.get(), typeid(Value));
        } else {
            return pointer ? FieldTraits<Value>::Write(*pointer) : Json();
        }
    }
    static void Copy(std::shared_ptr<T>& to, const std::shared_ptr<T>& from, FieldCopier& copier) {
        if (!from) {
            to = nullptr;
        } else if constexpr (kPolymorphic) {
            to = Detail::IsSharedAsset(*from)
                     ? from
                     : std::dynamic_pointer_cast<T>(copier.Duplicate(*from, Detail::CreateIfConcrete<Value>));
        } else {
            const auto record = std::make_shared<Value>();
            CopyField<Value>(*record, *from, copier);
            to = record;
        }
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(Ref<T>& reference, const Json& json, FieldReader& reader) {
        reference = dynamic_cast<T*>(reader.ReadReference(json, typeid(T), Detail::IsA<T>));
    }
    static Json Write(const Ref<T>& reference) { return Detail::WriteReference(reference.Get()); }
    static void Copy(Ref<T>& to, const Ref<T>& from, FieldCopier& copier) {
        Support::Object* copy = copier.CopyOf(from.Get());
        to = copy != nullptr ? Ref<T>(dynamic_cast<T*>(copy)) : from;
    }
};

/// The fields as compact JSON, under their keys and in their order.
template <class T>
[[nodiscard]] std::string ToFieldJson(const T& value) {
    return FieldTraits<T>::Write(value).ToString();
}

/// Overwrites the fields that a saved or server document has, and answers where and why each member of the wrong kind
/// was skipped. Throws `Support::FormatException` for a text that is no JSON, and `ContentError` for a document of
/// the wrong kind as a whole or for a value that its class refuses as it loads, which may leave earlier fields
/// overwritten.
template <class T>
[[nodiscard]] std::vector<std::string> ReadFieldJson(T& value, std::string_view text, std::string name = "document") {
    FieldReader reader(FieldReader::Mode::Document, std::move(name));
    FieldTraits<T>::Read(value, Json::Parse(text), reader);
    return reader.TakeSkipped();
}

void WarnOfSkippedMembers(const std::vector<std::string>& skipped);

/// The same, with a warning for each member skipped.
template <class T>
void OverwriteFromFieldJson(T& value, std::string_view text, std::string name = "document") {
    WarnOfSkippedMembers(ReadFieldJson(value, text, std::move(name)));
}

/// Reads a value as content would give it; for tests and tools.
template <class T>
[[nodiscard]] T FromContentJson(std::string_view text) {
    T value{};
    FieldReader reader(FieldReader::Mode::Content, "text");
    FieldTraits<T>::Read(value, Json::Parse(text), reader);
    return value;
}

/// A copy of the stored fields that shares nothing with the original but the assets it names by path.
template <std::derived_from<Stored> T>
[[nodiscard]] std::shared_ptr<T> DeepCopy(const T& original) {
    return std::dynamic_pointer_cast<T>(FieldCopier().Duplicate(original, Detail::CreateIfConcrete<T>));
}

} // namespace Host
