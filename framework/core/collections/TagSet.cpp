#include "framework/core/collections/TagSet.h"

#include "framework/core/serialization/IReaderExtensions.h"
#include "framework/core/serialization/IWriterExtensions.h"
#include "support/Algorithms.h"
#include "support/Text.h"

#include <unordered_set>

namespace Orvane::Utils {

bool TagSet::Contains(std::string_view tag) const {
    return Support::Contains(m_tags, tag);
}

bool TagSet::Add(std::string_view tag) {
    if (Contains(tag)) {
        return false;
    }
    m_tags.emplace_back(tag);
    return true;
}

void TagSet::Add(const Tags& tags) {
    for (const std::string& tag : tags) {
        Add(tag);
    }
}

bool TagSet::Remove(std::string_view tag) {
    return Support::RemoveFirst(m_tags, tag);
}

void TagSet::Set(const Tags& tags) {
    // A peer chooses how many tags there are, so they are not compared each with each.
    std::unordered_set<std::string_view> seen;
    Tags distinct;
    for (const std::string& tag : tags) {
        if (seen.insert(tag).second) {
            distinct.push_back(tag);
        }
    }
    m_tags = std::move(distinct);
}

bool TagSet::MatchAny(const Tags& tags) const {
    return tags.empty() ? m_tags.empty() : std::ranges::any_of(tags, std::bind_front(&TagSet::Contains, this));
}

bool TagSet::MatchAll(const Tags& tags) const {
    return tags.empty() ? m_tags.empty() : std::ranges::all_of(tags, std::bind_front(&TagSet::Contains, this));
}

bool TagSet::operator==(const TagSet& other) const {
    return Count() == other.Count() && other.MatchAll(m_tags);
}

bool TagSet::Equals(const Support::Object& other) const {
    const auto* set = dynamic_cast<const TagSet*>(&other);
    return set != nullptr && *this == *set;
}

int TagSet::GetHashCode() const {
    std::size_t hash = 0;
    for (const std::string& tag : m_tags) {
        hash ^= std::hash<std::string>()(tag);
    }
    return static_cast<int>(hash);
}

std::string TagSet::ToString() const {
    return "[" + Support::Join(m_tags, ", ") + "]";
}

void TagSet::Copy(const Support::Object& other) {
    if (const auto* set = dynamic_cast<const TagSet*>(&other)) {
        m_tags = set->m_tags;
    }
}

void TagSet::Deserialize(IO::IReader& reader) {
    Set(IO::ReadStringList(reader));
}

void TagSet::Serialize(IO::IWriter& writer) const {
    IO::WriteStringList(writer, m_tags);
}

} // namespace Orvane::Utils
