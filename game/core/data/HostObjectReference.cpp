#include "game/core/data/HostObjectReference.h"

#include "host/assets/Fields.h"

namespace M3Core {

// A path that its reading refuses leaves the reference as it was, so that it never holds a path that names nothing
// while it still says it names something.
void HostObjectReferenceParent::Read(const Host::Json& json, Host::FieldReader& reader) {
    std::string path = Path;
    if (const auto* text = json.As<std::string>()) {
        path = *text;
    } else {
        Host::Fields fields;
        fields("Path", path);
        reader.ReadFields(fields, json);
    }
    const bool namesNothing = !reader.NamesContent(path, json);
    Path = std::move(path);
    m_namesNothing = namesNothing;
}

bool HostObjectReferenceParent::NamesADocument() const {
    return Names() && Host::GetResources().HoldsOutsideName(Path, ".json");
}

Host::Json HostObjectReferenceParent::Write() const {
    return Host::Json::Object{{"Path", Path}};
}

} // namespace M3Core
