/*
 * Declares the contract between attribution trackers and the manager that drives them. A tracker
 * takes the user id and the install report as calls and answers through its data event. The
 * manager owns the trackers jointly with whoever else holds them, subscribes to that event on
 * adding and unsubscribes on disposal. Login data, the debug flag and the logging delegate are set
 * from outside and read at the moment they are needed, so a later change counts from then on.
 */
#pragma once

#include "framework/backend/login/ILogin.h"
#include "framework/core/attributes/Attr.h"
#include "support/Event.h"

#include <map>

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::Attributes {
class IAttrStorage;
}

namespace Orvane::Marketing {

/// What a tracker heard from its service, passed on raw.
struct TrackerAttributionData {
    std::string trackerName;
    std::string data;

    // The tracker's text goes in unparsed: name A with data x=1 gives source A and detail x=1.
    [[nodiscard]] Attributes::AttrDic ToAttrDic() const { return {{"source", trackerName}, {"detail", data}}; }
};

/// One install-attribution service.
class IMarketingTracker : public virtual Support::IDisposable {
public:
    // The manager subscribes in AddTracker, so it hears only what is raised after that.
    Support::Event<const TrackerAttributionData&> OnDataReceived;

    /// Unique among the trackers of a manager.
    [[nodiscard]] virtual std::string Name() const = 0;
    // The manager does not call this; whoever creates the tracker must, after setting its keys.
    virtual void Init() = 0;
    virtual void SetUserID(const std::string& userId) = 0;
    // Receives true on the run that found no stored mark, false on later ones.
    virtual void TrackInstall(bool isNewInstall) = 0;
    virtual void SetDebugMode(bool debug) = 0;
};

/// Tells the attribution services who plays and that the app was installed, once per run.
class IMarketingAttributionManager : public virtual Support::IDisposable {
public:
    /// Throws when a tracker of that name is there already.
    virtual void AddTracker(std::shared_ptr<IMarketingTracker> tracker) = 0;
    // Null when no tracker has that name.
    [[nodiscard]] virtual std::shared_ptr<IMarketingTracker> GetTracker(const std::string& name) const = 0;
    virtual void OnGameLoaded() = 0;
    virtual void TrackInstall() = 0;
    [[nodiscard]] virtual bool DebugMode() const = 0;
    virtual void SetDebugMode(bool debug) = 0;
    virtual void OnTrackerReceivedData(const TrackerAttributionData& data) = 0;
    [[nodiscard]] virtual std::shared_ptr<Login::ILoginData> LoginData() const = 0;
    virtual void SetLoginData(std::shared_ptr<Login::ILoginData> loginData) = 0;
    // Returned by reference, so it shows a delegate set later and must not outlive the manager.
    [[nodiscard]] virtual const Login::TrackEventDelegate& TrackEvent() const = 0;
    virtual void SetTrackEvent(Login::TrackEventDelegate trackEvent) = 0;
};

class OrvaneMarketingAttributionManager : public IMarketingAttributionManager {
public:
    static constexpr const char* MarketingLogEventName = "log.marketing";
    // Changing this key would make existing installs count as new once more, because their mark
    // lies under the old one.
    static constexpr const char* AppPreviouslyInstalledForMarketing = "vantor_app_previously_installed_for_marketing";

    /// Remembers at once that the app has run.
    OrvaneMarketingAttributionManager(std::shared_ptr<AppEvents::IAppEvents> appEvents,
                                      std::shared_ptr<Attributes::IAttrStorage> storage);

    void AddTracker(std::shared_ptr<IMarketingTracker> tracker) override;
    std::shared_ptr<IMarketingTracker> GetTracker(const std::string& name) const override;
    /// Reports the install at the first game load of the manager only.
    void OnGameLoaded() override;
    // Does not look at the tracked flag: each direct call reports to the trackers again.
    void TrackInstall() override;
    bool DebugMode() const override { return m_debugMode; }
    void SetDebugMode(bool debug) override { m_debugMode = debug; }
    void OnTrackerReceivedData(const TrackerAttributionData& data) override;
    std::shared_ptr<Login::ILoginData> LoginData() const override { return m_loginData; }
    // Has to happen before the game load, as TrackInstall reads the user id only at that moment.
    void SetLoginData(std::shared_ptr<Login::ILoginData> loginData) override { m_loginData = std::move(loginData); }
    const Login::TrackEventDelegate& TrackEvent() const override { return m_trackEvent; }
    void SetTrackEvent(Login::TrackEventDelegate trackEvent) override { m_trackEvent = std::move(trackEvent); }
    void Dispose() override;

    // True once TrackInstall has run through, even if there were no trackers to tell.
    [[nodiscard]] bool Tracked() const { return m_tracked; }

private:
    // A vector rather than a map, so trackers are told in the order they were added. The name is
    // copied on adding and serves as the key from then on.
    std::vector<std::pair<std::string, std::shared_ptr<IMarketingTracker>>> m_trackers;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<Attributes::IAttrStorage> m_storage;
    // Describes the state before this run and is fixed by the constructor.
    bool m_appPreviouslyInstalled = false;
    bool m_tracked = false;
    bool m_debugMode = false;
    // May stay null, which TrackInstall turns into an empty user id.
    std::shared_ptr<Login::ILoginData> m_loginData;
    Login::TrackEventDelegate m_trackEvent;
};

} // namespace Orvane::Marketing
