/*
 * Describes the entries of a group for loading and sorts them by class on request. The three
 * getters of `GroupData` share one filter over the mixed list.
 */
#include "engine/data/GroupData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data {
namespace {

template <class Element>
std::vector<const Element*> ElementsOfClass(const GroupTypeDataList& elements) {
    // The pointers are borrowed from the list and keep its order.
    std::vector<const Element*> found;
    for (const auto& element : elements) {
        // The cast gives null for another class and for an empty entry alike, so both are passed
        // over.
        if (const auto* match = dynamic_cast<const Element*>(element.get())) {
            found.push_back(match);
        }
    }
    return found;
}

} // namespace

void GroupTypeData::Describe(Host::Fields& fields) {
    fields("m_count", m_count);
}

void GroupPieceData::Describe(Host::Fields& fields) {
    // Adds `m_count`; without this call the entry would keep a count of 1 whatever the content
    // says.
    GroupTypeData::Describe(fields);
    fields("m_type", m_type);
    fields("m_color", m_color);
    fields("m_size", m_size);
}

void GroupBlockerData::Describe(Host::Fields& fields) {
    GroupTypeData::Describe(fields);
    fields("m_type", m_type);
    fields("m_size", m_size);
}

void GroupBlockerData::OnLoaded() {
    // A size equal to the default counts as not given. With a type of 2 by 2, a blocker without a
    // size becomes 2 by 2, while one written as 1 by 2 stays so. Without a type there is nothing
    // to copy from.
    if (m_type && m_size == Vector2Int()) {
        m_size = m_type->Size();
    }
}

void GroupModifierData::Describe(Host::Fields& fields) {
    GroupTypeData::Describe(fields);
    fields("m_modifierData", m_modifierData);
}

std::vector<const GroupPieceData*> GroupData::GroupPieces() const {
    return ElementsOfClass<GroupPieceData>(m_types);
}

std::vector<const GroupBlockerData*> GroupData::GroupBlockers() const {
    return ElementsOfClass<GroupBlockerData>(m_types);
}

std::vector<const GroupModifierData*> GroupData::GroupModifiers() const {
    return ElementsOfClass<GroupModifierData>(m_types);
}

void GroupData::Describe(Host::Fields& fields) {
    fields("m_types", m_types);
}

} // namespace Vesk::Data
