#pragma once

#include "framework/core/base/IAppInfo.h"
#include "host/platform/Bridge.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Utils {

/// An entry of the menu on the app's home-screen icon.
struct ShortcutItem {
    std::string Type;
    std::string Title;
    std::string Subtitle;
    std::string Icon;
};

/// Calls into the operating system: other apps, the store and sharing.
class INativeUtils : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool IsInstalled(const std::string& appId) = 0;
    virtual void OpenApp(const std::string& appId) = 0;
    virtual void OpenStore(const std::string& appId) = 0;
    virtual void OpenUpgrade() = 0;
    virtual void OpenReview() = 0;
    /// Without one, use `OpenReview`.
    [[nodiscard]] virtual bool SupportsReviewDialog() const = 0;
    virtual void DisplayReviewDialog() = 0;
    [[nodiscard]] virtual const std::vector<ShortcutItem>& ShortcutItems() const = 0;
    virtual void SetShortcutItems(std::vector<ShortcutItem> items) = 0;
    /// The fractions place the share sheet on the screen, where a platform lets them.
    virtual void Share(const std::string& text, const std::string& imageUrl, float frameX, float frameY) = 0;
};

/// Keeps the shortcut items and does nothing else.
class EmptyNativeUtils : public INativeUtils {
public:
    bool IsInstalled(const std::string&) override { return false; }
    void OpenApp(const std::string&) override {}
    void OpenStore(const std::string&) override {}
    void OpenUpgrade() override {}
    void OpenReview() override {}
    bool SupportsReviewDialog() const override { return false; }
    void DisplayReviewDialog() override {}
    const std::vector<ShortcutItem>& ShortcutItems() const override { return m_shortcutItems; }
    void SetShortcutItems(std::vector<ShortcutItem> items) override { m_shortcutItems = std::move(items); }
    void Share(const std::string&, const std::string&, float, float) override {}

private:
    std::vector<ShortcutItem> m_shortcutItems;
};

/// The base of the phones' implementations. What a platform does not override throws `Support::NotSupportedException`.
class HostNativeUtils : public EmptyNativeUtils {
public:
    explicit HostNativeUtils(std::shared_ptr<Hardware::IAppInfo> appInfo) : m_appInfo(std::move(appInfo)) {}

    void OpenApp(const std::string&) override { ThrowUnavailable("OpenApp"); }
    void OpenStore(const std::string&) override { ThrowUnavailable("OpenStore"); }
    void OpenUpgrade() override { OpenStore(AppId()); }
    void OpenReview() override { ThrowUnavailable("OpenReview"); }
    void DisplayReviewDialog() override { ThrowUnavailable("DisplayReviewDialog"); }
    void Share(const std::string&, const std::string&, float, float) override { ThrowUnavailable("Share"); }

protected:
    [[nodiscard]] std::string AppId() const { return m_appInfo->Id(); }

private:
    [[noreturn]] static void ThrowUnavailable(const std::string& operation);

    std::shared_ptr<Hardware::IAppInfo> m_appInfo;
};

class IosNativeUtils : public HostNativeUtils {
public:
    using HostNativeUtils::HostNativeUtils;
};

/// Reaches other apps through the package manager, and the store through its links.
class AndroidNativeUtils : public HostNativeUtils {
public:
    static constexpr const char* ShareUtilsFullClassName = "es.orvane.host.base.ShareUtils";
    static constexpr const char* FunctionShare = "share";

    explicit AndroidNativeUtils(std::shared_ptr<Hardware::IAppInfo> appInfo);

    bool IsInstalled(const std::string& appId) override;
    void OpenApp(const std::string& appId) override;
    void OpenStore(const std::string& appId) override;
    void OpenReview() override { OpenStore(AppId()); }
    void Share(const std::string& text, const std::string& imageUrl, float frameX, float frameY) override;

private:
    /// Null when not on Android.
    Host::BridgeObject m_shareClass;
};

} // namespace Orvane::Utils
