/*
 * Reads, writes and clears one keychain entry through the iOS plug-in's bridge. The constructor
 * turns the given group and service into full names, and each later operation sends the id,
 * service and group to a plug-in function through Call. The default access group is held per
 * runtime, and the seed id that prefixes the names is cut from it.
 */
#include "framework/device/hardware/KeychainItem.h"

#include "framework/device/hardware/BridgeValues.h"
#include "framework/device/hardware/DeviceInfoBase.h"
#include "host/PerRuntime.h"
#include "host/platform/Platform.h"

namespace Orvane::IosKeychain {
namespace {

constexpr int kSuccess = 0;
constexpr int kItemNotFound = -25300;

struct ProcessFacts {
    Hardware::Cached<std::string> defaultAccessGroup;
};

// Throws before the bridge is touched on any other platform. The constructor comes through here
// too, as it asks for the default group.
Host::BridgeValue Call(const char* function, const Host::BridgeArguments& arguments = {}) {
    const Host::Platform& platform = Host::GetPlatform();
    if (platform.kind != Host::PlatformKind::IOS || !platform.bridge) {
        throw Support::NotSupportedException("Keychain is only supported on Ios");
    }
    return platform.bridge->Class(KeychainItem::BridgeName)->Call(function, arguments);
}

} // namespace

KeychainItem::KeychainItem(std::string id, const std::string& accessGroup, const std::string& service)
    : Id(std::move(id)) {
    // With the default group "AB.main" the seed id is "AB", so the group "shared" becomes
    // "AB.shared". An omitted service takes AccessGroup as it stands.
    const std::string seedId = SeedId();
    const std::string prefix = seedId.empty() ? "" : seedId + kSeparator;
    AccessGroup = accessGroup.empty() ? DefaultAccessGroup() : prefix + accessGroup;
    Service = service.empty() ? AccessGroup : prefix + service;
}

std::unique_ptr<IKeychainItem> KeychainItem::Create(const std::string& id, const std::string& accessGroup,
                                                    const std::string& service) {
    return std::make_unique<KeychainItem>(id, accessGroup, service);
}

std::string KeychainItem::DefaultAccessGroup() {
    return Host::PerRuntime<ProcessFacts>().defaultAccessGroup.Get(
        [] { return Hardware::TextOf(Call("QZHostKeychainGetDefaultAccessGroup")); });
}

std::string KeychainItem::SeedId() {
    const std::string group = DefaultAccessGroup();
    // Without a separator find gives npos, so the whole group is returned.
    return group.substr(0, group.find(kSeparator));
}

std::optional<std::string> KeychainItem::Value() const {
    return Hardware::TextOf(Call("QZHostKeychainGet", {Record()}));
}

void KeychainItem::SetValue(const std::string& value) {
    if (const int status = Call("QZHostKeychainSet", {Record(), value}).AsInt(); status != kSuccess) {
        throw KeychainItemException(status);
    }
}

void KeychainItem::Clear() {
    // An entry that is not there counts as cleared.
    if (const int status = Call("QZHostKeychainClear", {Record()}).AsInt();
        status != kSuccess && status != kItemNotFound) {
        throw KeychainItemException(status);
    }
}

} // namespace Orvane::IosKeychain
