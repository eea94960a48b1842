#pragma once

#include "support/Object.h"

#include <memory>
#include <string>

namespace Orvane::Utils {

/// Something that stored data refers to by an id.
class IIdentifiedItem : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::string GetId() const = 0;
};

/// A stored field that names an item by its id, and finds it on first use.
template <class Item>
class IdentifiedItemReference {
public:
    virtual ~IdentifiedItemReference() = default;

    [[nodiscard]] const std::string& Id() const { return m_id; }

    /// Asks again for as long as nothing is found.
    [[nodiscard]] std::shared_ptr<Item> Get() const {
        if (!m_cachedItem) {
            m_cachedItem = GetItem(m_id);
        }
        return m_cachedItem;
    }
    operator std::shared_ptr<Item>() const { return Get(); }

    void Describe(auto& fields) { fields("_id", m_id); }
    void OnLoaded() { m_cachedItem.reset(); }

protected:
    [[nodiscard]] virtual std::shared_ptr<Item> GetItem(const std::string& id) const = 0;

private:
    std::string m_id;
    mutable std::shared_ptr<Item> m_cachedItem;
};

} // namespace Orvane::Utils
