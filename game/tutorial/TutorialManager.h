#pragma once

#include "game/tutorial/TutorialData.h"

#include <memory>
#include <string>

namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace Tutorial {

/// Runs at most one tutorial at a time, a step at a time, once per frame. While a tutorial runs the document is
/// saved only where a step allows it, so that a restart resumes at such a step.
class TutorialManager : public virtual Support::Object {
public:
    TutorialManager(std::shared_ptr<TutorialListModel> tutorialsModel, const TutorialListConfig& config,
                    TriggerConditionsConfigFactory& triggerConfigs, TriggerConditionsModelFactory& triggerModels,
                    StepActionsConfigFactory& actionConfigs, StepActionsModelFactory& actionModels,
                    StepConditionsConfigFactory& conditionConfigs, StepConditionsModelFactory& conditionModels,
                    std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue, const std::string& nameTest,
                    bool needToCleanTutorials, std::shared_ptr<M3Core::TrackManager> trackManager = nullptr);

    /// Once per load, when the main scene is up: resumes the saved tutorial.
    void Start();
    void Update(float dt);

    bool TryStartTutorial(TutorialModel& tutorial);
    bool TryStartTutorial(const std::string& tutorialId);

    /// The play of a level has ended, however it ended, or a load found it left. A tutorial is done only once the
    /// player has been through it: one that still runs is put back, to come again when its trigger next holds, and
    /// what its step shows goes with the level. One that has given the player something is done, so as to give it once.
    void LevelPlayEnded();

    [[nodiscard]] bool IsTutorialActive() const;
    [[nodiscard]] bool TutorialsGloballyEnabled() const { return m_model->Enabled(); }
    [[nodiscard]] const std::vector<std::shared_ptr<TutorialModel>>& Tutorials() const { return m_model->Tutorials(); }
    [[nodiscard]] const TutorialListModel& Model() const { return *m_model; }
    [[nodiscard]] bool IsRunning() const { return m_isRunning; }
    [[nodiscard]] bool CanHandleTouch(const std::string& /*buttonId*/) const { return true; }

    void Dispose();

private:
    void ResumeCurrentTutorial();
    void MoveToNextStep();
    void StartStep(StepModel& step, bool allowSave);
    void FinishTutorial();
    void SetAutoSync(bool enabled);
    void SendNow();

    std::shared_ptr<TutorialListModel> m_model;
    std::shared_ptr<Orvane::ServerSync::ICommandQueue> m_commandQueue;
    bool m_isRunning = false;
};

} // namespace Tutorial
