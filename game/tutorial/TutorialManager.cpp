#include "game/tutorial/TutorialManager.h"

#include "framework/backend/commands/ICommandQueue.h"

#include <algorithm>

namespace Tutorial {

namespace {

TutorialsDataList ChooseList(const TutorialListConfig& config, const std::string& nameTest) {
    const TutorialsContainer* container =
        config.TutorialLists().Find([&](const TutorialsContainer& each) { return each.Id() == nameTest; });
    // Without a list for this test there are no tutorials, and the saved ones are dropped with their configuration.
    return container != nullptr ? container->Tutorials : TutorialsDataList();
}

} // namespace

TutorialManager::TutorialManager(std::shared_ptr<TutorialListModel> tutorialsModel, const TutorialListConfig& config,
                                 TriggerConditionsConfigFactory& triggerConfigs,
                                 TriggerConditionsModelFactory& triggerModels, StepActionsConfigFactory& actionConfigs,
                                 StepActionsModelFactory& actionModels, StepConditionsConfigFactory& conditionConfigs,
                                 StepConditionsModelFactory& conditionModels,
                                 std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue,
                                 const std::string& nameTest, bool needToCleanTutorials,
                                 std::shared_ptr<M3Core::TrackManager> trackManager)
    : m_model(std::move(tutorialsModel)), m_commandQueue(std::move(commandQueue)) {
    TutorialsDataList list = ChooseList(config, nameTest);
    list.Complete(triggerConfigs, actionConfigs, conditionConfigs);
    m_model->SetConfig(list, needToCleanTutorials, {&triggerModels, &actionModels, &conditionModels, trackManager});
}

void TutorialManager::Start() {
    if (m_isRunning || !m_model->Enabled()) {
        return;
    }
    ResumeCurrentTutorial();
    m_isRunning = true;
}

void TutorialManager::ResumeCurrentTutorial() {
    TutorialModel* tutorial = m_model->CurrentTutorial();
    if (tutorial == nullptr || !tutorial->Enabled()) {
        return;
    }
    SetAutoSync(false);
    if (tutorial->IsCompleted()) {
        FinishTutorial();
    } else if (StepModel* step = tutorial->CurrentStep()) {
        StartStep(*step, /*allowSave=*/false);
    } else {
        // The saved step is no longer configured, or none was saved: start the tutorial over.
        tutorial->ClearCurrentStep();
        MoveToNextStep();
    }
}

bool TutorialManager::TryStartTutorial(TutorialModel& tutorial) {
    if (!m_model->Enabled() || !tutorial.Enabled() || !tutorial.CanBeTriggered()) {
        return false;
    }
    tutorial.Reset();
    m_model->SetCurrentTutorial(&tutorial);
    SetAutoSync(false);
    MoveToNextStep();
    return true;
}

bool TutorialManager::TryStartTutorial(const std::string& tutorialId) {
    const bool wasRunning = m_model->CurrentTutorial() != nullptr;
    m_model->SetCurrentTutorial(nullptr);
    TutorialModel* tutorial = m_model->GetTutorial(tutorialId);
    if (tutorial != nullptr && TryStartTutorial(*tutorial)) {
        return true;
    }
    if (wasRunning) {
        // The tutorial that was dropped had switched saving off.
        SetAutoSync(true);
    }
    return false;
}

void TutorialManager::LevelPlayEnded() {
    TutorialModel* tutorial = m_model->CurrentTutorial();
    if (tutorial == nullptr) {
        return;
    }
    // Found at load, it has started no step and switched no saving off. Nor has one that the configuration disabled
    // since, which is never resumed.
    StepModel* step = tutorial->CurrentStep();
    if (step != nullptr && m_isRunning && tutorial->Enabled()) {
        step->StopStep();
    }
    // One that has handed out its gift is done: a second run would give it again, once for every level left. A step
    // that gives comes before those that teach its use, and the document keeps no gift of a step that it never saved.
    const int reached = tutorial->CurrentStepIndex();
    const auto& steps = tutorial->Steps();
    if (tutorial->IsCompleted() || std::any_of(steps.begin(), steps.begin() + std::max(reached + 1, 0),
                                               [](const auto& each) { return each->HandsOut(); })) {
        tutorial->SetIsCompleted(true);
        tutorial->ClearCurrentStep();
    } else {
        tutorial->Reset();
    }
    if (m_isRunning) {
        FinishTutorial();
    } else {
        m_model->SetCurrentTutorial(nullptr);
    }
}

bool TutorialManager::IsTutorialActive() const {
    const TutorialModel* tutorial = m_model->CurrentTutorial();
    return tutorial != nullptr && tutorial->Enabled();
}

void TutorialManager::MoveToNextStep() {
    TutorialModel* tutorial = m_model->CurrentTutorial();
    if (tutorial == nullptr) {
        return;
    }
    if (!tutorial->IsCompleted()) {
        const int next = tutorial->CurrentStepIndex() + 1;
        if (next < std::ssize(tutorial->Steps())) {
            tutorial->SetCurrentStep(next);
        } else {
            tutorial->SetIsCompleted(true);
            tutorial->ClearCurrentStep();
        }
    }
    if (tutorial->IsCompleted()) {
        FinishTutorial();
    } else {
        StartStep(*tutorial->CurrentStep(), /*allowSave=*/true);
    }
}

void TutorialManager::StartStep(StepModel& step, bool allowSave) {
    if (allowSave && step.CanBeSaved()) {
        SetAutoSync(true);
        SendNow();
        SetAutoSync(false);
    }
    step.StartStep();
}

void TutorialManager::Update(float dt) {
    if (!m_isRunning) {
        return;
    }
    // A current tutorial that the configuration has since disabled was never resumed, so its step never started.
    TutorialModel* tutorial = m_model->CurrentTutorial();
    StepModel* step = tutorial != nullptr && tutorial->Enabled() ? tutorial->CurrentStep() : nullptr;
    if (step == nullptr) {
        return;
    }
    step->UpdateStep(dt);
    if (step->Finished) {
        MoveToNextStep();
    }
}

void TutorialManager::FinishTutorial() {
    m_model->SetCurrentTutorial(nullptr);
    SetAutoSync(true);
    SendNow();
}

void TutorialManager::SetAutoSync(bool enabled) {
    if (m_commandQueue) {
        m_commandQueue->SetAutoSyncEnabled(enabled);
    }
}

void TutorialManager::SendNow() {
    if (m_commandQueue) {
        m_commandQueue->Send();
    }
}

void TutorialManager::Dispose() {
    m_model->Dispose();
}

} // namespace Tutorial
