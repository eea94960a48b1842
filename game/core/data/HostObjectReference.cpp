#include "game/core/data/HostObjectReference.h"

#include "host/assets/Fields.h"

namespace M3Core {

void HostObjectReferenceParent::Read(const Host::Json& json, Host::FieldReader& reader) {
    if (const auto* path = json.As<std::string>()) {
        Path = *path;
    } else {
        Host::Fields fields;
        fields("Path", Path);
        reader.ReadFields(fields, json);
    }
    m_namesNothing = reader.ReadContentName(Path, json).empty();
}

bool HostObjectReferenceParent::NamesADocument() const {
    return Names() && Host::GetResources().HoldsOutsideName(Path, ".json");
}

Host::Json HostObjectReferenceParent::Write() const {
    return Host::Json::Object{{"Path", Path}};
}

} // namespace M3Core
