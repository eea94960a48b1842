/*
 * Reports an app install to a set of attribution trackers when the game has loaded. Construction
 * reads whether an earlier run left its mark in storage, and the game-loaded event later triggers
 * the report with that answer and the user id. Trackers and login data therefore have to be in
 * place before that event. Data that trackers send back goes the other way, through the manager to
 * a logging delegate, and only in debug mode.
 */
#include "framework/services/marketing/MarketingAttribution.h"

#include "framework/core/events/IAppEvents.h"
#include "framework/core/storage/IAttrStorage.h"

namespace Orvane::Marketing {

// The event source may be null, in which case TrackInstall has to be called by hand; the storage
// is used unchecked and must not be null.
OrvaneMarketingAttributionManager::OrvaneMarketingAttributionManager(std::shared_ptr<AppEvents::IAppEvents> appEvents,
                                                                     std::shared_ptr<Attributes::IAttrStorage> storage)
    : m_appEvents(std::move(appEvents)), m_storage(std::move(storage)) {
    if (m_appEvents) {
        m_appEvents->GameWasLoaded().Add(0, this, &OrvaneMarketingAttributionManager::OnGameLoaded);
    }
    // The old mark is read before the new one is written. On a first run the member stays false
    // while storage already holds true, so this run still reports a new install and the next one
    // does not.
    if (const auto stored = m_storage->Load(AppPreviouslyInstalledForMarketing)) {
        m_appPreviouslyInstalled = stored->ToBool();
    }
    if (!m_appPreviouslyInstalled) {
        m_storage->Save(AppPreviouslyInstalledForMarketing, true);
    }
}

void OrvaneMarketingAttributionManager::AddTracker(std::shared_ptr<IMarketingTracker> tracker) {
    const std::string name = tracker->Name();
    // Checked before subscribing, so a rejected tracker is left without a handler of this manager.
    if (GetTracker(name)) {
        throw Support::ArgumentException("A tracker named " + name + " is there already.");
    }
    tracker->OnDataReceived.Add(this, &OrvaneMarketingAttributionManager::OnTrackerReceivedData);
    m_trackers.emplace_back(name, std::move(tracker));
}

std::shared_ptr<IMarketingTracker> OrvaneMarketingAttributionManager::GetTracker(const std::string& name) const {
    // A linear search by name; an unknown name gives null, which AddTracker relies on.
    const auto found = std::ranges::find(m_trackers, name, [](const auto& entry) { return entry.first; });
    return found != m_trackers.end() ? found->second : nullptr;
}

void OrvaneMarketingAttributionManager::OnGameLoaded() {
    TrackInstall();
    if (m_appEvents) {
        // Unsubscribing after the report keeps a later game load from reporting the install again.
        m_appEvents->GameWasLoaded().Remove(this, &OrvaneMarketingAttributionManager::OnGameLoaded);
    }
}

void OrvaneMarketingAttributionManager::TrackInstall() {
    // Without login data the trackers receive an empty user id rather than none.
    const std::string userId = m_loginData ? std::to_string(m_loginData->UserId()) : std::string();
    for (const auto& [name, tracker] : m_trackers) {
        // The user id goes first so that the tracker has it when the install is reported.
        tracker->SetUserID(userId);
        tracker->TrackInstall(!m_appPreviouslyInstalled);
    }
    m_tracked = true;
}

void OrvaneMarketingAttributionManager::OnTrackerReceivedData(const TrackerAttributionData& data) {
    // An unset delegate or debug mode being off drops the data silently.
    if (m_debugMode && m_trackEvent) {
        m_trackEvent(MarketingLogEventName, data.ToAttrDic(), nullptr);
    }
}

void OrvaneMarketingAttributionManager::Dispose() {
    for (const auto& [name, tracker] : m_trackers) {
        tracker->OnDataReceived.Remove(this, &OrvaneMarketingAttributionManager::OnTrackerReceivedData);
    }
    if (m_appEvents) {
        // Needed when the manager goes before the game has loaded, since the event would otherwise
        // still refer to it.
        m_appEvents->GameWasLoaded().Remove(this, &OrvaneMarketingAttributionManager::OnGameLoaded);
    }
}

} // namespace Orvane::Marketing
