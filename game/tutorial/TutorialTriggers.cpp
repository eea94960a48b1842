/*
 * Decides when a tutorial may start. Conditions are asked for the present state of the game, while
 * trigger events listen to a source, the map having loaded or a level having started, and hold the
 * tutorials bound to that moment. When a source fires, the signal goes from the event through the
 * list model to the trigger manager, which tries the bound tutorials in order until one starts.
 * Binding goes by the class of a tutorial's conditions, and an event is registered with its source
 * only while it has tutorials.
 */
#include "game/tutorial/TutorialTriggers.h"

#include "engine/level/Level.h"
#include "game/core/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/MetaManagers.h"
#include "game/tutorial/TutorialManager.h"

#include <algorithm>

namespace Tutorial {

namespace {

std::shared_ptr<M3Core::Levels::LevelManager> LevelsOf(const TutorialServices& services) {
    return services.Game != nullptr ? services.Game->LevelManager : nullptr;
}

} // namespace

InMetaSceneTriggerConditionModel::InMetaSceneTriggerConditionModel(const InLandingSceneTriggerConditionConfig&,
                                                                   const TutorialServices& services)
    : m_metaManager(services.Game != nullptr ? services.Game->MetaManager : nullptr) {}

bool InMetaSceneTriggerConditionModel::Evaluate() {
    // Without a game or a meta manager the condition is simply false.
    return m_metaManager && m_metaManager->IsMetaSceneActive();
}

InMatch3TriggerConditionModel::InMatch3TriggerConditionModel(const InMatch3TriggerConditionConfig&,
                                                             const TutorialServices& services)
    : m_levelManager(LevelsOf(services)) {}

bool InMatch3TriggerConditionModel::Evaluate() {
    return m_levelManager && m_levelManager->PlayingLevel;
}

Match3LevelConditionModel::Match3LevelConditionModel(const Match3LevelConditionConfig& config,
                                                     const TutorialServices& services)
    : m_level(config.MaxMatch3Level), m_levelManager(LevelsOf(services)) {}

bool Match3LevelConditionModel::Evaluate() {
    if (!m_levelManager) {
        return false;
    }
    // During play the index of the played level counts, otherwise the last level index. With
    // m_level 5 this holds while level 5 is played, and outside play when LastLevelIndex() gives
    // 5, but not while level 3 is played again.
    return (m_levelManager->PlayingLevel ? m_levelManager->CurrentLevelIndex : m_levelManager->LastLevelIndex()) ==
           m_level;
}

MaxLevelConditionModel::MaxLevelConditionModel(const MaxLevelConditionConfig& config, const TutorialServices& services)
    : m_level(config.MaxMatch3Level), m_levelManager(LevelsOf(services)) {}

bool MaxLevelConditionModel::Evaluate() {
    // The bound is inclusive: with m_level 10 the condition holds at a last index of 10 and fails
    // at 11.
    return m_levelManager && m_level >= m_levelManager->LastLevelIndex();
}

void TriggerEventModel::Dispose() {
    // An event with nothing bound is not registered, so there is nothing to undo and a second call
    // has no effect.
    if (!m_tutorials.empty()) {
        m_tutorials.clear();
        UnregisterEvents();
    }
}

void TriggerEventModel::AddTutorial(TutorialModel& tutorial) {
    // Tested before the push, so that only the first tutorial registers; a second registration
    // would raise the event twice for one moment.
    if (m_tutorials.empty()) {
        RegisterEvents();
    }
    m_tutorials.push_back(&tutorial);
}

void TriggerEventModel::RemoveTutorial(TutorialModel& tutorial) {
    const auto found = std::ranges::find(m_tutorials, &tutorial);
    // Returning here for a tutorial that is not bound keeps the empty test below from
    // unregistering an event that was never registered.
    if (found == m_tutorials.end()) {
        return;
    }
    m_tutorials.erase(found);
    if (m_tutorials.empty()) {
        UnregisterEvents();
    }
}

bool InMetaSceneTriggerEventModel::SupportsCondition(const ITriggerConditionModel& condition) const {
    // Goes by the class of the condition, not by whether it holds now.
    return dynamic_cast<const InMetaSceneTriggerConditionModel*>(&condition) != nullptr;
}

void InMetaSceneTriggerEventModel::RegisterEvents() {
    if (m_metaManager) {
        m_metaManager->OnMetaSceneLoaded.Add(this, &InMetaSceneTriggerEventModel::OnTriggerEventRaised);
    }
}

void InMetaSceneTriggerEventModel::UnregisterEvents() {
    if (m_metaManager) {
        m_metaManager->OnMetaSceneLoaded.Remove(this, &InMetaSceneTriggerEventModel::OnTriggerEventRaised);
    }
}

bool InMatch3TriggerEventModel::SupportsCondition(const ITriggerConditionModel& condition) const {
    return dynamic_cast<const InMatch3TriggerConditionModel*>(&condition) != nullptr;
}

// The level manager builds its one engine level again for every level, so one registration serves them all.
void InMatch3TriggerEventModel::RegisterEvents() {
    if (m_levelManager && m_levelManager->CurrentLevel()) {
        m_levelManager->CurrentLevel()->Events().Level.Started.Add(this,
                                                                   &InMatch3TriggerEventModel::OnTriggerEventRaised);
    }
}

void InMatch3TriggerEventModel::UnregisterEvents() {
    if (m_levelManager && m_levelManager->CurrentLevel()) {
        m_levelManager->CurrentLevel()->Events().Level.Started.Remove(this,
                                                                      &InMatch3TriggerEventModel::OnTriggerEventRaised);
    }
}

TriggerEventListModel::TriggerEventListModel(std::vector<std::shared_ptr<TriggerEventModel>> events)
    : m_events(std::move(events)) {
    for (const auto& event : m_events) {
        event->TriggerEventRaised.Add(this, &TriggerEventListModel::Forward);
    }
}

void TriggerEventListModel::AddTutorial(TutorialModel& tutorial) {
    for (const TriggerModel& trigger : tutorial.Triggers()) {
        for (const auto& condition : trigger.Conditions()) {
            for (const auto& event : m_events) {
                // Neither event supports the two level conditions, so those bind nothing by
                // themselves. A tutorial needs an in_map or in_match3 condition in one of its
                // triggers to be tried at a moment.
                if (event->SupportsCondition(*condition)) {
                    event->AddTutorial(tutorial);
                }
            }
        }
    }
}

void TriggerEventListModel::RemoveTutorial(TutorialModel& tutorial) {
    for (const auto& event : m_events) {
        event->RemoveTutorial(tutorial);
    }
}

void TriggerEventListModel::Dispose() {
    for (const auto& event : m_events) {
        // The events are shared and may live on after this list, so the relay is taken off before
        // they are let go.
        event->TriggerEventRaised.Remove(this, &TriggerEventListModel::Forward);
        event->Dispose();
    }
    m_events.clear();
}

std::vector<std::shared_ptr<TriggerEventModel>>
TutorialTriggerEventHelper::InitTriggerEvents(std::shared_ptr<Meta::BaseMetaManager> metaManager,
                                              std::shared_ptr<M3Core::Levels::LevelManager> levelManager) {
    return {std::make_shared<InMetaSceneTriggerEventModel>(std::move(metaManager)),
            std::make_shared<InMatch3TriggerEventModel>(std::move(levelManager))};
}

TutorialTriggerManager::TutorialTriggerManager(std::shared_ptr<TutorialManager> manager,
                                               std::vector<std::shared_ptr<TriggerEventModel>> events)
    : m_manager(std::move(manager)), m_events(std::move(events)) {
    for (const auto& tutorial : m_manager->Tutorials()) {
        m_events.AddTutorial(*tutorial);
    }
    m_events.TriggerEventRaised.Add(this, &TutorialTriggerManager::OnTriggerEventRaised);
}

void TutorialTriggerManager::OnTriggerEventRaised(TriggerEventModel& event) {
    // A moment that comes while a tutorial runs is dropped, not kept for later.
    if (!m_manager->TutorialsGloballyEnabled() || m_manager->IsTutorialActive()) {
        return;
    }
    // Copied, because starting a tutorial may lead to a change in the bound list, and that would
    // invalidate a loop over the event's own vector.
    const std::vector<TutorialModel*> bound = event.Tutorials();
    for (TutorialModel* tutorial : bound) {
        // The first one to start ends the search, so the order of binding, which is the order of
        // the manager's list, is the priority.
        if (m_manager->TryStartTutorial(*tutorial)) {
            return;
        }
    }
}

void TutorialTriggerManager::Dispose() {
    m_events.TriggerEventRaised.Remove(this, &TutorialTriggerManager::OnTriggerEventRaised);
    m_events.Dispose();
}

} // namespace Tutorial
