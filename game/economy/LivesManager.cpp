#include "game/economy/LivesManager.h"

#include "framework/core/utils/TimeUtils.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameModel.h"
#include "game/economy/ResourcesManager.h"
#include "game/store/StoreData.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

namespace M3Core::Lives {

using GameResources::ResourcesManager;
using Orvane::Utils::TimeUtils::Timestamp;

bool LivesModel::HasInfiniteLives() const {
    return TimeStampInfiniteLives > Timestamp();
}

void LivesModel::KeepWithinReach(std::int64_t longestInfiniteLives) {
    const std::int64_t now = Timestamp();
    TimeStampNextLife = std::min(TimeStampNextLife, now + CooldownBetweenLives);
    TimeStampInfiniteLives = std::min(TimeStampInfiniteLives, now + longestInfiniteLives);
}

void LivesModel::Describe(Host::Fields& fields) {
    fields("_timeStampInfiniteLives", TimeStampInfiniteLives);
    fields("_timeStampNextLive", TimeStampNextLife);
    fields("_maxLives", MaxLives);
    fields("_cooldownBetweenLives", CooldownBetweenLives);
    fields("_livesPrice", LivesPrice);
}

// Keeps sums of these within 64 bits, whatever a document says.
void LivesModel::OnLoaded() {
    constexpr std::int64_t kFarFuture = std::int64_t{1} << 60;
    TimeStampInfiniteLives = std::clamp<std::int64_t>(TimeStampInfiniteLives, 0, kFarFuture);
    TimeStampNextLife = std::clamp<std::int64_t>(TimeStampNextLife, 0, kFarFuture);
    CooldownBetweenLives = std::clamp<std::int64_t>(CooldownBetweenLives, 0, std::numeric_limits<int>::max());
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
    KeepTimesWithinReach();
    UpdateLives();
    if (std::exchange(m_playerModel->WasOnMatch3, false)) {
        // Who left at the cap and stayed away for a whole cooldown would have that life back by now.
        if (CooldownNextLife() > 0) {
            ConsumeLife();
        }
        gameManager.LevelFailed({TrackStrings::kKillApp});
    }
}

int LivesManager::LivesAmount() const {
    return m_resourcesManager->GetResourceAmount(ResourcesManager::kLivesResource);
}

bool LivesManager::HasInfiniteLives() const {
    return CooldownInfiniteLives() > 0;
}

std::int64_t LivesManager::CooldownNextLife() const {
    return std::min(m_livesModel->TimeStampNextLife - Timestamp(), m_livesModel->CooldownBetweenLives);
}

std::int64_t LivesManager::CooldownInfiniteLives() const {
    return std::min(m_livesModel->TimeStampInfiniteLives - Timestamp(), LongestInfiniteLives());
}

std::int64_t LivesManager::TimeRemainingToFillLives() const {
    return HasMaxLives() ? 0 : CooldownNextLife() + (MissingLives() - 1) * m_livesModel->CooldownBetweenLives;
}

void LivesManager::Update() {
    KeepTimesWithinReach();
    UpdateLives();
    if (CooldownInfiniteLives() == 0) {
        OnUpdateLives.Raise();
    }
}

void LivesManager::OnLevelStarted() {
    KeepTimesWithinReach();
    m_hadInfiniteLives = HasInfiniteLives();
    if (HasMaxLives()) {
        RestartCooldown();
    }
}

void LivesManager::ConsumeLife() {
    if (!HasLives()) {
        return;
    }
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
    if (!HasMaxLives()) {
        AddLives(MissingLives(), reason);
    }
}

void LivesManager::AddInfiniteLives(std::int64_t seconds) {
    KeepTimesWithinReach();
    m_livesModel->TimeStampInfiniteLives = std::max(m_livesModel->TimeStampInfiniteLives, Timestamp()) + seconds;
    OnUpdateLives.Raise();
}

void LivesManager::FastForwardLivesManager() {
    m_livesModel->TimeStampNextLife = Timestamp() + 10;
}

int LivesManager::MissingLives() const {
    return Support::Truncate(static_cast<double>(m_livesModel->MaxLives) - LivesAmount());
}

void LivesManager::UpdateLives() {
    if (!HasMaxLives() && CooldownNextLife() <= 0) {
        RecoverNecessaryLives();
        OnUpdateLives.Raise();
        m_gameManager->Sync();
    }
}

void LivesManager::RecoverNecessaryLives() {
    const auto cooldown = static_cast<float>(m_livesModel->CooldownBetweenLives);
    const float due =
        cooldown > 0 ? static_cast<float>(-CooldownNextLife()) / cooldown + 1 : std::numeric_limits<float>::max();
    const int whole = Support::Truncate(due);
    m_resourcesManager->AddResource(ResourcesManager::kLivesResource, std::min(whole, MissingLives()),
                                    {TrackStrings::kTime});
    RestartCooldown();
    if (!HasMaxLives()) {
        m_livesModel->TimeStampNextLife -= Support::Truncate((due - static_cast<float>(whole)) * cooldown);
    }
}

// A clock that was set forward and then back leaves times further ahead than the game could have put them, and they
// would hold the lives back for as long.
void LivesManager::KeepTimesWithinReach() {
    m_livesModel->KeepWithinReach(LongestInfiniteLives());
}

std::int64_t LivesManager::LongestInfiniteLives() const {
    return m_gameManager->LongestPeriod(&Store::InfiniteLivesGranted);
}

void LivesManager::RestartCooldown() {
    m_livesModel->TimeStampNextLife = Timestamp() + m_livesModel->CooldownBetweenLives;
}

void LivesManager::AddLives(int count, const ChangeReason& reason) {
    m_resourcesManager->AddResource(ResourcesManager::kLivesResource, count, reason);
    OnUpdateLives.Raise();
}

} // namespace M3Core::Lives
