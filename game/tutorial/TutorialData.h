#pragma once

#include "framework/core/attributes/Json.h"
#include "framework/core/collections/ReorderableList.h"
#include "game/core/data/BaseConfig.h"
#include "game/tutorial/TutorialFactories.h"

#include <memory>
#include <string>
#include <vector>

namespace M3Core {
class TrackManager;
}

namespace Tutorial {

/// A moment at which a tutorial may start, and what must hold then.
class TriggerConfig {
public:
    [[nodiscard]] const std::string& ConditionId() const { return m_conditionId; }
    [[nodiscard]] bool CanTriggerWhenTutorialCompleted() const { return m_canTriggerWhenTutorialCompleted; }
    [[nodiscard]] const std::vector<std::shared_ptr<ITriggerConditionConfig>>& Conditions() const { return m_typed; }

    void Complete(TriggerConditionsConfigFactory& conditions);
    void Describe(Host::Fields& fields);

    std::vector<std::string> ConditionTexts;

private:
    std::string m_conditionId;
    bool m_canTriggerWhenTutorialCompleted = false;
    std::vector<std::shared_ptr<ITriggerConditionConfig>> m_typed;
    std::shared_ptr<Orvane::Attributes::JsonAttrParser> m_parser;
};

/// One step of a tutorial: what it shows, and when it is over.
class StepConfig {
public:
    [[nodiscard]] const std::string& StepId() const { return m_stepId; }
    [[nodiscard]] bool CanBeSaved() const { return m_canBeSaved; }
    [[nodiscard]] const std::string& TrackId() const { return m_trackId; }
    [[nodiscard]] const std::vector<std::shared_ptr<IStepActionConfig>>& Actions() const { return m_actions; }
    /// Null for a step that ends on its first update.
    [[nodiscard]] const std::shared_ptr<IStepConditionConfig>& ExitCondition() const { return m_exitCondition; }

    void Complete(StepActionsConfigFactory& actions, StepConditionsConfigFactory& conditions);
    void Describe(Host::Fields& fields);

    std::vector<std::string> ActionTexts;
    std::string ExitConditionText;

private:
    std::string m_stepId;
    bool m_canBeSaved = false;
    std::string m_trackId;
    std::vector<std::shared_ptr<IStepActionConfig>> m_actions;
    std::shared_ptr<IStepConditionConfig> m_exitCondition;
    std::shared_ptr<Orvane::Attributes::JsonAttrParser> m_parser;
};

class TutorialConfig {
public:
    [[nodiscard]] const std::string& Id() const { return m_id; }
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    [[nodiscard]] std::vector<TriggerConfig>& Triggers() { return m_triggers; }
    [[nodiscard]] const std::vector<TriggerConfig>& Triggers() const { return m_triggers; }
    [[nodiscard]] ReorderableList<StepConfig>& Steps() { return m_steps; }
    [[nodiscard]] const ReorderableList<StepConfig>& Steps() const { return m_steps; }

    void Complete(TriggerConditionsConfigFactory& triggers, StepActionsConfigFactory& actions,
                  StepConditionsConfigFactory& conditions);
    void Describe(Host::Fields& fields);

private:
    std::string m_id;
    bool m_enabled = false;
    std::vector<TriggerConfig> m_triggers;
    ReorderableList<StepConfig> m_steps;
};

/// The tutorials of one level test.
class TutorialsDataList {
public:
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    [[nodiscard]] const ReorderableList<TutorialConfig>& Tutorials() const { return m_tutorials; }
    /// The first of that id, or null.
    [[nodiscard]] const TutorialConfig* GetTutorialConfig(std::string_view id) const;

    void Complete(TriggerConditionsConfigFactory& triggers, StepActionsConfigFactory& actions,
                  StepConditionsConfigFactory& conditions);
    void Describe(Host::Fields& fields);

private:
    bool m_enabled = false;
    ReorderableList<TutorialConfig> m_tutorials;
};

struct TutorialsContainer {
    [[nodiscard]] const std::string& Id() const { return IdConfig; }

    std::string IdConfig;
    TutorialsDataList Tutorials;

    void Describe(Host::Fields& fields);
};

/// The tutorials of every level test.
class TutorialListConfig : public GameData::Config::BaseConfig {
public:
    [[nodiscard]] const ReorderableList<TutorialsContainer>& TutorialLists() const { return m_containers; }
    [[nodiscard]] ReorderableList<TutorialsContainer>& TutorialLists() { return m_containers; }

    void Describe(Host::Fields& fields) override;

private:
    ReorderableList<TutorialsContainer> m_containers;
};

/// A running step: its actions, its exit condition and whether it is over.
class StepModel {
public:
    StepModel(const StepConfig& config, StepActionsModelFactory& actions, StepConditionsModelFactory& conditions,
              std::shared_ptr<M3Core::TrackManager> trackManager);

    [[nodiscard]] const std::string& StepId() const { return m_config->StepId(); }
    [[nodiscard]] bool CanBeSaved() const { return m_config->CanBeSaved(); }
    [[nodiscard]] const StepConfig& Config() const { return *m_config; }
    [[nodiscard]] const std::vector<std::shared_ptr<StepActionModel>>& Actions() const { return m_actions; }
    [[nodiscard]] const std::shared_ptr<StepConditionModel>& ExitCondition() const { return m_exitCondition; }

    void StartStep();
    /// Finishes the step once its exit condition holds.
    void UpdateStep(float dt);
    /// Ends a started step that was not gone through: what it shows goes, and its exit condition stops listening.
    void StopStep();
    /// Makes a step that has run wait for its exit condition again.
    void Rearm();
    /// Whether one of its actions, once started, has given the player something to keep.
    [[nodiscard]] bool HandsOut() const;
    void Dispose();

    bool Finished = false;

private:
    void FinishStep();

    const StepConfig* m_config;
    std::vector<std::shared_ptr<StepActionModel>> m_actions;
    std::shared_ptr<StepConditionModel> m_exitCondition;
    std::shared_ptr<M3Core::TrackManager> m_trackManager;
};

class TriggerModel {
public:
    TriggerModel(const TriggerConfig& config, TriggerConditionsModelFactory& conditions);

    [[nodiscard]] const TriggerConfig& Config() const { return *m_config; }
    [[nodiscard]] const std::vector<std::shared_ptr<ITriggerConditionModel>>& Conditions() const {
        return m_conditions;
    }
    /// All of its conditions hold; none holds at once.
    [[nodiscard]] bool Evaluate() const;

private:
    const TriggerConfig* m_config;
    std::vector<std::shared_ptr<ITriggerConditionModel>> m_conditions;
};

struct ModelFactories {
    TriggerConditionsModelFactory* Triggers;
    StepActionsModelFactory* Actions;
    StepConditionsModelFactory* Conditions;
    std::shared_ptr<M3Core::TrackManager> Track;
};

/// The saved progress through one tutorial, with the models built from its configuration at load.
class TutorialModel : public virtual Support::Object {
public:
    /// The key of the id that tells it from the list's other tutorials.
    static constexpr char kIdKey[] = "_tutorialId";

    TutorialModel() = default;
    explicit TutorialModel(std::string id) : m_tutorialId(std::move(id)) {}

    [[nodiscard]] const std::string& TutorialId() const { return m_tutorialId; }
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    [[nodiscard]] bool IsCompleted() const { return m_isCompleted; }
    void SetIsCompleted(bool completed) { m_isCompleted = completed; }
    [[nodiscard]] const std::string& CurrentStepId() const { return m_currentStepId; }

    /// The step being run, or null. It is known by its place, so that two steps of one id stay apart while the
    /// tutorial runs; the document only keeps the id, and a load finds the first step of that id.
    [[nodiscard]] StepModel* CurrentStep() const;
    [[nodiscard]] int CurrentStepIndex() const;
    void SetCurrentStep(int index);
    void ClearCurrentStep();
    [[nodiscard]] const std::vector<std::shared_ptr<StepModel>>& Steps() const { return m_steps; }
    [[nodiscard]] const std::vector<TriggerModel>& Triggers() const { return m_triggers; }
    [[nodiscard]] const TutorialConfig* Config() const;
    /// Whether one of its triggers lets it start now.
    [[nodiscard]] bool CanBeTriggered() const;
    /// Makes it as if it had never run: not completed, at no step, and every step waiting again.
    void Reset();

    void SetTutorialListConfig(std::shared_ptr<const TutorialsDataList> list, const ModelFactories& factories);
    void DisposeSteps();
    void Describe(Host::Fields& fields);

private:
    bool m_enabled = false;
    std::string m_tutorialId;
    bool m_isCompleted = false;
    std::string m_currentStepId;
    std::shared_ptr<const TutorialsDataList> m_list;
    std::vector<std::shared_ptr<StepModel>> m_steps;
    std::vector<TriggerModel> m_triggers;
    bool m_triggersBuilt = false;
    /// -1 when the current step is to be found from the id.
    int m_currentStepIndex = -1;
};

/// The player's progress through the tutorials, as part of the document.
struct TutorialListModel {
    static constexpr char kListKey[] = "_tutorials";

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    [[nodiscard]] const std::vector<std::shared_ptr<TutorialModel>>& Tutorials() const { return m_tutorials; }
    [[nodiscard]] TutorialModel* CurrentTutorial() const;
    void SetCurrentTutorial(const TutorialModel* tutorial);
    [[nodiscard]] TutorialModel* GetTutorial(std::string_view id) const;
    /// After the others, as a merge keeps one that the other document lacks.
    void AddTutorial(std::shared_ptr<TutorialModel> tutorial) { m_tutorials.push_back(std::move(tutorial)); }

    /// Matches the saved progress with the configuration and builds the models.
    void SetConfig(const TutorialsDataList& config, bool needToDeleteTutorial, const ModelFactories& factories);
    /// Lets go of the models built at load. The saved progress stays, since it belongs to the document.
    void Dispose();
    void Describe(Host::Fields& fields);

private:
    bool m_enabled = false;
    std::vector<std::shared_ptr<TutorialModel>> m_tutorials;
    std::string m_currentTutorialId;
};

} // namespace Tutorial
