/*
 * Moves stored fields between objects and JSON, and from one object to another, by walking the
 * list that a class's `Describe` fills in. The reader keeps a stack of the keys it is inside,
 * which gives failures their place. In content a wrong value ends the reading with a
 * `ContentError`; in a document it throws a `SkippableMember`, which the nearest `ReadMember`
 * catches, notes and passes over. The copier pairs the fields of two lists by position. After
 * reading or copying a stored object, its `OnLoaded` hook runs last.
 */
#include "host/assets/Fields.h"

#include "host/Console.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/SceneObject.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Host {
namespace {

/// What the reader of a document fails with where it meets a member that it can skip.
class SkippableMember : public ContentError {
public:
    using ContentError::ContentError;
};

// A name without a number is one more than the name before it. In "None Up Right Down=4 Left=8"
// the values are 0, 1, 2, 4 and 8, and a plain name after "Left" would be 9.
std::optional<std::int64_t> EnumValue(std::string_view names, std::string_view wanted) {
    std::int64_t next = 0;
    for (const std::string& entry : Support::Split(names, ' ')) {
        const std::vector<std::string> sides = Support::Split(entry, '=');
        const std::int64_t value = sides.size() > 1 ? Support::Parse<std::int64_t>(sides[1]).value() : next;
        if (sides[0] == wanted) {
            return value;
        }
        next = value + 1;
    }
    return std::nullopt;
}

/// A stored key without its leading "m_" or "_", as content may write it.
std::string_view ShortKey(const Fields::Field& field) {
    // Both "m_speed" and "_speed" become "speed". The result is a view into the key and copies
    // nothing.
    return field.key.substr(field.key.starts_with("m_") ? 2 : field.key.starts_with('_') ? 1 : 0);
}

/// The first step of the path is searched below the object, then below each of its ancestors.
SceneObject* FindNearest(SceneObject& from, std::string_view path) {
    if (path.empty()) {
        return &from;
    }
    const std::size_t slash = path.find('/');
    for (SceneObject* scope = &from; scope != nullptr; scope = scope->Parent()) {
        // Without a slash, `substr` takes the whole path as the first step.
        SceneObject* first = scope->FindDescendant(path.substr(0, slash));
        if (first != nullptr && slash == std::string_view::npos) {
            return first;
        }
        // For "Panel/Title", a "Panel" that has no "Title" does not end the search; it goes on
        // from the next ancestor.
        if (Transform* rest = first != nullptr ? first->GetTransform().Find(path.substr(slash + 1)) : nullptr) {
            return &rest->Owner();
        }
    }
    return nullptr;
}

} // namespace

void Fields::Append(const Field& field) {
    if (m_fields.empty()) {
        m_fields.reserve(16);
    }
    m_fields.push_back(field);
}

// Keys are written as stored, prefix included, which is why a document can be matched by exact key
// alone.
Json Fields::Write() const {
    Json::Object members;
    for (const Field& field : m_fields) {
        members.push_back({std::string(field.key), field.operations->write(field.value)});
    }
    return members;
}

FieldReader::Step::Step(FieldReader& reader, std::string key) : m_reader(reader) {
    // The destructor removes the key even while an exception passes through, so the stack is right
    // again for whoever catches it.
    reader.m_keys.push_back(std::move(key));
}

void FieldReader::Fail(const std::string& problem) const {
    // The place is put into the message here, while the deepest keys are still on the stack.
    if (IsContent()) {
        throw ContentError(Support::Join(m_keys, "."), problem, m_file);
    }
    throw SkippableMember(Support::Join(m_keys, "."), problem, m_file);
}

void FieldReader::Expected(const std::string& what, const Json& found) const {
    Fail(fmt::format("expected {}, found {:.60}", what, found.ToString()));
}

// A refusal of a hook is never skipped: the fields that it checked have been read by then.
void FieldReader::RunHook(const std::function<void()>& hook) {
    try {
        hook();
    } catch (const ContentError& error) {
        // An error that names a file already has its place. If it is skippable it is thrown anew
        // as a plain `ContentError`, so that `ReadMember` does not catch it.
        if (!error.File().empty()) {
            if (dynamic_cast<const SkippableMember*>(&error) == nullptr) {
                throw;
            }
            throw ContentError(error.Key(), error.Problem(), error.File());
        }
        // The hook knows only its own key, if any, so the keys that lead to the object are put in
        // front of it.
        std::vector<std::string> keys = m_keys;
        if (!error.Key().empty()) {
            keys.push_back(error.Key());
        }
        throw ContentError(Support::Join(keys, "."), error.Problem(), m_file);
    }
}

bool FieldReader::ReadMember(std::string key, void* value, const Fields::Operations& operations, const Json& json) {
    // Declared outside the `try` so that this member's key is still on the stack in the handler,
    // after the steps inside it are gone.
    const Step step(*this, std::move(key));
    try {
        operations.read(value, json, *this);
        return true;
    } catch (const SkippableMember& error) {
        // The wrong value may lie deeper, in an item of a list, while the whole member is what gives way.
        m_skipped.push_back(std::string(error.what()) + "; the member " + Support::Join(m_keys, ".") + " is skipped");
        return false;
    }
}

void FieldReader::ReadFields(const Fields& fields, const Json& json) {
    // Goes by the members of the JSON, not by the fields, so a field that is absent keeps its
    // value. Content may use the short key, but the exact one is tried first.
    for (const auto& [key, value] : ReadObject(json)) {
        auto field = std::ranges::find(fields.All(), key, &Fields::Field::key);
        if (field == fields.All().end() && IsContent()) {
            field = std::ranges::find(fields.All(), key, ShortKey);
        }
        // "$type" is let through in content because `ReadPointer` has dealt with it before the
        // fields are read.
        if (field != fields.All().end()) {
            (void)ReadMember(key, field->value, *field->operations, value);
        } else if (IsContent() && key != "$type") {
            const Step step(*this, key);
            std::vector<std::string> known;
            for (const Fields::Field& other : fields.All()) {
                known.emplace_back(ShortKey(other));
            }
            Fail(known.empty() ? "unknown key; this has no fields"
                               : "unknown key; expected one of " + Support::Join(known, ", "));
        }
    }
}

void FieldReader::ReadStored(Stored& object, const Json& json) {
    if (IsContent()) {
        // `ExpandContent` may rewrite the JSON, so it gets a copy. Documents are read as they
        // stand, without that hook.
        Json expanded = json;
        RunHook([&] { object.ExpandContent(expanded); });
        ReadFields(Fields::Of(object), expanded);
    } else {
        ReadFields(Fields::Of(object), json);
    }
    RunHook([&] { object.OnLoaded(); });
}

bool FieldReader::NamesContent(std::string_view text, const Json& found) const {
    if (text.find('\0') != std::string_view::npos) {
        Expected("a resource path without a NUL", found);
    }
    return IsContent() ? !text.empty() : IsContentName(text);
}

std::int64_t FieldReader::ReadInteger(const Json& json, std::int64_t min, std::int64_t max) const {
    const auto* number = json.As<std::int64_t>();
    if (number != nullptr && *number >= min && *number <= max) {
        return *number;
    }
    // Other writers of documents may give a whole number a fraction of zero.
    const auto* real = IsContent() ? nullptr : json.As<double>();
    // A document's 3.0 is taken as 3, while 3.5 is refused. Below 2 to the power of 53 a double
    // holds whole numbers exactly, and the conversion cannot overflow. The second call then checks
    // the range.
    if (real != nullptr && std::trunc(*real) == *real && std::abs(*real) < 0x1p53) {
        return ReadInteger(static_cast<std::int64_t>(*real), min, max);
    }
    Expected(number != nullptr ? fmt::format("a whole number from {} to {}", min, max) : "a whole number", json);
}

std::int64_t FieldReader::ReadEnum(const Json& json, std::string_view names) const {
    const auto* text = json.As<std::string>();
    // A number is accepted even where the enum has names, and is not compared with them; it only
    // has to fit an `int`.
    if (text == nullptr || names.empty()) {
        return ReadInteger(json, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    // With "Up" as 1 and "Left" as 8, "Up|Left" gives 9. A single name takes the same way with one
    // round, and spaces around names do not matter.
    std::int64_t flags = 0;
    for (const std::string& name : Support::Split(*text, '|')) {
        const auto value = EnumValue(names, Support::Trim(name));
        if (!value) {
            Expected("one of " + std::string(names), json);
        }
        flags |= *value;
    }
    return flags;
}

const Json::Array& FieldReader::ReadArray(const Json& json) const {
    const auto* items = json.As<Json::Array>();
    if (items == nullptr) {
        Expected("a list", json);
    }
    // The limit holds for documents only, so content may have longer lists.
    if (!IsContent() && items->size() > kMostListItems) {
        Fail(fmt::format("expected a list of at most {} items, found {}", kMostListItems, items->size()));
    }
    return *items;
}

const Json::Object& FieldReader::ReadObject(const Json& json) const {
    if (json.As<Json::Object>() == nullptr) {
        Expected("an object", json);
    }
    return *json.As<Json::Object>();
}

// A text is the path of an existing asset; anything else describes a new object, made here and
// then filled. `fits` is checked before returning, since the caller's cast would otherwise turn an
// object of the wrong class into null without a message.
std::shared_ptr<Stored> FieldReader::ReadPointer(const Json& json, const std::type_info& type, ObjectTest fits,
                                                 std::shared_ptr<Stored> (*create)()) {
    if (const auto* path = json.As<std::string>()) {
        const std::shared_ptr<Stored> asset = GetResources().Load<Asset>(*path);
        if (!asset || !fits(*asset)) {
            Fail(fmt::format("there is no {} at \"{}\"", ShortName(type), *path));
        }
        return asset;
    }

    std::shared_ptr<Stored> object;
    if (const Json* name = json.Find("$type")) {
        // A "$type" that is no text, is not found, cannot be created or does not fit ends in the
        // same error, placed at "$type".
        const auto* entry = name->As<std::string>() != nullptr ? GetTypes().Find(*name->As<std::string>()) : nullptr;
        object = entry != nullptr ? entry->create() : nullptr;
        if (!object || !fits(*object)) {
            const Step step(*this, "$type");
            Expected("the unambiguous name of a kind of " + ShortName(type), *name);
        }
    } else if (object = create(); !object) {
        Expected("a path, or an object whose \"$type\" is a kind of " + ShortName(type), json);
    }
    ReadStored(*object, json);
    return object;
}

Support::Object* FieldReader::ReadReference(const Json& json, const std::type_info& type, ObjectTest fits) {
    if (json.IsNull()) {
        return nullptr;
    }
    const auto* text = json.As<std::string>();
    if (text == nullptr) {
        Expected("a template's path or a \"#Name\"", json);
    }
    const std::size_t mark = text->find('#');
    // "#Title" searches from the scope, "Dialog" stands for the template itself, and
    // "Dialog#Title" searches from the loaded template. Without a scope, a leading "#" ends in the
    // failure below.
    SceneObject* object = mark == 0 ? m_scope : GetResources().LoadTemplate(text->substr(0, mark));
    if (object != nullptr && mark != std::string::npos) {
        object = FindNearest(*object, std::string_view(*text).substr(mark + 1));
    }
    if (object == nullptr) {
        Fail(fmt::format("there is no object \"{}\"", *text));
    }
    // The object itself is tried before its components, of which the first that fits is taken.
    if (fits(*object)) {
        return object;
    }
    for (const auto& component : object->Components()) {
        if (fits(*component)) {
            return component.get();
        }
    }
    Fail(fmt::format("\"{}\" has no {}", *text, ShortName(type)));
}

void WarnOfSkippedMembers(const std::vector<std::string>& skipped) {
    for (const std::string& line : skipped) {
        LogWarning(line);
    }
}

Support::Object* FieldCopier::CopyOf(const Support::Object* original) const {
    const auto found = m_copies.find(original);
    return found != m_copies.end() ? found->second : nullptr;
}

// Fields are matched by index, so both lists must come from the same class, and its `Describe`
// must list the same fields in the same order for both objects.
void FieldCopier::CopyFields(const Fields& to, const Fields& from) {
    for (std::size_t i = 0; i < to.All().size(); ++i) {
        to.All()[i].operations->copy(to.All()[i].value, from.All().at(i).value, *this);
    }
}

void FieldCopier::CopyStored(Stored& to, const Stored& from) {
    CopyFields(Fields::Of(to), Fields::Of(from));
    to.OnLoaded();
}

std::shared_ptr<Stored> FieldCopier::Duplicate(const Stored& original, std::shared_ptr<Stored> (*create)()) {
    std::shared_ptr<Stored> copy = create();
    // `create` makes the declared class, but the original may be of a derived one. Comparing the
    // actual classes catches this, and the registry then supplies an object of the right class.
    if (const Stored* made = copy.get(); made == nullptr || typeid(*made) != typeid(original)) {
        const auto* entry = GetTypes().Find(typeid(original));
        if (entry == nullptr) {
            throw Support::InvalidOperationException(original.TypeName() +
                                                     " is not registered, so it cannot be copied.");
        }
        copy = entry->create();
    }
    // The name is set apart from the described fields, and before `CopyStored`, so that it is in
    // place when `OnLoaded` runs.
    if (auto* asset = dynamic_cast<Asset*>(copy.get())) {
        asset->SetName(static_cast<const Asset&>(original).Name());
    }
    CopyStored(*copy, original);
    return copy;
}

// Assets that have a path or cannot change are shared by copies; others count as owned and are
// duplicated.
bool Detail::IsSharedAsset(const Stored& object) {
    const auto* asset = dynamic_cast<const Asset*>(&object);
    return asset != nullptr && (!asset->ResourcePath().empty() || asset->IsImmutable());
}

Json Detail::WritePointer(const Stored* object, const std::type_info& declaredType) {
    if (object == nullptr) {
        return {};
    }
    if (const auto* asset = dynamic_cast<const Asset*>(object); asset != nullptr && !asset->ResourcePath().empty()) {
        return asset->ResourcePath();
    }
    Json json = Fields::Of(*object).Write();
    // The class is written only where it differs from the declared one, which `ReadPointer` makes
    // when "$type" is absent.
    if (typeid(*object) != declaredType) {
        json["$type"] = object->TypeName();
    }
    return json;
}

// A component is written as the template path of its owner; reading it back picks the first
// component there that fits. An object without such a path leaves only an empty `Json`.
Json Detail::WriteReference(const Support::Object* object) {
    const auto* component = dynamic_cast<const Component*>(object);
    const auto* target = component != nullptr ? &component->Owner() : dynamic_cast<const SceneObject*>(object);
    return target != nullptr && !target->TemplatePath().empty() ? Json(target->TemplatePath()) : Json();
}

} // namespace Host
