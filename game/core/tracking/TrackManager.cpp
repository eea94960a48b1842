/*
 * Turns what happens in the game into calls on the event tracker: funnel steps, resource changes,
 * level starts and ends, clicks and narratives. Named events go through `Track`, while funnel
 * steps, resources and level-ups have calls of their own on the tracker. The tracker may be null,
 * in which case nothing is sent and the game goes on. The last funnel step is remembered between
 * calls; it keeps the funnel from running backwards and decides when won levels begin to count in
 * it. The helper at the end builds lists of objectives in the form that the level events take.
 */
#include "game/core/tracking/TrackManager.h"

#include "engine/data/LevelData.h"
#include "engine/goals/LevelGoals.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/ResourcePool.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

namespace M3Core {
namespace {

using Orvane::Attributes::AttrDic;

/// The funnel of won levels starts once the steps before it have come this far.
constexpr int kLastFunnelStep = 29999;
// Won levels are numbered from here, so level 12 becomes step "40012". That lies above
// `kLastFunnelStep`, so once such a step is remembered the later levels still pass the test in
// `LevelUp`.
constexpr int kLevelFunnel = 40000;

// Text that is not a number, an empty step included, counts as 0.
int StepNumber(const std::string& step) {
    return Support::Parse<int>(step).value_or(0);
}

// Keys are numbered from 1 in the order of the list: two objectives become "objective1" and
// "objective2", and an empty list adds none. `amountKey` tells what the number means, "required"
// at the start of a level and "left" at its end.
void AddObjectives(AttrDic& data, const TrackManager::LevelStageData& objectives, std::string_view amountKey) {
    for (int number = 1; const auto& objective : objectives) {
        data.Set("objective" + std::to_string(number++),
                 AttrDic{{"name", objective.Name}, {amountKey, objective.GoalNum}});
    }
}

} // namespace

TrackManager::TrackManager(std::shared_ptr<Orvane::ServerEvents::IEventTracker> tracker,
                           std::shared_ptr<const GameData::GameDataLoader> loader)
    : m_tracker(std::move(tracker)), m_loader(std::move(loader)) {
    if (m_tracker) {
        m_tracker->DataSetup.Add(this, &TrackManager::DefaultTracks);
    }
}

bool TrackManager::TrackFunnel(const Orvane::ServerEvents::FunnelOperation& operation) {
    // Steps of the initial funnel skip the order check and are not remembered.
    if (operation.Type != InitialFunnel) {
        const int step = StepNumber(operation.Step);
        // With "20" remembered, "10" and "-1" are refused, while "20" passes again because only a
        // smaller number is turned away. An empty step gets through and is then remembered, after
        // which the next step is accepted whatever its number.
        if (!m_lastFunnelStep.empty() && !operation.Step.empty() &&
            (step == -1 || step < StepNumber(m_lastFunnelStep))) {
            return false;
        }
        m_lastFunnelStep = operation.Step;
    }
    if (m_tracker) {
        m_tracker->TrackFunnel(operation);
    }
    // True means that the step was in order, not that it was sent: the result is the same without
    // a tracker.
    return true;
}

bool TrackManager::TrackFunnel(std::string step, std::string type) {
    return TrackFunnel({.Step = std::move(step), .Type = std::move(type)});
}

void TrackManager::TrackResource(const std::string& resourceName, int amount, int currentAmount,
                                 const ChangeReason& reason, const std::string& boosterId) {
    AttrDic data{{"operation", AttrDic{{"current_amount", currentAmount}}}};
    // The booster resources are all reported under one name, so this id is what can tell them
    // apart.
    if (!boosterId.empty()) {
        data.Set("booster", AttrDic{{"id", boosterId}});
    }
    Orvane::ServerEvents::ResourceOperation operation;
    operation.ResourceName = TrackResourceNameByResourcePoolName(resourceName);
    operation.Amount = amount;
    operation.Category = reason.Category;
    operation.Subcategory = reason.Subcategory;
    operation.ItemId = reason.ItemReference;
    operation.AdditionalData = data;
    if (m_tracker) {
        m_tracker->TrackResource(operation);
    }
}

std::string TrackManager::TrackResourceNameByResourcePoolName(std::string_view resourceName) {
    constexpr std::string_view kBoosters[] = {
        ResourcePool::kHammerBoosterResource, ResourcePool::kDoubleTargetedResource,
        ResourcePool::kSwapMulticolorResource, ResourcePool::kSwapLinearRadiusResource};
    if (resourceName == ResourcePool::kLivesResource) {
        return TrackStrings::kLives;
    }
    // Any name that is neither lives nor in the list above is reported as coins, so a new kind of
    // resource needs its own case here to be told apart.
    return Support::Contains(kBoosters, resourceName) ? TrackStrings::kBooster : TrackStrings::kCoins;
}

void TrackManager::LevelStart(const std::string& uuid, int levelIndex, int moves, const std::string& origin,
                              int attemptCount, int streakCount, const LevelStageData& objectives) {
    // `levelIndex` counts from 0 and the event from 1: index 0 is sent as id 1. `LevelEnd` sends
    // its `Id` as given, without adding one.
    AttrDic data{{"level", AttrDic{{"uid", uuid},
                                   {"id", levelIndex + 1},
                                   {"moves", moves},
                                   {"start_origin", origin},
                                   {"attempt_count", attemptCount},
                                   {"streak_count", streakCount}}}};
    AddObjectives(data, objectives, "required");
    Track("level.start", data);
}

void TrackManager::LevelEnd(const LevelEndData& end) {
    // A win is reported as a level-up first, so that call and its funnel step go out before
    // "level.end".
    if (end.Result == TrackStrings::kSuccess) {
        LevelUp(end.Id);
    }
    AttrDic data{{"level", AttrDic{{"uid", end.Uuid},
                                   {"id", end.Id},
                                   {"result", end.Result},
                                   {"moves_left", end.MovesLeft},
                                   {"reshuffle_count", end.ReshuffleCount},
                                   {"moves_purchase", end.MovesPurchase}}}};
    AddObjectives(data, end.Objectives, "left");
    data.Set("airplanes", AttrDic{{"created", end.Airplanes}});
    data.Set("rockets", AttrDic{{"created", end.Rockets}});
    data.Set("bombs", AttrDic{{"created", end.Bombs}});
    data.Set("discoballs", AttrDic{{"created", end.Discoballs}});
    Track("level.end", data);
}

void TrackManager::LevelUp(int level) {
    if (!m_tracker) {
        return;
    }
    m_tracker->TrackLevelUp(level);
    // Until the remembered step reaches 29999, a win leaves the funnel alone. After that the
    // level's step still goes through the order check of `TrackFunnel`, and a refused one is
    // dropped, as the result is not used here.
    if (StepNumber(m_lastFunnelStep) >= kLastFunnelStep) {
        TrackFunnel(std::to_string(kLevelFunnel + level), LevelsFunnel);
    }
}

void TrackManager::ClickButton(const std::string& name) {
    Track("game.user_click_button", {{"button", AttrDic{{"name", name}}}});
}

void TrackManager::NarrativeComplete(const std::string& name, int tapCount, std::int64_t duration, bool skipped) {
    Track("narrative.complete",
          {{"narrative",
            AttrDic{{"name", name}, {"tap_screen_number", tapCount}, {"duration", duration}, {"is_skip", skipped}}}});
}

void TrackManager::DefaultTracks(AttrDic data) {
    // Before the loader has a game model there is no player level to add.
    if (!m_loader || !m_loader->GetGameModel()) {
        return;
    }
    AttrDic game = data["game"].AsDic();
    AttrDic basic = game["basic"].AsDic();
    basic.Set("level", m_loader->GetGameModel()->Player->Level);
    game.Set("basic", basic);
    data.Set("game", game);
}

void TrackManager::Track(const std::string& name, const AttrDic& data) {
    if (m_tracker) {
        m_tracker->TrackEvent(name, data);
    }
}

// Reads the goals of the first stage only. Entries without a goal are left out, and leave no gap
// when `AddObjectives` numbers the list.
TrackManager::LevelStageData TrackManagerHelper::FillNamesAndValues(const Vesk::Data::LevelData& level) {
    TrackManager::LevelStageData objectives;
    for (const Vesk::Data::GoalData& goal : level.Stages().at(0).Goals()) {
        if (goal.Goal() != nullptr) {
            objectives.push_back({"collect_" + goal.Goal()->Name(), goal.Counter()});
        }
    }
    return objectives;
}

// Lists what remains of each goal, not its starting count. The names begin with "left_" where
// `FillNamesAndValues` uses "collect_", so entries of the two lists cannot be matched by their
// full names.
TrackManager::LevelStageData TrackManagerHelper::FillGoalNamesAndLeft(const Vesk::Goals::LevelGoals& goals) {
    TrackManager::LevelStageData objectives;
    for (const auto& goal : goals.Goals()) {
        objectives.push_back({"left_" + goal->Type().Name(), goal->Remaining()});
    }
    return objectives;
}

} // namespace M3Core
