#include "game/level/hud/LevelGoal.h"

#include "engine/data/GoalData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "engine/view/animation/AnimationTarget.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace M3Core {
namespace {

using Vesk::Data::Modifiers::TaggedGoalAreaData;
using Vesk::Goals::IGoal;

constexpr float kFlightSeconds = 1;
/// Of goals in rows, when there are fewer than three.
constexpr float kGoalBigScale = 1.1f;

const std::string* FindAreaTag(const IGoal& goal) {
    for (const auto& objective : goal.Type().Objectives()) {
        if (const auto* bound = dynamic_cast<const Vesk::Data::Goals::AreaBoundTypeData*>(objective.get())) {
            return &bound->AreaTag();
        }
    }
    return nullptr;
}

} // namespace

void LevelGoal::Setup(IGoal& goal) {
    SpawnIcon(goal.Template());
    m_countText->SetText(std::to_string(goal.Remaining()));
    m_tick->SetActive(false);
}

void LevelGoal::SetupTaggedGoal(const TaggedGoalAreaData* area, IGoal& goal) {
    Setup(goal);
    if (area != nullptr && area->InternalGoalData() != nullptr) {
        SpawnIcon(area->InternalGoalData()->Template());
    }
}

void LevelGoal::OnCompleted() {
    m_countText->Owner().SetActive(false);
    m_tick->SetActive(true);
}

void LevelGoal::SpawnIcon(const Host::SceneObject* icon) {
    if (icon != nullptr) {
        Host::Instantiate(*icon, m_goalObjectParent.Get());
    }
}

void LevelGoal::Describe(Host::Fields& fields) {
    fields("totalStyleText", m_countText);
    fields("goalObjectParent", m_goalObjectParent);
    fields("tick", m_tick);
}

void HUDGoal::Setup(IGoal& goal) {
    LevelGoal::Setup(goal);
    m_countText->SetText(goal.ToString());
    m_subscriptions.push_back(goal.OnGoalUpdated.Subscribe([this](IGoal& updated) { StartCoroutine(WriteLater(updated.ToString())); }));
    m_subscriptions.push_back(goal.OnGoalCompleted.Subscribe([this](IGoal& completed) {
        if (completed.AllMergedCompleted()) {
            StartCoroutine(CompleteLater());
        }
    }));
}

// Pieces fly to the area's header, not here.
void HUDGoal::SetupTaggedGoal(const TaggedGoalAreaData* area, IGoal& goal) {
    LevelGoal::SetupTaggedGoal(area, goal);
    for (auto* target : Owner().GetComponentsInChildren<Vesk::Data::Piece::Animation::AnimationTarget>()) {
        Host::Destroy(target);
    }
}

Support::Coroutine HUDGoal::WriteLater(std::string text) {
    co_yield Support::WaitForSeconds{kFlightSeconds};
    m_countText->SetText(std::move(text));
}

Support::Coroutine HUDGoal::CompleteLater() {
    co_yield Support::WaitForSeconds{kFlightSeconds};
    OnCompleted();
}

LevelGoal& SetupLevelGoal(const Host::SceneObject& viewTemplate, const Vesk::Level& level, IGoal& goal, Host::Transform& parent) {
    auto& view = Host::Instantiate(viewTemplate, &parent).RequireComponent<LevelGoal>();
    if (const std::string* tag = FindAreaTag(goal)) {
        view.SetupTaggedGoal(level.FindGoalTaggedModifier(*tag), goal);
    } else {
        view.Setup(goal);
    }
    return view;
}

void SetupGoalRows(const Host::SceneObject& viewTemplate, const Vesk::Level& level, const std::vector<Host::Ref<Host::Transform>>& rows, int goalsPerRow) {
    const Vesk::Goals::GoalList& goals = level.Goals()->Goals();
    for (int i = 0; i < Support::Count(goals); ++i) {
        const int row = (i + 1) / (goalsPerRow + 1);
        if (row >= Support::Count(rows)) {
            return;
        }
        rows[row]->Owner().SetActive(true);
        LevelGoal& view = SetupLevelGoal(viewTemplate, level, *goals[i], *rows[row]);
        view.GetTransform().SetLocalScale(view.GetTransform().LocalScale() * (goals.size() < 3 ? kGoalBigScale : 1));
    }
}

} // namespace M3Core
