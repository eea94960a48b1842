#pragma once

#include "framework/core/serialization/ICopyable.h"
#include "framework/core/serialization/INetworkShareable.h"
#include "support/Exceptions.h"

#include <functional>
#include <initializer_list>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Utils {

/// Case-sensitive tags without duplicates. They keep the order in which they were added, which equality ignores.
class TagSet : public IO::ICopyable, public IO::INetworkShareable {
public:
    using Tags = std::vector<std::string>;

    TagSet() = default;
    TagSet(std::initializer_list<std::string> tags) { Set(tags); }

    [[nodiscard]] int Count() const { return static_cast<int>(m_tags.size()); }
    [[nodiscard]] bool Contains(std::string_view tag) const;
    [[nodiscard]] const Tags& ToArray() const { return m_tags; }

    /// False when it is there already.
    bool Add(std::string_view tag);
    void Add(const Tags& tags);
    bool Remove(std::string_view tag);
    void Clear() { m_tags.clear(); }
    void Set(const Tags& tags);

    /// For both, an empty query matches only an empty set.
    [[nodiscard]] bool MatchAny(const Tags& tags) const;
    [[nodiscard]] bool MatchAll(const Tags& tags) const;
    [[nodiscard]] bool MatchAny(const std::same_as<TagSet> auto& other) const { return MatchAny(other.ToArray()); }

    bool operator==(const TagSet& other) const;
    /// False for an object of another type.
    [[nodiscard]] bool Equals(const Support::Object& other) const;
    [[nodiscard]] int GetHashCode() const;
    [[nodiscard]] std::string ToString() const;

    /// An object of another type changes nothing.
    void Copy(const Support::Object& other) override;
    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;

private:
    Tags m_tags;
};

/// Something that can be looked for by its tags.
class ITagged : public virtual Support::Object {
public:
    [[nodiscard]] virtual const TagSet& Tags() const = 0;
};

namespace Detail {

using TagMatch = bool (TagSet::*)(const TagSet::Tags&) const;

template <class Range>
auto FindTagged(const Range& objects, TagMatch match, const TagSet::Tags& tags) {
    std::vector<std::ranges::range_value_t<Range>> found;
    for (const auto& object : objects) {
        if ((std::invoke(&ITagged::Tags, object).*match)(tags)) {
            found.push_back(object);
        }
    }
    return found;
}

auto FirstTagged(const auto& found) {
    if (found.empty()) {
        throw Support::InvalidOperationException("Could not find object with matching tags.");
    }
    return found.front();
}

} // namespace Detail

// These search a list of `ITagged` objects, or of pointers to them. The singular forms throw when nothing matches.

[[nodiscard]] auto FindObjectsWithAllTags(const auto& objects, const TagSet::Tags& tags) {
    return Detail::FindTagged(objects, &TagSet::MatchAll, tags);
}

[[nodiscard]] auto FindObjectsWithAnyTags(const auto& objects, const TagSet::Tags& tags) {
    return Detail::FindTagged(objects, &TagSet::MatchAny, tags);
}

[[nodiscard]] auto FindObjectWithAllTags(const auto& objects, const TagSet::Tags& tags) {
    return Detail::FirstTagged(FindObjectsWithAllTags(objects, tags));
}

[[nodiscard]] auto FindObjectWithAnyTags(const auto& objects, const TagSet::Tags& tags) {
    return Detail::FirstTagged(FindObjectsWithAnyTags(objects, tags));
}

} // namespace Orvane::Utils
