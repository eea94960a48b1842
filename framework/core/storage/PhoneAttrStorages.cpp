/*
 * Keeps attribute trees as text in two phone stores, one reached through the Android bridge and
 * one through keychain items. Both serialize on saving and parse on loading with the tools of
 * their shared base.
 */
#include "framework/core/storage/PhoneAttrStorages.h"

#include "framework/core/base/AndroidContext.h"

namespace Orvane::Attributes {

// The custom prefix comes before the group prefix here, but the calls to the Java object pass the
// group first.
PersistentAttrStorage::PersistentAttrStorage(const std::string& deviceUid, std::string customPrefix,
                                             std::string groupPrefix)
    : m_groupPrefix(std::move(groupPrefix)), m_customPrefix(std::move(customPrefix)),
      m_store(Base::AndroidContext::Bridge().New("es.orvane.host.base.PersistentAttrStorage",
                                                 {Base::AndroidContext::CurrentActivity(), deviceUid})) {}

std::optional<Attr> PersistentAttrStorage::Load(const std::string& key) {
    return Parser->ParseString(Store().Call("getAttrForKey", {m_groupPrefix, m_customPrefix, key, ""}).AsString());
}

void PersistentAttrStorage::Save(const std::string& key, const Attr& attr) {
    Store().Call("setAttrForKey", {m_groupPrefix, m_customPrefix, key, Serializer->SerializeString(attr)});
}

void PersistentAttrStorage::Remove(const std::string& key) {
    Store().Call("removeAttrForKey", {m_groupPrefix, m_customPrefix, key});
}

bool PersistentAttrStorage::Has(const std::string& key) {
    return Store().Call("contains", {m_groupPrefix, m_customPrefix, key}).AsBool();
}

// `Dispose` leaves the handle empty, so later loads, saves, removals and checks throw here instead
// of following a null pointer.
Host::IBridgeObject& PersistentAttrStorage::Store() const {
    if (!m_store) {
        throw Support::InvalidOperationException("The storage has been disposed of.");
    }
    return *m_store;
}

std::optional<Attr> KeychainAttrStorage::Load(const std::string& key) {
    const auto text = Item(key)->Value();
    // An item without a value gives nothing, while an empty text still goes to the parser.
    return text ? Parser->ParseString(*text) : std::nullopt;
}

// Builds a new item on each call from the fields' present values, so changing `Prefix` redirects
// later calls. Prefix "a." and key "b" give the id "a.b".
std::unique_ptr<IosKeychain::IKeychainItem> KeychainAttrStorage::Item(const std::string& key) const {
    return m_makeItem(Prefix + key, AccessGroup, Service);
}

} // namespace Orvane::Attributes
