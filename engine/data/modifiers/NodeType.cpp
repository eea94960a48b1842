/*
 * Lists a line cell's direction, group and head or tail mark for storage.
 */
#include "engine/data/modifiers/NodeType.h"

#include "host/assets/Fields.h"

namespace Plugins::Data::Modifiers {

void NodeType::Describe(Host::Fields& fields) {
    fields("m_direction", m_direction);
    fields("m_groupID", m_groupID);
    fields("m_headTail", m_headTail);
}

} // namespace Plugins::Data::Modifiers
