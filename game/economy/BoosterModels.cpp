/*
 * Reads the booster offers of each variant and keeps the player's own amounts, unlocks and timed
 * periods. The two sides meet only through the id: a configured booster takes it from the path of
 * its type reference, and a player's entry stores it as text. Lookups walk the lists in order and
 * return pointers into the vectors, so such a pointer must not be kept while a list may grow. Each
 * Describe pairs a key with a field for Host::Fields, and OnLoaded then brings the amount into
 * range.
 */
#include "game/economy/BoosterModels.h"

#include "engine/level/boosters/BoosterTypeData.h"
#include "game/economy/Counts.h"
#include "game/economy/ResourcesManager.h"
#include "host/assets/Fields.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace M3Core {

void BoosterConfig::BuyOffer::Describe(Host::Fields& fields) {
    fields("quantity", quantity);
    fields("price", price);
}

BoosterKind BoosterConfig::Type() const {
    return TypeReference.Get();
}

// Takes what follows the last slash, so "Boosters/Hammer" gives "Hammer". Without a slash, rfind
// gives npos, which wraps to 0 when 1 is added, and the whole path is the id.
std::string BoosterConfig::Id() const {
    return TypeReference.Path.substr(TypeReference.Path.rfind('/') + 1);
}

void BoosterConfig::Describe(Host::Fields& fields) {
    fields("_boosterTypeData", TypeReference);
    fields("_unlockLevel", UnlockLevel);
    fields("_nameKey", NameKey);
    fields("_descriptionKey", DescriptionKey);
    fields("_canBeSemidurable", CanBeSemidurable);
    fields("_offers", BuyOffers);
    fields("_soundGroup", SoundGroup);
}

// The pointers lead into this container's own lists and last only as long as those stay unchanged.
// Reward boosters must stay at the end: BoostersManager::GetRandomUnlockedBooster cuts them off by
// their count.
BoosterConfigs BoostersContainer::GetAllBoosters() const {
    BoosterConfigs all;
    for (const auto* list : {&InGameBoosters, &PreGameBoosters, &RewardBoosters}) {
        for (const BoosterConfig& booster : *list) {
            all.push_back(&booster);
        }
    }
    return all;
}

// If two lists hold the same id, the first in list order wins.
const BoosterConfig* BoostersContainer::GetBooster(std::string_view boosterName) const {
    const BoosterConfigs all = GetAllBoosters();
    const auto found = std::ranges::find(all, boosterName, &BoosterConfig::Id);
    return found != all.end() ? *found : nullptr;
}

BoosterConfigs BoostersContainer::GetSemidurables() const {
    BoosterConfigs boosters = GetAllBoosters();
    std::erase_if(boosters, [](const BoosterConfig* booster) { return !booster->CanBeSemidurable; });
    return boosters;
}

void BoostersContainer::Describe(Host::Fields& fields) {
    fields("_idCondig", IdConfig);
    fields("_inGameBoosters", InGameBoosters);
    fields("_preGameBoosters", PreGameBoosters);
    fields("_rewardBoosters", RewardBoosters);
}

// Null when no variant has that name, which lets the constructor of BoostersManager try the next
// one.
const BoostersContainer* BoostersListConfig::GetBoostersList(std::string_view name) const {
    const auto found = std::ranges::find(BoostersLists, name, &BoostersContainer::IdConfig);
    return found != BoostersLists.end() ? &*found : nullptr;
}

void BoostersListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_boostersContainer", BoostersLists);
}

namespace Boosters {

void BoosterModel::Describe(Host::Fields& fields) {
    fields(kIdKey, BoosterId);
    fields(kAmountKey, Amount);
    // These five fields are the ones that Semidurable() bundles for the countdown, so a change to
    // one list needs the same change in the other.
    fields(kCountdowns[0].end, TimestampSemidurable);
    fields(kCountdowns[0].left, SemidurableLeft);
    fields(kCountdowns[0].lastEnd, SemidurableLastEnd);
    fields(kCountdowns[0].bootEnd, SemidurableBootEnd);
    fields(kCountdowns[0].boot, SemidurableBoot);
    fields("_unlockedOnStore", UnlockedOnStore);
}

void BoosterModel::OnLoaded() {
    Amount = CountRange().Clamp(Amount);
}

BoosterModel* BoosterListModel::Find(std::string_view id) {
    // The cast is sound because this overload runs only on a list that is not const.
    return const_cast<BoosterModel*>(std::as_const(*this).Find(id));
}

const BoosterModel* BoosterListModel::Find(std::string_view id) const {
    const auto found = std::ranges::find(Boosters, id, &BoosterModel::BoosterId);
    return found != Boosters.end() ? &*found : nullptr;
}

// The reference points into the vector, and the next new entry can move it. Use it before anything
// else is added.
BoosterModel& BoosterListModel::FindOrAdd(const std::string& id) {
    BoosterModel* booster = Find(id);
    return booster != nullptr ? *booster : Boosters.emplace_back(BoosterModel{id});
}

void BoosterListModel::AddBooster(const std::string& id, int amount) {
    int& owned = FindOrAdd(id).Amount;
    owned = GameResources::SaturatingAdd(owned, amount);
}

// With 3 owned, taking 5 gives -2, which is stored as 0. A caller that must not take too few
// checks the amount first, as BoostersManager does.
void BoosterListModel::ConsumeBooster(std::string_view id, int amount) {
    if (BoosterModel* entry = Find(id)) {
        // Counted wide, so that neither a large amount nor a negative one wraps.
        const std::int64_t left = std::int64_t{entry->Amount} - amount;
        entry->Amount = static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
    }
}

void BoosterListModel::RemoveAllBooster(std::string_view id) {
    if (BoosterModel* entry = Find(id)) {
        entry->Amount = 0;
    }
}

void BoosterListModel::AddSemidurableTime(const std::string& id, std::int64_t seconds, Countdown& countdown,
                                          std::int64_t longest, const TimerClocks& clocks) {
    // Adding 0 makes a missing entry and leaves an existing amount as it was. After this, Find
    // below cannot return null.
    if (const BoosterModel* entry = Find(id); entry == nullptr || entry->Amount < 1) {
        AddBooster(id, 0);
    }
    countdown.Extend(Find(id)->Semidurable(), seconds, longest, clocks);
}

void BoosterListModel::UnlockBoosterByStore(std::string_view id) {
    if (BoosterModel* entry = Find(id)) {
        entry->UnlockedOnStore = true;
    }
}

bool BoosterListModel::IsBoosterUnlocked(std::string_view id) const {
    const BoosterModel* entry = Find(id);
    return entry != nullptr && entry->UnlockedOnStore;
}

std::int64_t BoosterListModel::GetSemidurableRemainingTime(std::string_view id) const {
    const BoosterModel* entry = Find(id);
    return entry != nullptr ? entry->TimestampSemidurable : 0;
}

void BoosterListModel::Describe(Host::Fields& fields) {
    fields(kListKey, Boosters);
}

} // namespace Boosters
} // namespace M3Core
