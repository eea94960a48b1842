#pragma once

#include "framework/core/storage/PhoneAttrStorages.h"

namespace Orvane::IosKeychain {

/// The keychain refused a change.
struct KeychainItemException : Support::Exception {
    explicit KeychainItemException(int status)
        : Exception("Keychain returned error " + std::to_string(status)), Status(status) {}

    int Status;
};

/// An item of the real keychain. Off iOS everything here throws `NotSupportedException`.
class KeychainItem : public IKeychainItem {
public:
    static constexpr char kSeparator = '.';
    /// The bridge's class that has the plug-in's functions.
    static constexpr const char* BridgeName = "KeychainBridge";

    /// Without an access group it is the app's default one, and without a service the access group.
    explicit KeychainItem(std::string id, const std::string& accessGroup = {}, const std::string& service = {});

    /// The factory that a `KeychainAttrStorage` takes.
    [[nodiscard]] static std::unique_ptr<IKeychainItem> Create(const std::string& id, const std::string& accessGroup,
                                                               const std::string& service);
    [[nodiscard]] static std::string DefaultAccessGroup();
    /// The first piece of the default access group.
    [[nodiscard]] static std::string SeedId();

    std::string Id, AccessGroup, Service;

    std::optional<std::string> Value() const override;
    void SetValue(const std::string& value) override;
    void Clear() override;

private:
    [[nodiscard]] std::vector<std::string> Record() const { return {Id, Service, AccessGroup}; }
};

} // namespace Orvane::IosKeychain
