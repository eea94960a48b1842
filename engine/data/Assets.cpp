/*
 * Looks up templates by index with a bounds check, and describes the stored weight of entities.
 */
#include "engine/data/Assets.h"

#include "host/assets/Fields.h"

namespace Vesk::Data {

const Host::SceneObject* TemplateAt(const std::vector<TemplateRef>& templates, int index) {
    return index >= 0 && index < std::ssize(templates) ? templates[index].Get() : nullptr;
}

const Host::SceneObject* TemplateAtOrFirst(const std::vector<TemplateRef>& templates, int index) {
    // With an empty list index 0 fails the check in TemplateAt too, which gives the null.
    return TemplateAt(templates, index >= 0 && index < std::ssize(templates) ? index : 0);
}

void Entity::Describe(Host::Fields& fields) {
    fields("m_weight", m_weight);
}

} // namespace Vesk::Data
