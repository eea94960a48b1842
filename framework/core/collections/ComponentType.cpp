#include "framework/core/collections/ComponentType.h"

#include <map>

namespace Orvane::Utils {

bool ComponentType::IsAssignableTo(ComponentType base) const {
    // Throwing is slow, and the answer never changes.
    thread_local std::map<std::pair<const Operations*, const Operations*>, bool> answers;
    const auto [answer, isNew] = answers.try_emplace({m_operations, base.m_operations});
    if (isNew) {
        answer->second = base.m_operations->catchesPointer(m_operations->throwPointer);
    }
    return answer->second;
}

} // namespace Orvane::Utils
