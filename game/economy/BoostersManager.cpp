/*
 * Joins the configured boosters of one variant with the player's stored entries, and tells
 * analytics and listeners about changes. Amounts change in the model first, are then reported with
 * the new total, and the event comes last, so listeners read the final state. Boosters spent on a
 * level are also counted in m_spentOnLevel until they are refunded or kept. Timed periods live in
 * the stored entries, while m_periods holds the running countdown for each id. Pointers to
 * configurations lead into m_boostersConfig, which is filled once in the constructor.
 */
#include "game/economy/BoostersManager.h"

#include "engine/level/boosters/BoosterKinds.h"
#include "framework/core/utils/TimeUtils.h"
#include "game/core/GameManager.h"
#include "game/core/config/ABTestingConfig.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/store/StoreData.h"
#include "host/Random.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <utility>

namespace M3Core {

using Orvane::Utils::TimeUtils::Timestamp;

BoostersManager::BoostersManager(GameManager& gameManager, std::string_view nameTest,
                                 std::shared_ptr<Boosters::BoosterListModel> model, const BoostersListConfig& config)
    : m_gameManager(gameManager), m_boostersModel(std::move(model)) {
    // The first variant found is copied, so the manager does not depend on the life of `config`.
    // If neither name is found, the lists stay empty and lookups give null.
    for (const std::string_view name : {nameTest, Testing::ABTestingConfig::kBaseline}) {
        if (const BoostersContainer* container = config.GetBoostersList(name)) {
            m_boostersConfig = *container;
            break;
        }
    }
    // Needs the model, and a game manager that can already give its clocks and longest period.
    KeepTimes();
}

BoosterConfigs BoostersManager::GetSemidurableBoosters() const {
    BoosterConfigs boosters;
    for (const BoosterConfig& booster : GetPreGameBoosters()) {
        if (booster.CanBeSemidurable) {
            boosters.push_back(&booster);
        }
    }
    return boosters;
}

std::vector<BoosterKind> BoostersManager::GetBoostersData() const {
    std::vector<BoosterKind> kinds;
    // A kind that the content lacks leaves a null in its place, so the result lines up with
    // GetBoosters.
    std::ranges::transform(GetBoosters(), std::back_inserter(kinds), &BoosterConfig::Type);
    return kinds;
}

BoosterKind BoostersManager::GetBoosterData(std::string_view id) const {
    const BoosterConfig* booster = GetBooster(id);
    return booster != nullptr ? booster->Type() : nullptr;
}

BoosterKind BoostersManager::GetRandomSpawnBooster() {
    const auto kinds = Host::GetResources().LoadAll<Vesk::Data::Boosters::SpawnBoosterTypeData>("Boosters");
    return kinds.empty() ? nullptr : kinds[Host::GetRandom().Range(0, Support::Count(kinds) - 1)];
}

BoosterKind BoostersManager::GetRandomUnlockedBooster() const {
    BoosterConfigs candidates = GetBoosters();
    // Reward boosters come last in GetBoosters, so shortening the list drops exactly them: with 3
    // in-game, 4 pre-game and 2 reward boosters, 9 becomes 7.
    candidates.resize(candidates.size() - GetRewardBoosters().size());
    const BoosterConfig* booster = DrawAvailable(candidates);
    return booster != nullptr ? booster->Type() : nullptr;
}

int BoostersManager::GetBoosterAmount(std::string_view id) const {
    const auto* entry = m_boostersModel->Find(id);
    return entry != nullptr ? entry->Amount : 0;
}

bool BoostersManager::ConsumeBooster(const std::string& id, int amount) {
    if (!HasEnoughBoosters(id, amount)) {
        return false;
    }
    m_boostersModel->ConsumeBooster(id, amount);
    // Analytics expects spending as a negative change, so using 2 reports -2. The wrapping
    // subtraction keeps the negation defined even for the lowest int.
    Report(id, Support::WrappingSubtract(0, amount),
           GameResources::LevelReason(TrackStrings::kUseBooster, *m_gameManager->PlayerModel));
    OnBoosterConsumed.Raise();
    return true;
}

bool BoostersManager::ConsumeForLevel(const std::string& id, int amount) {
    if (!ConsumeBooster(id, amount)) {
        return false;
    }
    // Counted only after the boosters were really taken, and summed by id: spending 1 and later 2
    // refunds 3.
    m_spentOnLevel[id] += amount;
    return true;
}

void BoostersManager::RefundLevelSpending() {
    if (m_spentOnLevel.empty()) {
        return;
    }
    // The exchange empties the count before anything is given back, so a second call finds nothing
    // to refund.
    for (const auto& [id, amount] : std::exchange(m_spentOnLevel, {})) {
        ChangeAmount(id, amount, GameResources::LevelReason(TrackStrings::kRefundBooster, *m_gameManager->PlayerModel));
    }
    // Raised once after the loop, when all the amounts are back.
    OnBoosterPurchased.Raise();
}

void BoostersManager::AddBooster(const std::string& id, int amount, const ChangeReason& reason) {
    ChangeAmount(id, amount, reason);
    OnBoosterPurchased.Raise();
}

bool BoostersManager::BuyBooster(const std::string& id, int amount, int price, const ChangeReason& reason) {
    Coins::CoinsManager& coins = *m_gameManager->CoinsManager;
    // The balance is checked first because ConsumeCoins would open the store when coins are short.
    // The lambda may capture by reference, since ConsumeCoins runs it before returning.
    return coins.HasEnoughCoins(price) && coins.ConsumeCoins(price, [&] { AddBooster(id, amount, reason); }, reason);
}

void BoostersManager::RemoveBoosters(std::string_view id) {
    m_boostersModel->RemoveAllBooster(id);
    OnBoosterConsumed.Raise();
}

void BoostersManager::UnlockBoosterByStore(std::string_view id) {
    m_boostersModel->UnlockBoosterByStore(id);
}

bool BoostersManager::IsBoosterUnlocked(std::string_view id) const {
    return m_boostersModel->IsBoosterUnlocked(id);
}

bool BoostersManager::IsAvailable(const BoosterConfig& booster) const {
    // The level bound is inclusive: with UnlockLevel 5, the booster is available from index 5. An
    // unlock by purchase counts at any level.
    return m_gameManager->LevelManager->CurrentLevelIndex >= booster.UnlockLevel || IsBoosterUnlocked(booster.Id());
}

void BoostersManager::KeepTimes() {
    const std::int64_t longest = LongestPeriod();
    // Read once, so that all entries are measured at the same moment.
    const TimerClocks clocks = m_gameManager->Clocks();
    for (Boosters::BoosterModel& entry : m_boostersModel->Boosters) {
        m_periods[entry.BoosterId].Keep(entry.Semidurable(), longest, clocks);
    }
}

// Looking up a countdown can create it, which is why m_periods is mutable and this method can be
// const.
std::int64_t BoostersManager::PeriodLeft(Boosters::BoosterModel& entry) const {
    return m_periods[entry.BoosterId].Left(entry.Semidurable(), LongestPeriod(), m_gameManager->Clocks());
}

std::int64_t BoostersManager::LongestPeriod() const {
    return m_gameManager->LongestPeriod(&Store::PurchaseGrant::Semidurables);
}

void BoostersManager::AddSemiDurableTime(const std::string& id, int seconds) {
    m_boostersModel->AddSemidurableTime(id, std::int64_t{seconds}, m_periods[id], LongestPeriod(),
                                        m_gameManager->Clocks());
}

void BoostersManager::AddRandomSemiDurableTime(int seconds) {
    // Draws from all three lists, unlike GetSemidurableBoosters. When no candidate is available,
    // no time is given.
    if (const BoosterConfig* booster = DrawAvailable(m_boostersConfig.GetSemidurables())) {
        AddSemiDurableTime(booster->Id(), seconds);
    }
}

int BoostersManager::GetSemidurableRemainingTime(std::string_view id) const {
    const BoosterConfig* booster = GetBooster(id);
    if (booster == nullptr || !booster->CanBeSemidurable) {
        return 0;
    }
    auto* entry = m_boostersModel->Find(id);
    if (entry == nullptr) {
        // Without entry there never was a period: it ended at 0.
        return Support::Truncate(-static_cast<double>(Timestamp()));
    }
    return Support::Truncate(static_cast<double>(PeriodLeft(*entry)));
}

// Boosters are told apart by address, so pass one that GetBooster or the lists returned, not a
// copy. Activating twice keeps one entry, and deactivating an inactive one does nothing.
void BoostersManager::ActivateBooster(const BoosterConfig& booster, bool active) {
    if (!active) {
        std::erase(m_activeBoosters, &booster);
    } else if (!Support::Contains(m_activeBoosters, &booster)) {
        m_activeBoosters.push_back(&booster);
    }
}

const BoosterConfig* BoostersManager::DrawAvailable(BoosterConfigs candidates) const {
    // The list was passed by value, so filtering it leaves the caller's list alone.
    std::erase_if(candidates, [this](const BoosterConfig* booster) { return !IsAvailable(*booster); });
    return candidates.empty() ? nullptr : candidates[Host::GetRandom().Range(0, Support::Count(candidates))];
}

// Raises no event: callers do that once they have made all their changes.
void BoostersManager::ChangeAmount(const std::string& id, int change, const ChangeReason& reason) {
    m_boostersModel->AddBooster(id, change);
    Report(id, change, reason);
}

void BoostersManager::Report(const std::string& id, int change, const ChangeReason& reason) {
    // The id serves as both resource name and booster id. The amount is read here, so the model
    // must already hold the change: 5 owned and 2 used reports -2 and 3.
    m_gameManager->TrackManager->TrackResource(id, change, GetBoosterAmount(id), reason, id);
}

} // namespace M3Core
