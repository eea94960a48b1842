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
    /// Says what the value under a key holds, which only the owner of the key can tell. A storage that keeps a last
    /// good copy gives the copy's value in place of one that `holds` refuses, or that is missing while the copy holds
    /// one; the others keep what they have.
    virtual void SetKind(const std::string& /*key*/, const std::function<bool(const Attr&)>& /*holds*/) {}
    /// Makes what `Save` has handed on reach the disk before it returns, for a caller that must know that it did:
    /// throws `Support::IOException` when it cannot. A storage that writes at once has nothing more to do.
    virtual void Flush() {}
};

} // namespace Orvane::Attributes
