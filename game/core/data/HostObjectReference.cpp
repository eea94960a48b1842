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
    // A file's name ends at a NUL, so such a path would name another resource than it shows.
    if (Path.find('\0') != std::string::npos) {
        reader.Expected("a resource path without a NUL", json);
    }
}

Host::Json HostObjectReferenceParent::Write() const {
    return Host::Json::Object{{"Path", Path}};
}

} // namespace M3Core
