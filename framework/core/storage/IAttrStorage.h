#pragma once

#include "framework/core/attributes/Attr.h"
#include "support/Object.h"

#include <functional>

namespace Orvane::Attributes {

/// Keeps trees under keys between runs.
class IAttrStorage : public virtual Support::Object {
public:
    /// Nothing for a missing key. A damaged value throws what its parser throws.
    [[nodiscard]] virtual std::optional<Attr> Load(const std::string& key) = 0;
    virtual void Save(const std::string& key, const Attr& attr) = 0;
    virtual void Remove(const std::string& key) = 0;
    [[nodiscard]] virtual bool Has(const std::string& key) = 0;
    /// Told by the owner of a loaded value that the value cannot be used, which only the owner can tell. A storage
    /// that keeps a last good copy brings back the copy's value if `usable` accepts it, and answers it; the others
    /// answer nothing.
    [[nodiscard]] virtual std::optional<Attr> Recover(const std::string& /*key*/,
                                                      const std::function<bool(const Attr&)>& /*usable*/) {
        return std::nullopt;
    }
};

} // namespace Orvane::Attributes
