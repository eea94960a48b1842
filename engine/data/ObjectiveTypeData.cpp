/*
 * Copies settings between objectives of one kind, names their stored fields, and creates
 * objectives from an `ObjectiveType`. Each `CopyFromData` tests the source by a cast and leaves
 * the target as it was when the kinds differ. `ObjectivesFactory` looks up the default name in
 * `EnumNames`, has `NewObjective` pick the class, and then sets the name.
 */
#include "engine/data/ObjectiveTypeData.h"

#include "host/assets/Fields.h"
#include "support/Text.h"

namespace Vesk::Data::Goals {

void IPieceObjective::CopyFromData(const ObjectiveTypeData* data) {
    const auto* source = dynamic_cast<const IPieceObjective*>(data);
    // The cast alone is not enough here: destroy-piece and collect objectives share this base
    // class, and only the type tells them apart. A null `data` also ends as a null `source`.
    if (source != nullptr && source->GetObjectiveType() == GetObjectiveType()) {
        m_type = source->m_type;
        m_color = source->m_color;
    }
}

void IPieceObjective::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
    fields("m_color", m_color);
}

void DestroyColorTypeData::CopyFromData(const ObjectiveTypeData* data) {
    if (const auto* source = dynamic_cast<const DestroyColorTypeData*>(data)) {
        m_color = source->m_color;
    }
}

void DestroyColorTypeData::Describe(Host::Fields& fields) {
    fields("m_color", m_color);
}

void DestroyBlockerTypeData::CopyFromData(const ObjectiveTypeData* data) {
    if (const auto* source = dynamic_cast<const DestroyBlockerTypeData*>(data)) {
        m_typeList = source->m_typeList;
        // `CountGoal` is the opposite of this flag, so the copy also takes over where the amount
        // to reach comes from.
        m_destroyAll = source->m_destroyAll;
    }
}

void DestroyBlockerTypeData::Describe(Host::Fields& fields) {
    fields("m_typeList", m_typeList);
    fields("m_targetPrioritizesHigherLayersInSet", m_targetPrioritizesHigherLayersInSet);
    fields("m_destroyAll", m_destroyAll);
}

void AreaBoundTypeData::CopyFromData(const ObjectiveTypeData* data) {
    if (const auto* source = dynamic_cast<const AreaBoundTypeData*>(data)) {
        m_areaTag = source->m_areaTag;
    }
}

void AreaBoundTypeData::Describe(Host::Fields& fields) {
    fields("ForceResizeOthersWhenCompleted", m_forceResizeOthers);
    fields("m_areaTag", m_areaTag);
}

namespace {

std::shared_ptr<ObjectiveTypeData> NewObjective(ObjectiveType type) {
    switch (type) {
    case ObjectiveType::DestroyPiece: return std::make_shared<DestroyPieceTypeData>();
    case ObjectiveType::DestroyColor: return std::make_shared<DestroyColorTypeData>();
    case ObjectiveType::DestroyBlocker: return std::make_shared<DestroyBlockerTypeData>();
    case ObjectiveType::Collect: return std::make_shared<CollectTypeData>();
    case ObjectiveType::Spread: return std::make_shared<SpreadObjectiveTypeData>();
    case ObjectiveType::Score: return std::make_shared<ScoreTypeData>();
    case ObjectiveType::Reveal: return std::make_shared<RevealTypeData>();
    case ObjectiveType::DynamicReveal: return std::make_shared<DynamicRevealTypeData>();
    case ObjectiveType::AreaBound: return std::make_shared<AreaBoundTypeData>();
    }
    // Reached by a number cast to the enum that matches no case, such as 9; both `Generate`
    // overloads pass the null on.
    return nullptr;
}

} // namespace

std::shared_ptr<ObjectiveTypeData> ObjectivesFactory::Generate(ObjectiveType type) {
    const std::vector<std::string> names = Support::Split(EnumNames(type), ' ');
    // The value doubles as the position in the name list: `Score` is 5, and names[5] is "Score". A
    // new type therefore needs the same place in the enum and in `EnumNames`, and a case in
    // `NewObjective`. A negative value becomes a huge index and fails the range check.
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? Generate(type, names[index]) : nullptr;
}

std::shared_ptr<ObjectiveTypeData> ObjectivesFactory::Generate(ObjectiveType type, std::string name) {
    auto objective = NewObjective(type);
    if (objective) {
        objective->SetName(std::move(name));
    }
    return objective;
}

} // namespace Vesk::Data::Goals
