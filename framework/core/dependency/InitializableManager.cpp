#include "framework/core/dependency/InitializableManager.h"

#include "support/OrderedMap.h"

namespace Orvane::Dependency {

void InitializableManager::Initialize() {
    Support::OrderedMap<std::shared_ptr<IInitializable>, int> bindingCounts;
    for (const auto& initializable : m_container.ResolveList<IInitializable>()) {
        if (initializable) {
            ++bindingCounts[initializable];
        }
    }
    for (const auto& [initializable, count] : bindingCounts) {
        // Counted before the call, which may load a scene and so start another pass.
        for (int& done = m_initialized[initializable.get()]; done < count;) {
            ++done;
            initializable->Initialize(m_container);
        }
    }
}

} // namespace Orvane::Dependency
