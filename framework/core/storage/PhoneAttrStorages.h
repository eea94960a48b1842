#pragma once

#include "framework/core/storage/AttrStorages.h"
#include "host/platform/Bridge.h"
#include "support/Event.h"

namespace Orvane::IosKeychain {

/// One text in the iOS keychain.
class IKeychainItem {
public:
    virtual ~IKeychainItem() = default;

    [[nodiscard]] virtual std::optional<std::string> Value() const = 0;
    virtual void SetValue(const std::string& value) = 0;
    virtual void Clear() = 0;
};

} // namespace Orvane::IosKeychain

namespace Orvane::Attributes {

/// Keeps its trees in the Android store that the maker's applications share.
class PersistentAttrStorage : public TextAttrStorage, public Support::IDisposable {
public:
    PersistentAttrStorage(const std::string& deviceUid, std::string customPrefix, std::string groupPrefix = {});

    /// A missing key loads as the empty value.
    [[nodiscard]] std::optional<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Attr& attr) override;
    void Remove(const std::string& key) override;
    [[nodiscard]] bool Has(const std::string& key) override;
    void Dispose() override { m_store.reset(); }

    /// Raised only through `OnExceptionThrown`, by whoever hears of a failure on the Android side.
    Support::Event<const std::exception&> ExceptionThrown;
    void OnExceptionThrown(const std::exception& exception) const { ExceptionThrown.Raise(exception); }

private:
    [[nodiscard]] Host::IBridgeObject& Store() const;

    std::string m_groupPrefix;
    std::string m_customPrefix;
    Host::BridgeObject m_store;
};

/// Keeps each tree in an item of the iOS keychain, where it survives the application's removal.
class KeychainAttrStorage : public TextAttrStorage {
public:
    using ItemFactory = std::function<std::unique_ptr<IosKeychain::IKeychainItem>(
        const std::string& id, const std::string& accessGroup, const std::string& service)>;

    /// An empty access group or service is the application's default.
    explicit KeychainAttrStorage(ItemFactory makeItem, std::string prefix = {}, std::string accessGroup = {},
                                 std::string service = {})
        : Prefix(std::move(prefix)), AccessGroup(std::move(accessGroup)), Service(std::move(service)),
          m_makeItem(std::move(makeItem)) {}

    std::string Prefix;
    std::string AccessGroup;
    std::string Service;

    [[nodiscard]] std::optional<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Attr& attr) override {
        Item(key)->SetValue(Serializer->SerializeString(attr));
    }
    void Remove(const std::string& key) override { Item(key)->Clear(); }
    [[nodiscard]] bool Has(const std::string& key) override { return Item(key)->Value().has_value(); }

private:
    [[nodiscard]] std::unique_ptr<IosKeychain::IKeychainItem> Item(const std::string& key) const;

    ItemFactory m_makeItem;
};

} // namespace Orvane::Attributes
