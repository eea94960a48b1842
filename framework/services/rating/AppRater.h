#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/services/rating/IAppRater.h"

#include <cstdint>
#include <memory>

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::Attributes {
class IAttrStorage;
}

namespace Orvane::Hardware {
class IDeviceInfo;
}

namespace Orvane::Rating {

class AppRater;

/// Shows the prompt and opens the store's review page.
class IAppRaterGUI : public virtual Support::Object {
public:
    /// True when a prompt was shown, or answered already.
    virtual bool Show(bool showLaterButton) = 0;
    virtual void Rate() = 0;
    /// The rater that hears the answers.
    virtual void SetAppRater(AppRater* rater) = 0;
};

/// Counts uses and significant events of each app version in a stored record, and decides from them whether the
/// player may be asked to rate the game.
class AppRater : public IAppRater, public Support::IDisposable {
public:
    static constexpr const char* StorageKey = "AppRaterInfo";
    static constexpr std::int64_t DayInSeconds = 86400;
    static constexpr int DefaultUsesUntilPrompt = 20;
    static constexpr int DefaultEventsUntilPrompt = -1;
    static constexpr std::int64_t DefaultDaysUntilPrompt = 30;
    static constexpr std::int64_t DefaultDaysBeforeReminding = 1;
    static constexpr int DefaultUserLevelUntilPrompt = 20;
    static constexpr int DefaultMaxPromptsPerDay = -1;

    int UsesUntilPrompt = DefaultUsesUntilPrompt;
    /// -1 never blocks.
    int EventsUntilPrompt = DefaultEventsUntilPrompt;
    std::int64_t DaysUntilPrompt = DefaultDaysUntilPrompt;
    std::int64_t DaysBeforeReminding = DefaultDaysBeforeReminding;
    int UserLevelUntilPrompt = DefaultUserLevelUntilPrompt;
    /// Negative for no limit.
    int MaxPromptsPerDay = DefaultMaxPromptsPerDay;
    /// Whether a rating of an earlier version also counts.
    bool AnyVersionRateIsValid = false;

    /// Without app events, returns from the background are not counted.
    AppRater(std::shared_ptr<Hardware::IDeviceInfo> deviceInfo, std::shared_ptr<Attributes::IAttrStorage> storage,
             std::shared_ptr<AppEvents::IAppEvents> appEvents = nullptr);

    void SetGUI(std::shared_ptr<IAppRaterGUI> gui);
    /// Starts a new day window when the last one is over.
    void Init() { ResetDay(); }

    void SetGetUserLevel(GetUserLevelDelegate getUserLevel) override { m_getUserLevel = std::move(getUserLevel); }
    void ShowRateView() override;
    void IncrementUsesCounts(bool canPromptForRating) override { Count("usesUntilPrompt", canPromptForRating); }
    void IncrementEventCounts(bool canPromptForRating) override { Count("eventsUntilPrompt", canPromptForRating); }
    void ResetStatistics() override;
    void OnRequestResult(RateRequestResult result) override;
    void OnRequestResultEvent() { OnRequestResultAction.Raise(); }
    void Dispose() override;

    virtual void RemoveKeys();
    void RemoveKey(const std::string& key);
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] const Attributes::AttrDic& Record() const { return m_record; }

protected:
    [[nodiscard]] virtual bool PreRatingCustomConditionsHaveBeenMet();

private:
    void OnWasOnBackground() { IncrementUsesCounts(true); }
    void ResetDay();
    void Count(std::string_view counter, bool canPromptForRating);
    [[nodiscard]] bool RatingConditionsHaveBeenMet();
    [[nodiscard]] bool IsConnected() const;
    /// Loads the record, with each date no later than now and each count no lower than 0.
    void Load();
    [[nodiscard]] bool KeepWithinReach();
    void Save();
    /// A fresh record of the running version, with the times given.
    void WriteRecord(std::int64_t firstUse, std::int64_t dayStart);
    [[nodiscard]] std::string RunningVersion() const;

    std::shared_ptr<Hardware::IDeviceInfo> m_deviceInfo;
    std::shared_ptr<Attributes::IAttrStorage> m_storage;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    Attributes::AttrDic m_record;
    std::shared_ptr<IAppRaterGUI> m_gui;
    GetUserLevelDelegate m_getUserLevel;
};

} // namespace Orvane::Rating
