/*
 * Keeps the player's lives: the count lies in the resources manager, while the model holds the
 * cap, the price and the stored state of two countdowns. Every reading or restart of a countdown
 * combines that stored state with the game's current clocks. `Update` grants the lives that have
 * come due and tells the listeners, and the constructor does the same catching up before it
 * settles a level that was left. What loads from a document is first forced into range, whereas a
 * configuration out of range is refused.
 */
#include "game/economy/LivesManager.h"

#include "framework/core/utils/TimeUtils.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameModel.h"
#include "game/economy/Counts.h"
#include "game/economy/ResourcesManager.h"
#include "game/store/StoreData.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

#include <fmt/format.h>

namespace M3Core::Lives {

using GameResources::ResourcesManager;
using Orvane::Utils::TimeUtils::Timestamp;

bool LivesModel::HasInfiniteLives() const {
    return TimeStampInfiniteLives > Timestamp();
}

void LivesModel::Describe(Host::Fields& fields) {
    fields(kInfiniteLivesKeys.end, TimeStampInfiniteLives);
    fields(kNextLifeKeys.end, TimeStampNextLife);
    fields(kInfiniteLivesKeys.left, InfiniteLivesLeft);
    fields(kNextLifeKeys.left, NextLifeLeft);
    fields(kInfiniteLivesKeys.lastEnd, InfiniteLivesLastEnd);
    fields(kNextLifeKeys.lastEnd, NextLifeLastEnd);
    fields(kInfiniteLivesKeys.bootEnd, InfiniteLivesBootEnd);
    fields(kNextLifeKeys.bootEnd, NextLifeBootEnd);
    fields(kInfiniteLivesKeys.boot, InfiniteLivesBoot);
    fields(kNextLifeKeys.boot, NextLifeBoot);
    fields("_maxLives", MaxLives);
    fields("_cooldownBetweenLives", CooldownBetweenLives);
    fields("_livesPrice", LivesPrice);
    fields("_calendarAtBoot", CalendarAtBoot);
    fields("_calendarBoot", CalendarBoot);
}

// Keeps sums of these within 64 bits, whatever a document says.
void LivesModel::OnLoaded() {
    // Seven values of 2^60 still add up within a signed 64-bit number; an eighth would reach 2^63
    // and overflow.
    constexpr std::int64_t kFarFuture = std::int64_t{1} << 60;
    TimeStampInfiniteLives = std::clamp<std::int64_t>(TimeStampInfiniteLives, 0, kFarFuture);
    TimeStampNextLife = std::clamp<std::int64_t>(TimeStampNextLife, 0, kFarFuture);
    for (std::optional<std::int64_t>* end : {&InfiniteLivesLastEnd, &NextLifeLastEnd, &CalendarAtBoot}) {
        if (*end) {
            **end = std::clamp<std::int64_t>(**end, 0, kFarFuture);
        }
    }
    // A cooldown of 0 passes here, so `RecoverNecessaryLives` has to guard its division.
    CooldownBetweenLives = std::clamp<std::int64_t>(CooldownBetweenLives, 0, std::numeric_limits<int>::max());
    // The lives filled up to the cap must stay within the range that a saved count is kept in, or the next start would
    // take them for damage.
    MaxLives = std::min<int>(MaxLives, kRangeOfCapOfLives.max);
    // Unlike the ends, the seconds left may be negative, for a countdown that is overdue, so the
    // range reaches as far below 0 as above.
    for (std::optional<std::int64_t>* left : {&InfiniteLivesLeft, &NextLifeLeft}) {
        if (*left) {
            **left = std::clamp<std::int64_t>(**left, -kFarFuture, kFarFuture);
        }
    }
}

void LivesConfig::Check() const {
    if (!kRangeOfCapOfLives.Holds(MaxLives)) {
        throw Host::ContentError("_maxLives", fmt::format("expected from {} to {} lives, found {}",
                                                          kRangeOfCapOfLives.min, kRangeOfCapOfLives.max, MaxLives));
    }
    if (CooldownBetweenLives < 1) {
        throw Host::ContentError("_cooldownBetweenLives",
                                 "expected at least 1 second, found " + std::to_string(CooldownBetweenLives));
    }
}

void LivesConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_maxLives", MaxLives);
    fields("_livesPrice", LivesPrice);
    fields("_cooldownBetweenLives", CooldownBetweenLives);
}

LivesManager::LivesManager(GameManager& gameManager, std::shared_ptr<LivesModel> model,
                           std::shared_ptr<Player::PlayerModel> player)
    : m_gameManager(gameManager), m_resourcesManager(gameManager.ResourcesManager), m_livesModel(std::move(model)),
      m_playerModel(std::move(player)) {
    // The order matters: lives that came due while the game was closed are granted before a lost
    // level takes one, so that the loss is charged to the count as it stands now.
    KeepTimes();
    UpdateLives();
    // The flag is cleared before the loss is settled, because `ConsumeLife` restarts the cooldown
    // of a player at the cap only while it is off.
    if (std::exchange(m_playerModel->WasOnMatch3, false)) {
        // Who left at the cap and stayed away for a whole cooldown would have that life back by now.
        const bool lost = !m_playerModel->GoalsMetLevel && !m_playerModel->InfiniteLivesAtLevelStart;
        if (lost && CooldownNextLife() > 0) {
            ConsumeLife();
        }
        gameManager.SettleLeftLevel();
    }
}

int LivesManager::LivesAmount() const {
    return m_resourcesManager->GetResourceAmount(ResourcesManager::kLivesResource);
}

bool LivesManager::HasInfiniteLives() const {
    return CooldownInfiniteLives() > 0;
}

std::int64_t LivesManager::CooldownNextLife() const {
    return m_nextLife.Left(m_livesModel->NextLife(), m_livesModel->CooldownBetweenLives, m_gameManager->Clocks());
}

std::int64_t LivesManager::CooldownInfiniteLives() const {
    return m_infiniteLives.Left(m_livesModel->InfiniteLives(), LongestInfiniteLives(), m_gameManager->Clocks());
}

// The next life takes what is left of its wait, and each further one a whole cooldown. With a cap
// of 5, 3 lives, a cooldown of 1800 and 600 seconds left, this gives 600 + 1 * 1800 = 2400.
std::int64_t LivesManager::TimeRemainingToFillLives() const {
    return HasMaxLives() ? 0 : CooldownNextLife() + (MissingLives() - 1) * m_livesModel->CooldownBetweenLives;
}

void LivesManager::Update() {
    UpdateLives();
    if (CooldownInfiniteLives() == 0) {
        OnUpdateLives.Raise();
    }
}

// The answer is kept because a period of infinite lives may end in the middle of the level. At the
// cap no wait is of use, so it starts afresh here and a life lost in this level counts from the
// level's start: with a cooldown of 1800, a loss after 300 seconds leaves 1500 to wait.
void LivesManager::OnLevelStarted() {
    m_hadInfiniteLives = HasInfiniteLives();
    if (HasMaxLives()) {
        RestartCooldown();
    }
}

// Does not ask about infinite lives, so a caller must do so first, as the constructor does.
// Without lives it does nothing, which keeps the count from going below 0.
void LivesManager::ConsumeLife() {
    if (!HasLives()) {
        return;
    }
    // Only the step from the cap to one below it starts a wait. Going from 7 to 6 under a cap of 5
    // needs none, and below the cap a wait is already running. During a level the wait from
    // `OnLevelStarted` goes on.
    if (LivesAmount() == m_livesModel->MaxLives && !m_playerModel->WasOnMatch3) {
        RestartCooldown();
    }
    AddLives(-1, GameResources::LevelReason(TrackStrings::kLoseLevel, *m_playerModel));
}

void LivesManager::AddLife() {
    if (!HasMaxLives()) {
        AddLives(1, {TrackStrings::kTime});
    }
}

void LivesManager::RecoverAllLives(const ChangeReason& reason) {
    // A gift may have put the count above the cap. Without this test, 7 lives under a cap of 5
    // would add -2 and take the gift away.
    if (!HasMaxLives()) {
        AddLives(MissingLives(), reason);
    }
}

void LivesManager::AddInfiniteLives(std::int64_t seconds) {
    m_infiniteLives.Extend(m_livesModel->InfiniteLives(), seconds, LongestInfiniteLives(), m_gameManager->Clocks());
    OnUpdateLives.Raise();
}

void LivesManager::FastForwardLivesManager() {
    m_nextLife.Restart(m_livesModel->NextLife(), 10, m_gameManager->Clocks());
}

// Negative above the cap. The subtraction is done in doubles, which hold each int exactly and do
// not overflow as ints could.
int LivesManager::MissingLives() const {
    return Support::Truncate(static_cast<double>(m_livesModel->MaxLives) - LivesAmount());
}

void LivesManager::UpdateLives() {
    // At the cap an expired wait is left alone; it matters again only once a life is lost.
    if (!HasMaxLives() && CooldownNextLife() <= 0) {
        RecoverNecessaryLives();
        OnUpdateLives.Raise();
        m_gameManager->Sync();
    }
}

// Needs a wait that has run out, so that at least one life is due. With a cooldown of 1800 and
// 4500 seconds overdue, `due` is 4500 / 1800 + 1 = 3.5: three lives are granted, and the remaining
// half, 900 seconds, shortens the next wait to 900.
void LivesManager::RecoverNecessaryLives() {
    const auto cooldown = static_cast<float>(m_livesModel->CooldownBetweenLives);
    const float due =
        cooldown > 0 ? static_cast<float>(-CooldownNextLife()) / cooldown + 1 : std::numeric_limits<float>::max();
    const int whole = Support::Truncate(due);
    // Calls the resources manager directly, since `AddLives` would tell the listeners before the
    // next wait is set. `UpdateLives` tells them afterwards.
    m_resourcesManager->AddResource(ResourcesManager::kLivesResource, std::min(whole, MissingLives()),
                                    {TrackStrings::kTime});
    // Asked after the grant: once the cap is reached, the time left over is dropped and the next
    // wait is a whole cooldown.
    const std::int64_t overdue = HasMaxLives() ? 0 : Support::Truncate((due - static_cast<float>(whole)) * cooldown);
    m_nextLife.Restart(m_livesModel->NextLife(), m_livesModel->CooldownBetweenLives - overdue, m_gameManager->Clocks());
}

void LivesManager::KeepTimes() {
    // Read once, so that both countdowns are written as of the same moment.
    const TimerClocks clocks = m_gameManager->Clocks();
    m_nextLife.Keep(m_livesModel->NextLife(), m_livesModel->CooldownBetweenLives, clocks);
    m_infiniteLives.Keep(m_livesModel->InfiniteLives(), LongestInfiniteLives(), clocks);
}

std::int64_t LivesManager::LongestInfiniteLives() const {
    return m_gameManager->LongestPeriod(&Store::PurchaseGrant::InfiniteLives);
}

void LivesManager::RestartCooldown() {
    m_nextLife.Restart(m_livesModel->NextLife(), m_livesModel->CooldownBetweenLives, m_gameManager->Clocks());
}

// A negative count takes lives away, as `ConsumeLife` does with -1.
void LivesManager::AddLives(int count, const ChangeReason& reason) {
    m_resourcesManager->AddResource(ResourcesManager::kLivesResource, count, reason);
    OnUpdateLives.Raise();
}

} // namespace M3Core::Lives
