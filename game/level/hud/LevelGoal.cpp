/*
 * Draws a goal's icon, counter and tick. LevelGoal shows the goal as it stands at Setup, while
 * HUDGoal also subscribes to it and shows its changes through coroutines that wait for
 * kFollowDelay. The text is made when the update arrives and only shown later, so each delayed
 * step carries the count of its own moment.
 */
#include "game/level/hud/LevelGoal.h"

#include "engine/data/GoalData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/goals/Goal.h"
#include "engine/view/animation/AnimationTarget.h"
#include "game/widgets/Texts.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace M3Core {
namespace {

using Vesk::Data::Modifiers::TaggedGoalAreaData;
using Vesk::Goals::IGoal;

// In seconds. The counter and the tick share this delay, which keeps them in step.
constexpr float kFollowDelay = 1;

} // namespace

std::string GoalCountText(const IGoal& goal) {
    return Vesk::Goals::GoalsOutput::GetFormattedGoal(goal.Type().OutputFormat(), goal.Current(), goal.Total(),
                                                      [](int number) { return FormatCount(number); });
}

void LevelGoal::Setup(IGoal& goal) {
    if (const Host::SceneObject* icon = goal.Template()) {
        SpawnAt(*icon, *m_goalObjectParent);
    }
    SetupCounter(goal.Remaining());
    m_tick->SetActive(false);
}

void LevelGoal::SetupTaggedGoal(const TaggedGoalAreaData* area, IGoal& goal) {
    // Setup is virtual: for a HUDGoal this call lands in HUDGoal::Setup, so a tagged goal gets its
    // subscriptions as well.
    Setup(goal);
    if (area != nullptr && area->InternalGoalData() != nullptr && area->InternalGoalData()->Template() != nullptr) {
        SpawnAt(*area->InternalGoalData()->Template(), *m_goalObjectParent);
    }
}

void LevelGoal::SetupCounter(int amount) {
    m_countText->Owner().SetActive(true);
    m_countText->SetText(FormatCount(amount));
}

void LevelGoal::Describe(Host::Fields& fields) {
    fields("countText", m_countText);
    fields("goalObjectParent", m_goalObjectParent);
    fields("tick", m_tick);
}

void LevelGoal::OnCompleted() {
    m_countText->Owner().SetActive(false);
    m_tick->SetActive(true);
}

Host::SceneObject& LevelGoal::SpawnAt(const Host::SceneObject& goalTemplate, Host::Transform& parent) {
    Host::SceneObject& spawned = Host::Instantiate(goalTemplate, &parent);
    if (auto* rect = Host::RectTransform::Of(spawned)) {
        rect->Stretch();
    }
    return spawned;
}

void HUDGoal::Setup(IGoal& goal) {
    LevelGoal::Setup(goal);
    // Replaces the bare remainder that the base class wrote. For a goal at 5 of 8 the base shows
    // 3, and this line shows both numbers in the goal's own format.
    m_countText->SetText(GoalCountText(goal));
    // Without this, a second Setup would handle each update twice.
    m_subscriptions.clear();
    m_subscriptions.push_back(goal.OnGoalUpdated.Subscribe([this](IGoal& updated) { UpdateGoal(updated); }));
    m_subscriptions.push_back(goal.OnGoalCompleted.Subscribe([this](IGoal& met) { OnGoalCompleted(met); }));
}

// What is collected for an area flies to that area, not to this view.
void HUDGoal::SetupTaggedGoal(const TaggedGoalAreaData* area, IGoal& goal) {
    LevelGoal::SetupTaggedGoal(area, goal);
    // Has to follow the base call, which spawns the icons whose targets are to be removed here.
    for (auto* target : Owner().GetComponentsInChildren<Vesk::Data::Piece::Animation::AnimationTarget>()) {
        Host::Destroy(target);
    }
}

// The text is copied before the old label is hidden, and m_countText is switched last. From then
// on the delayed counts and OnCompleted act on the new label.
void HUDGoal::SetAmountText(Host::Text& label) {
    label.SetText(m_countText->GetText());
    m_countText->Owner().SetActive(false);
    m_countText = label;
}

void HUDGoal::OnGoalCompleted(IGoal& goal) {
    // The event alone does not bring the tick; AllMergedCompleted must hold, too.
    if (goal.AllMergedCompleted()) {
        StartCoroutine(CompleteAfter(kFollowDelay));
    }
}

Support::Coroutine HUDGoal::CompleteAfter(float seconds) {
    co_yield Support::WaitForSeconds{seconds};
    OnCompleted();
}

void HUDGoal::UpdateGoal(IGoal& goal) {
    // Raised at once and lowered only after the text is set, so IsCounting holds through the whole
    // wait. Two quick updates take it to 2, then back to 1 and 0.
    ++m_countsToShow;
    StartCoroutine(ShowCountLater(GoalCountText(goal)));
}

// The text is taken by value because the coroutine outlives the call that started it, and a
// reference would dangle after the wait.
Support::Coroutine HUDGoal::ShowCountLater(std::string text) {
    co_yield Support::WaitForSeconds{kFollowDelay};
    m_countText->SetText(text);
    --m_countsToShow;
}

// Recognises an area-bound objective by its dynamic type. A goal without one gives nullopt, not an
// empty tag.
std::optional<std::string> Match3LevelUtils::TryGetCompositeGoalTag(const IGoal& goal) {
    for (const auto& objective : goal.Type().Objectives()) {
        if (const auto* bound = dynamic_cast<const Vesk::Data::Goals::AreaBoundTypeData*>(objective.get())) {
            return bound->AreaTag();
        }
    }
    return std::nullopt;
}

} // namespace M3Core
