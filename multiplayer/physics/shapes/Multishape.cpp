#include "multiplayer/physics/shapes/Multishape.h"

namespace Rigid::Collision::Shapes {

Multishape::WorkingClone Multishape::RequestWorkingClone() const {
    const std::lock_guard lock(m_mutex);
    if (m_workingCloneStack.empty()) {
        m_workingCloneStack.push_back(CreateWorkingClone());
    }
    Multishape* clone = m_workingCloneStack.back().release();
    m_workingCloneStack.pop_back();
    clone->m_isClone = true;
    RefreshWorkingClone(*clone);
    return {clone, {this}};
}

void Multishape::ReturnWorkingClone(Multishape* clone) const {
    const std::lock_guard lock(m_mutex);
    m_workingCloneStack.emplace_back(clone);
}

void Multishape::UpdateShape() {
    {
        const std::lock_guard lock(m_mutex);
        m_workingCloneStack.clear();
    }
    Shape::UpdateShape();
}

} // namespace Rigid::Collision::Shapes
