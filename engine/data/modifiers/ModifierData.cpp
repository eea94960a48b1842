/*
 * Creates modifier placements from their kind and converts them to and from content. Reading finds
 * the kind first, lets it create a placement with the family's defaults, and then applies the
 * remaining stored fields to that placement.
 */
#include "engine/data/modifiers/ModifierData.h"

#include "engine/data/SettingsData.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"

namespace Vesk::Data::Modifiers {

// NewPlacement picks the family's class, and the virtual Initialize then runs that class's own
// defaults.
std::shared_ptr<ModifierData> ModifierTypeData::CreateDataInstance(const SettingsData& settings) const {
    auto placement = NewPlacement();
    placement->Initialize(*this, settings);
    return placement;
}

void ModifierTypeData::Describe(Host::Fields& fields) {
    Entity::Describe(fields);
    fields("m_hasEdges", m_hasEdges);
    fields("m_modifierTemplate", m_modifierTemplate);
    fields("m_previews", m_previews);
    fields("m_animations", m_animations);
}

void ModifierData::Initialize(const ModifierTypeData& type, const SettingsData&) {
    SetType(&type);
}

std::shared_ptr<ModifierData> ModifierData::Clone() const {
    // A family that does not override this fails at run time, not when it is compiled.
    throw Support::NotSupportedException("Inherited classes from ModifierData must override Clone() method.");
}

void ModifierData::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
}

} // namespace Vesk::Data::Modifiers

namespace Host {

using Vesk::Data::SettingsData;
using Vesk::Data::Modifiers::ModifierData;
using Vesk::Data::Modifiers::ModifierTypeData;

void FieldTraits<AssetPtr<ModifierData>>::Read(Pointer& placement, const Json& json, FieldReader& reader) {
    if (json.IsNull()) {
        placement = nullptr;
        return;
    }
    // A bare path is wrapped as an object with a "type", so both forms take the same route below.
    Json rest = json.As<std::string>() != nullptr ? Json::Object{{"type", json}} : reader.ReadObject(json);
    rest.Take("$type");

    AssetPtr<ModifierTypeData> kind;
    // The member's own key wins over the short one. Taking it out leaves only the placement's
    // settings in the rest.
    reader.Read("type", kind, rest.Take(rest.Find("m_type") != nullptr ? "m_type" : "type"));
    if (!kind) {
        reader.Fail("a modifier needs the \"type\" that it is of");
    }

    const auto settings = GetResources().Load<SettingsData>("SettingsData");
    // The settings passed here may be a temporary that ends with this statement, so Initialize
    // must not keep a reference to them.
    const auto created = kind->CreateDataInstance(settings ? *settings : SettingsData());
    reader.ReadStored(*created, rest);
    placement = created;
}

Json FieldTraits<AssetPtr<ModifierData>>::Write(const Pointer& placement) {
    return Detail::WritePointer(placement.get(), typeid(ModifierData));
}

} // namespace Host
