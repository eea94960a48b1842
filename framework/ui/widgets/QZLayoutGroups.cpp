/*
 * Gives both layout groups their common defaults and describes a direction for each.
 */
#include "framework/ui/widgets/QZLayoutGroups.h"

#include "host/assets/Fields.h"

namespace Orvane::GUIControl {

QZHorizontalOrVerticalLayoutGroup::QZHorizontalOrVerticalLayoutGroup(int ownAxis)
    : HorizontalOrVerticalLayoutGroup(ownAxis) {
    // Set before fields are described, so these are starting values that content may still change
    // where the base describes them.
    m_childControl = {true, true};
    m_childForceExpand = {true, true};
}

void QZHorizontalLayoutGroup::Describe(Host::Fields& fields) {
    QZHorizontalOrVerticalLayoutGroup::Describe(fields);
    fields("direction", m_direction);
}

void QZVerticalLayoutGroup::Describe(Host::Fields& fields) {
    QZHorizontalOrVerticalLayoutGroup::Describe(fields);
    fields("direction", m_direction);
}

} // namespace Orvane::GUIControl
