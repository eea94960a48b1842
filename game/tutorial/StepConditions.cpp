/*
 * Implements the checks that decide when a tutorial step may end. Init prepares a condition,
 * EvaluateSuccess gives its answer and Dispose detaches it. Some conditions poll the game at each
 * evaluation; others subscribe to script, board or level events, whose handlers set a flag that
 * the evaluation returns. The composites build their children through the condition factory in the
 * services and pass setup, cleanup and rearming on to all of them, but updates only as far as the
 * result needs.
 */
#include "game/tutorial/StepConditions.h"

#include "engine/level/Level.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "framework/ui/controllers/UIStackController.h"
#include "game/core/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/PreLevelStart.h"
#include "game/level/scene/LevelController.h"
#include "game/meta/MetaManagers.h"
#include "game/tutorial/guides/TutorialGuides.h"

namespace Tutorial {

using Orvane::Attributes::Attr;

namespace {

// Makes one child model per child config and keeps the config order, on which the evaluation of
// both composites depends. A child may be a composite too, in which case Create comes back here
// for the next level down.
std::vector<std::shared_ptr<StepConditionModel>> BuildChildren(const CompositeStepConditionConfig& config,
                                                               const TutorialServices& services) {
    std::vector<std::shared_ptr<StepConditionModel>> children;
    for (const auto& child : config.Conditions()) {
        children.push_back(services.Conditions->Create(*child));
    }
    return children;
}

} // namespace

// Reads depth first: a nested composite reads all its own children before the next sibling is
// created.
CompositeStepConditionConfig::CompositeStepConditionConfig(const AttrDic& data, StepConditionsConfigFactory& family) {
    for (const Attr& child : data.Get("conditions").AsList()) {
        m_conditions.push_back(family.Create(child.AsDic()));
    }
}

AndStepConditionModel::AndStepConditionModel(const AndStepConditionConfig& config, const TutorialServices& services)
    : m_conditions(BuildChildren(config, services)) {}

// All children start listening now, although they are evaluated in turn. A click condition late in
// the list can therefore note its click before its turn comes.
void AndStepConditionModel::Init() {
    for (const auto& condition : m_conditions) {
        condition->Init();
    }
}

// Stops at the first child that has not succeeded, so the ones after it get no dt. With
// click_anywhere followed by wait_time, the clock stands still until the click is seen and gets
// its first dt in that same call. A composite without children succeeds at once.
bool AndStepConditionModel::EvaluateSuccess(float dt) {
    for (const auto& condition : m_conditions) {
        condition->Update(dt);
        if (!condition->Success()) {
            return false;
        }
    }
    return true;
}

// The children listen to events of their own, which must stop with the step.
void AndStepConditionModel::Dispose() {
    for (const auto& condition : m_conditions) {
        condition->Dispose();
    }
}

// The composite keeps no flag of its own; what has been seen is remembered by the children.
void AndStepConditionModel::ForgetWhatWasSeen() {
    for (const auto& condition : m_conditions) {
        condition->Rearm();
    }
}

OrStepConditionModel::OrStepConditionModel(const OrStepConditionConfig& config, const TutorialServices& services)
    : m_conditions(BuildChildren(config, services)) {}

void OrStepConditionModel::Init() {
    for (const auto& condition : m_conditions) {
        condition->Init();
    }
}

// Children after the first success get no dt in that call, while those before it do. Without
// children this never succeeds, the opposite of the and-composite.
bool OrStepConditionModel::EvaluateSuccess(float dt) {
    for (const auto& condition : m_conditions) {
        condition->Update(dt);
        if (condition->Success()) {
            return true;
        }
    }
    return false;
}

// Every child is disposed, including those that had not succeeded, because their handlers are
// still registered.
void OrStepConditionModel::Dispose() {
    for (const auto& condition : m_conditions) {
        condition->Dispose();
    }
}

void OrStepConditionModel::ForgetWhatWasSeen() {
    for (const auto& condition : m_conditions) {
        condition->Rearm();
    }
}

ClickAnywhereStepConditionModel::ClickAnywhereStepConditionModel(const ClickAnywhereStepConditionConfig&,
                                                                 const TutorialServices& services)
    : m_eventProcessor(services.ScriptEvents) {}

void ClickAnywhereStepConditionModel::Init() {
    // Cleared before the handlers go in, so that a click from an earlier run does not count.
    m_clickedAnywhere = false;
    if (m_eventProcessor) {
        // Either event is enough. Whichever comes first removes both handlers through OnClicked.
        m_eventProcessor->RegisterHandler("clicked_tutorial_blocker",
                                          {this, &ClickAnywhereStepConditionModel::OnBlockerClicked});
        m_eventProcessor->RegisterHandler("button_clicked", {this, &ClickAnywhereStepConditionModel::OnButtonClicked});
    }
}

void ClickAnywhereStepConditionModel::OnClicked() {
    m_clickedAnywhere = true;
    StopListening();
}

// Runs at the first click and again from Dispose, so the handlers may already be gone when this is
// called.
void ClickAnywhereStepConditionModel::StopListening() {
    if (m_eventProcessor) {
        m_eventProcessor->UnregisterHandler({this, &ClickAnywhereStepConditionModel::OnBlockerClicked});
        m_eventProcessor->UnregisterHandler({this, &ClickAnywhereStepConditionModel::OnButtonClicked});
    }
}

ClickButtonStepConditionModel::ClickButtonStepConditionModel(const ClickButtonStepConditionConfig& config,
                                                             const TutorialServices& services)
    : m_buttonId(config.ButtonId), m_handleName(config.HandleNameEvent), m_eventProcessor(services.ScriptEvents) {}

void ClickButtonStepConditionModel::Init() {
    m_isButtonClicked = false;
    if (m_eventProcessor) {
        // The event name comes from the config, so the condition can wait for any script event
        // that carries a button_id.
        m_eventProcessor->RegisterHandler(m_handleName, {this, &ClickButtonStepConditionModel::OnClicked});
    }
}

void ClickButtonStepConditionModel::OnClicked(const Attr& arguments) {
    // Other buttons can raise the same event. If the config names "play", an event for "close"
    // leaves the handler in place and the wait goes on.
    if (arguments["button_id"].AsValue().ToString() != m_buttonId) {
        return;
    }
    m_isButtonClicked = true;
    StopListening();
}

void ClickButtonStepConditionModel::StopListening() {
    if (m_eventProcessor) {
        m_eventProcessor->UnregisterHandler({this, &ClickButtonStepConditionModel::OnClicked});
    }
}

BoardConditionModel::BoardConditionModel(const TutorialServices& services)
    : m_levelManager(services.Game != nullptr ? services.Game->LevelManager : nullptr) {}

// Looks the level up anew at each call. Init and Unsubscribe reach the same board only because the
// manager keeps giving the same level.
Vesk::Level* BoardConditionModel::CurrentLevel() const {
    return m_levelManager ? m_levelManager->CurrentLevel().get() : nullptr;
}

// Called by the event handlers of the derived classes. The flag stays set after the handlers are
// removed, until ForgetWhatWasSeen clears it.
void BoardConditionModel::Finish() {
    m_finishMatch = true;
    Unsubscribe();
}

// Whichever of the two events comes first finishes the condition. If there is no current level at
// this moment, nothing is subscribed.
void FinishMatch3MovementStepConditionModel::Init() {
    if (Vesk::Level* level = CurrentLevel()) {
        level->Events().Board.MadeValidSwap.Add(this, &FinishMatch3MovementStepConditionModel::OnSwapped);
        level->Events().Board.Destabilized.Add(this, &FinishMatch3MovementStepConditionModel::OnDestabilized);
    }
}

// Has to mirror Init: each event is removed with the same object and method that were added.
void FinishMatch3MovementStepConditionModel::Unsubscribe() {
    if (Vesk::Level* level = CurrentLevel()) {
        level->Events().Board.MadeValidSwap.Remove(this, &FinishMatch3MovementStepConditionModel::OnSwapped);
        level->Events().Board.Destabilized.Remove(this, &FinishMatch3MovementStepConditionModel::OnDestabilized);
    }
}

void WaitMatch3IdleMovementConditionModel::Init() {
    if (Vesk::Level* level = CurrentLevel()) {
        level->Events().Board.StartedIdling.Add(this, &WaitMatch3IdleMovementConditionModel::OnStartedIdling);
    }
}

void WaitMatch3IdleMovementConditionModel::Unsubscribe() {
    if (Vesk::Level* level = CurrentLevel()) {
        level->Events().Board.StartedIdling.Remove(this, &WaitMatch3IdleMovementConditionModel::OnStartedIdling);
    }
}

HideGoalsMatch3ConditionModel::HideGoalsMatch3ConditionModel(const HideGoalsMatch3ConditionConfig&,
                                                             const TutorialServices& services)
    : m_gameManager(services.Game) {}

void HideGoalsMatch3ConditionModel::Init() {
    TryListen();
}

// Called from Init and from each evaluation, so it must not subscribe twice: a controller already
// held ends it early. The m_isGoalsHidden test keeps it from subscribing again after OnGoalsHidden
// has let the controller go.
void HideGoalsMatch3ConditionModel::TryListen() {
    if (m_levelController || m_isGoalsHidden || m_gameManager == nullptr || !m_gameManager->MainLevelController) {
        return;
    }
    m_levelController = m_gameManager->MainLevelController.Get();
    m_levelController->OnGoalsHidden.Add(this, &HideGoalsMatch3ConditionModel::OnGoalsHidden);
}

bool HideGoalsMatch3ConditionModel::EvaluateSuccess(float) {
    TryListen();
    return m_isGoalsHidden;
}

void HideGoalsMatch3ConditionModel::OnGoalsHidden() {
    m_isGoalsHidden = true;
    Dispose();
}

void HideGoalsMatch3ConditionModel::Dispose() {
    if (m_levelController) {
        m_levelController->OnGoalsHidden.Remove(this, &HideGoalsMatch3ConditionModel::OnGoalsHidden);
    }
    // Clearing the controller makes a second Dispose do nothing, and lets TryListen look for one
    // afresh after a rearm.
    m_levelController = nullptr;
}

InMapStepConditionModel::InMapStepConditionModel(const InMapStepConditionConfig&, const TutorialServices& services)
    : m_metaManager(services.Game != nullptr ? services.Game->MetaManager : nullptr) {}

// Nothing is remembered here; the answer follows the meta scene at the moment of asking.
bool InMapStepConditionModel::EvaluateSuccess(float) {
    return m_metaManager && m_metaManager->IsMetaSceneActive();
}

InMatch3StepConditionModel::InMatch3StepConditionModel(const InMatch3StepConditionConfig&,
                                                       const TutorialServices& services)
    : m_levelManager(services.Game != nullptr ? services.Game->LevelManager : nullptr) {}

bool InMatch3StepConditionModel::EvaluateSuccess(float) {
    return m_levelManager && m_levelManager->PlayingLevel;
}

// Inactive children are searched too, so a mentor that is present but not yet shown is still
// found. Without a root or a mentor there is nothing to wait for, and the condition succeeds.
void MentorDialogEndStepConditionModel::Init() {
    m_mentorController = m_tutorialRoot
                             ? m_tutorialRoot->GetComponentInChildren<TutorialMentorController>(Host::Inactive::Include)
                             : nullptr;
}

bool MentorDialogEndStepConditionModel::EvaluateSuccess(float) {
    return !m_mentorController || m_mentorController->IsFinished();
}

// Stricter than the mentor's lookup: the root must be active and inactive children are skipped. A
// narrative that is not on show at this moment is not found, and the condition then succeeds at
// once.
void NarrativeDialogEndStepConditionModel::Init() {
    m_narrativeController =
        m_tutorialRoot && m_tutorialRoot->ActiveInHierarchy()
            ? m_tutorialRoot->GetComponentInChildren<TutorialNarrativeController>(Host::Inactive::Skip)
            : nullptr;
}

bool NarrativeDialogEndStepConditionModel::EvaluateSuccess(float) {
    return !m_narrativeController || m_narrativeController->IsFinished();
}

bool WaitTimeStepConditionModel::EvaluateSuccess(float dt) {
    // The time is added before the comparison, and the limit is inclusive. With a wait of 1 and a
    // dt of 0.4 the sums are 0.4, 0.8 and 1.2, so the third call succeeds. A wait of 0 succeeds at
    // the first.
    m_elapsedTime += dt;
    return m_elapsedTime >= m_config.TimeToWait;
}

bool WaitUntilOpenMatch3PopupConditionModel::EvaluateSuccess(float) {
    if (!m_stackController) {
        return false;
    }
    // Only the top of the stack counts, so a PreLevelStart covered by another entry does not
    // satisfy the condition. The cast also accepts classes derived from it.
    const auto top = m_stackController->Top();
    return top && top->Controller && dynamic_cast<const M3Core::PreLevelStart*>(top->Controller.Get()) != nullptr;
}

} // namespace Tutorial
