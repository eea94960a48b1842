/*
 * Decides when to ask the user for a rating and remembers the answers. Its state is one record,
 * kept in m_record and stored under StorageKey; Count raises a counter in it, saves, and may then
 * show the prompt if the conditions hold and the device is online. The user's choice comes back
 * through OnRequestResult, which updates the record for later checks. Loading goes through
 * KeepWithinReach, which repairs dates and counts that are out of range.
 */
#include "framework/services/rating/AppRater.h"

#include "framework/core/events/IAppEvents.h"
#include "framework/core/storage/IAttrStorage.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "support/Format.h"

namespace Orvane::Rating {
namespace {

using Attributes::AttrDic;
namespace TimeUtils = Utils::TimeUtils;

constexpr const char* kRecordKeys[] = {
    "CurrentVersion",  "usesUntilPrompt", "eventsUntilPrompt",   "firstUseDate",   "ratedCurrentVersion",
    "ratedAnyVersion", "declineToRate",   "reminderRequestDate", "promptsLastDay", "dateStartLastDay"};

} // namespace

AppRater::AppRater(std::shared_ptr<Hardware::IDeviceInfo> deviceInfo, std::shared_ptr<Attributes::IAttrStorage> storage,
                   std::shared_ptr<AppEvents::IAppEvents> appEvents)
    : m_deviceInfo(std::move(deviceInfo)), m_storage(std::move(storage)), m_appEvents(std::move(appEvents)) {
    if (m_appEvents) {
        m_appEvents->WasOnBackground().Add(0, this, &AppRater::OnWasOnBackground);
    }
}

void AppRater::SetGUI(std::shared_ptr<IAppRaterGUI> gui) {
    m_gui = std::move(gui);
    if (m_gui) {
        // Hands over a plain pointer to this rater, which therefore has to outlive its use there.
        m_gui->SetAppRater(this);
    }
}

void AppRater::Dispose() {
    if (m_appEvents) {
        m_appEvents->WasOnBackground().Remove(this, &AppRater::OnWasOnBackground);
    }
}

void AppRater::ShowRateView() {
    // A prompt counts against the daily limit only when Show returns true.
    if (m_gui && m_gui->Show(true)) {
        m_record.Set("promptsLastDay", m_record["promptsLastDay"].ToInt() + 1);
        Save();
    }
}

void AppRater::ResetStatistics() {
    // Zero dates stand for unset: the next Count puts now into firstUseDate, and ResetDay sees a
    // day long past and starts a new one.
    WriteRecord(0, 0);
    Save();
    Load();
}

void AppRater::OnRequestResult(RateRequestResult result) {
    switch (result) {
    case RateRequestResult::Decline: m_record.Set("declineToRate", true); break;
    case RateRequestResult::Delay: m_record.Set("reminderRequestDate", TimeUtils::Timestamp()); break;
    case RateRequestResult::Accept:
        if (m_gui) {
            m_gui->Rate();
        }
        m_record.Set("ratedCurrentVersion", true);
        m_record.Set("ratedAnyVersion", true);
        break;
    }
    Save();
    // Comes after Save, so the choice is already stored when this runs.
    OnRequestResultEvent();
}

void AppRater::RemoveKeys() {
    RemoveKey(StorageKey);
    // The record lives under StorageKey; its field names are also removed as storage keys of their
    // own.
    for (const char* key : kRecordKeys) {
        RemoveKey(key);
    }
}

void AppRater::RemoveKey(const std::string& key) {
    m_storage->Remove(key);
}

std::string AppRater::ToString() const {
    // Without a level source, 0 is printed as the current level.
    return Support::Format("Config:\n[UsesUntilPrompt={0}, EventsUntilPrompt={1}, DaysUntilPrompt={2}, "
                           "DaysBeforeReminding={3}, UserLevelUntilPrompt={4}, CurrentUserLevel={5}, "
                           "MaxPromptsPerDay={6}, AnyVersionRateIsValid={7}]\nStatistics:\n[{8}]",
                           UsesUntilPrompt, EventsUntilPrompt, DaysUntilPrompt, DaysBeforeReminding,
                           UserLevelUntilPrompt, m_getUserLevel ? m_getUserLevel() : 0, MaxPromptsPerDay,
                           AnyVersionRateIsValid, m_record.ToString());
}

bool AppRater::PreRatingCustomConditionsHaveBeenMet() {
    const std::int64_t now = TimeUtils::Timestamp();
    // With DaysUntilPrompt 3, the first use has to lie at least 3 * DayInSeconds back. A reminder
    // date of 0 counts the whole timestamp as elapsed, and without a level source the level isn't
    // checked.
    return now - m_record["firstUseDate"].ToLong() >= DaysUntilPrompt * DayInSeconds &&
           m_record["usesUntilPrompt"].ToInt() >= UsesUntilPrompt &&
           m_record["eventsUntilPrompt"].ToInt() >= EventsUntilPrompt &&
           now - m_record["reminderRequestDate"].ToLong() >= DaysBeforeReminding * DayInSeconds &&
           (!m_getUserLevel || m_getUserLevel() >= UserLevelUntilPrompt) && !m_record["ratedCurrentVersion"].ToBool();
}

void AppRater::ResetDay() {
    const std::int64_t now = TimeUtils::Timestamp();
    if (!m_storage->Has(StorageKey)) {
        WriteRecord(now, now);
        Save();
        return;
    }
    // Replaces m_record by the stored one, so changes not yet saved are lost; Count saves before
    // it gets here.
    Load();
    // The day starts at the stored time and not at midnight; exactly DayInSeconds later it is
    // still the same day.
    if (now - m_record["dateStartLastDay"].ToLong() > DayInSeconds) {
        m_record.Set("promptsLastDay", 0);
        m_record.Set("dateStartLastDay", now);
        Save();
    }
}

void AppRater::Count(std::string_view counter, bool canPromptForRating) {
    const std::int64_t now = TimeUtils::Timestamp();
    if (m_storage->Has(StorageKey)) {
        Load();
    } else {
        WriteRecord(now, now);
    }
    if (m_record["CurrentVersion"].ToString() == RunningVersion()) {
        // Zero after ResetStatistics; the waiting period then runs from this use.
        if (m_record["firstUseDate"].ToLong() == 0) {
            m_record.Set("firstUseDate", now);
        }
        m_record.Set(counter, m_record[counter].ToInt() + 1);
    } else {
        // A new version starts counting afresh, with this one use.
        WriteRecord(now, now);
        m_record.Set("usesUntilPrompt", 1);
    }
    Save();
    // A prompt held back here, for instance for lack of a connection, is considered again at a
    // later Count.
    if (canPromptForRating && RatingConditionsHaveBeenMet() && IsConnected()) {
        ShowRateView();
    }
}

bool AppRater::RatingConditionsHaveBeenMet() {
    // Runs first so that the daily count tested at the end belongs to the current day.
    ResetDay();
    if (m_record["declineToRate"].ToBool() || (AnyVersionRateIsValid && m_record["ratedAnyVersion"].ToBool())) {
        return false;
    }
    if (!PreRatingCustomConditionsHaveBeenMet()) {
        return false;
    }
    // A negative limit means no limit and 0 means no prompts; with 2, a count of 0 or 1 lets
    // another through.
    return MaxPromptsPerDay < 0 || m_record["promptsLastDay"].ToInt() < MaxPromptsPerDay;
}

bool AppRater::IsConnected() const {
    const Hardware::INetworkInfoStatus status = m_deviceInfo->NetworkInfo().Connectivity();
    return status == Hardware::INetworkInfoStatus::ReachableViaWiFi ||
           status == Hardware::INetworkInfoStatus::ReachableViaWWAN;
}

void AppRater::Load() {
    const auto stored = m_storage->Load(StorageKey);
    m_record = stored ? stored->AsDic() : AttrDic();
    // Repairs are stored at once, so the next load doesn't meet the same values again.
    if (KeepWithinReach()) {
        Save();
    }
}

// A clock that was set forward and then back leaves these dates ahead of now, which would hold the prompt back until
// the clock reached them again; a count below 0 would hold it back, or let it show more often, as long.
bool AppRater::KeepWithinReach() {
    const std::int64_t now = TimeUtils::Timestamp();
    bool changed = false;
    for (const char* date : {"firstUseDate", "reminderRequestDate", "dateStartLastDay"}) {
        // At time 1000 a date of 1500 becomes 1000, so the waiting period starts over from now.
        if (m_record[date].ToLong() > now) {
            m_record.Set(date, now);
            changed = true;
        }
    }
    for (const char* count : {"usesUntilPrompt", "eventsUntilPrompt", "promptsLastDay"}) {
        if (m_record[count].ToInt() < 0) {
            m_record.Set(count, 0);
            changed = true;
        }
    }
    return changed;
}

void AppRater::Save() {
    m_storage->Save(StorageKey, m_record);
}

// Fills m_record only; storing it is left to the caller.
void AppRater::WriteRecord(std::int64_t firstUse, std::int64_t dayStart) {
    m_record = AttrDic{{"CurrentVersion", RunningVersion()},
                       {"firstUseDate", firstUse},
                       {"usesUntilPrompt", 0},
                       {"eventsUntilPrompt", 0},
                       {"ratedCurrentVersion", false},
                       {"ratedAnyVersion", false},
                       {"declineToRate", false},
                       {"reminderRequestDate", std::int64_t{0}},
                       {"promptsLastDay", 0},
                       {"dateStartLastDay", dayStart}};
}

std::string AppRater::RunningVersion() const {
    return m_deviceInfo->AppInfo().Version();
}

} // namespace Orvane::Rating
