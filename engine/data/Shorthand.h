#pragma once

#include "host/assets/Fields.h"

namespace Vesk::Data {

/// For `ExpandContent`: reads a key that is no stored field, if it is there, and removes it.
template <class T>
void TakeField(Host::Json& content, const std::string& key, T& value) {
    if (content.Find(key) != nullptr) {
        Host::FieldReader(Host::FieldReader::Mode::Content, {}).Read(key, value, content.Take(key));
    }
}

} // namespace Vesk::Data
