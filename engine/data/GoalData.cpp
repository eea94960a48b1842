/*
 * Names the fields through which goal kinds and single goals pass their state to `Host::Fields`.
 * The keys are plain strings, so renaming a member does not rename its key, and both have to be
 * kept in step by hand.
 */
#include "engine/data/GoalData.h"

#include "engine/data/ObjectiveTypeData.h"
#include "host/assets/Fields.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"

namespace Vesk::Data::Goals {

void GoalTypeData::Describe(Host::Fields& fields) {
    fields("m_goals", m_goals);
    fields("m_preview", m_preview);
    fields("m_goalTemplate", m_goalTemplate);
    fields("m_outputFormat", m_outputFormat);
}

} // namespace Vesk::Data::Goals

namespace Vesk::Data {

void GoalData::Describe(Host::Fields& fields) {
    fields("m_goal", m_goal);
    fields("m_counter", m_counter);
    fields("m_followCamera", m_followCamera);
    fields("m_followType", m_followType);
}

} // namespace Vesk::Data
