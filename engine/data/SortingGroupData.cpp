/*
 * Carries out the bulk, positional and removing edits of a group's content list, and stores its
 * fields after those of `Entity`.
 */
#include "engine/data/SortingGroupData.h"

#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace Vesk::Data {

void SortingGroupData::AddRange(const AssetList<Entity>& entities) {
    m_content.insert(m_content.end(), entities.begin(), entities.end());
}

void SortingGroupData::InsertAt(Host::AssetPtr<Entity> entity, int index) {
    // An index equal to the count is allowed and appends: with 3 entries, 0 to 3 are accepted, and
    // 4 throws before the list changes.
    if (index < 0 || index > Support::Count(m_content)) {
        throw Support::ArgumentOutOfRangeException("The index lies outside the group.");
    }
    m_content.insert(m_content.begin() + index, std::move(entity));
}

void SortingGroupData::RemoveItem(const Host::AssetPtr<Entity>& entity) {
    Support::RemoveFirst(m_content, entity);
}

void SortingGroupData::Describe(Host::Fields& fields) {
    Entity::Describe(fields);
    fields("m_content", m_content);
    // The stored name differs from the member's, so it must not be adjusted to `m_groupName`.
    fields("m_name", m_groupName);
}

} // namespace Vesk::Data
