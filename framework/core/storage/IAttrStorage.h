#pragma once

#include "framework/core/attributes/Attr.h"
#include "support/Object.h"

namespace Orvane::Attributes {

/// Keeps trees under keys between runs.
class IAttrStorage : public virtual Support::Object {
public:
    /// Nothing for a missing key. A damaged value throws what its parser throws.
    [[nodiscard]] virtual std::optional<Attr> Load(const std::string& key) = 0;
    virtual void Save(const std::string& key, const Attr& attr) = 0;
    virtual void Remove(const std::string& key) = 0;
    [[nodiscard]] virtual bool Has(const std::string& key) = 0;
};

} // namespace Orvane::Attributes
