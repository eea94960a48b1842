/*
 * Declares the exit conditions of tutorial steps as pairs of a config, read from attribute data,
 * and a model, which watches the running game. The kType of a config is the word that selects it
 * in the data, and the aliases at the end tie each config to its model. Configs hold no running
 * state. Models take what they need from the tutorial services, and those that subscribe to events
 * must be disposed before they are destroyed, since the sources of those events know them by
 * address.
 */
#pragma once

#include "game/tutorial/TutorialFactories.h"

#include <memory>
#include <string>
#include <vector>

namespace M3Core {
// Forward declarations are enough for this and the types below, which are used here only through
// pointers and Refs. The source file includes their headers.
class LevelController;
}

namespace M3Core::Levels {
class LevelManager;
}

namespace Meta {
class BaseMetaManager;
}

namespace Vesk {
class Level;
}

namespace Tutorial {

class TutorialMentorController;
class TutorialNarrativeController;

/// Children are read in order, so that composites nest.
class CompositeStepConditionConfig : public IStepConditionConfig {
public:
    // The family builds each entry of "conditions" during construction and is not kept afterwards.
    CompositeStepConditionConfig(const AttrDic& data, StepConditionsConfigFactory& family);
    [[nodiscard]] const std::vector<std::shared_ptr<IStepConditionConfig>>& Conditions() const { return m_conditions; }

private:
    // Filled by the constructor alone, in the order of the data.
    std::vector<std::shared_ptr<IStepConditionConfig>> m_conditions;
};

// Adds only its type name to the shared reading of children. Being a type of its own is what lets
// the model factories tell "and" from "or".
struct AndStepConditionConfig : CompositeStepConditionConfig {
    // Tutorial data refers to the kind by this word, so changing it means changing the data as
    // well.
    static constexpr const char* kType = "and";
    using CompositeStepConditionConfig::CompositeStepConditionConfig;
};

struct OrStepConditionConfig : CompositeStepConditionConfig {
    static constexpr const char* kType = "or";
    using CompositeStepConditionConfig::CompositeStepConditionConfig;
};

/// Reads a composite with the family that it belongs to.
template <class Config>
class CompositeConditionConfigFactory : public BaseStepConditionConfigFactory {
public:
    explicit CompositeConditionConfigFactory(StepConditionsConfigFactory& mainFactory) : m_mainFactory(&mainFactory) {}
    [[nodiscard]] std::string Type() const override { return Config::kType; }
    [[nodiscard]] std::shared_ptr<IStepConditionConfig> Create(const AttrDic& data) override {
        // Handing on the main factory lets the children be of any kind it knows, further
        // composites included.
        return std::make_shared<Config>(data, *m_mainFactory);
    }

private:
    // Not owned, so the main factory has to outlive this one.
    StepConditionsConfigFactory* m_mainFactory;
};

using AndStepConditionConfigFactory = CompositeConditionConfigFactory<AndStepConditionConfig>;
using OrStepConditionConfigFactory = CompositeConditionConfigFactory<OrStepConditionConfig>;

/// A kind that has nothing to configure but its type.
template <TypeKey Key>
struct KeyOnlyStepConditionConfig : IStepConditionConfig {
    // A template argument of class type has static storage, so the pointer to its text stays valid
    // for the whole run.
    static constexpr const char* kType = Key.text;
    // Takes the data only so that it can be built in the same way as configs that do read some.
    explicit KeyOnlyStepConditionConfig(const AttrDic&) {}
};

using ClickAnywhereStepConditionConfig = KeyOnlyStepConditionConfig<"click_anywhere">;
using ClickAnywhereStepConditionConfigFactory = StepConditionConfigFactoryOf<ClickAnywhereStepConditionConfig>;
using EmptyStepConditionConfig = KeyOnlyStepConditionConfig<"empty_condition">;
using EmptyStepConditionConfigFactory = StepConditionConfigFactoryOf<EmptyStepConditionConfig>;
using FinishMatch3MovementStepConditionConfig = KeyOnlyStepConditionConfig<"finish_match_movement">;
using FinishMatch3MovementStepConditionConfigFactory =
    StepConditionConfigFactoryOf<FinishMatch3MovementStepConditionConfig>;
using HideGoalsMatch3ConditionConfig = KeyOnlyStepConditionConfig<"hide_goals_match3">;
using HideGoalsMatch3ConditionConfigFactory = StepConditionConfigFactoryOf<HideGoalsMatch3ConditionConfig>;
using InMapStepConditionConfig = KeyOnlyStepConditionConfig<"in_map">;
using InMapStepConditionConfigFactory = StepConditionConfigFactoryOf<InMapStepConditionConfig>;
using InMatch3StepConditionConfig = KeyOnlyStepConditionConfig<"in_match3">;
using InMatch3StepConditionConfigFactory = StepConditionConfigFactoryOf<InMatch3StepConditionConfig>;
using MentorDialogEndStepConditionConfig = KeyOnlyStepConditionConfig<"mentor_dialog_end">;
using MentorDialogEndStepConditionConfigFactory = StepConditionConfigFactoryOf<MentorDialogEndStepConditionConfig>;
using NarrativeDialogEndStepConditionConfig = KeyOnlyStepConditionConfig<"narrative_dialog_end">;
using NarrativeDialogEndStepConditionConfigFactory =
    StepConditionConfigFactoryOf<NarrativeDialogEndStepConditionConfig>;
using WaitMatch3IdledMovementConditionConfig = KeyOnlyStepConditionConfig<"wait_match_idled">;
using WaitMatch3IdledMovementConditionConfigFactory =
    StepConditionConfigFactoryOf<WaitMatch3IdledMovementConditionConfig>;
using WaitUntilOpenMatch3PopupConditionConfig = KeyOnlyStepConditionConfig<"wait_open_level_popup">;
using WaitUntilOpenMatch3PopupConditionConfigFactory =
    StepConditionConfigFactoryOf<WaitUntilOpenMatch3PopupConditionConfig>;

// Needs two keys: button_id tells which button counts, and handle_name tells which script event
// reports the clicks.
struct ClickButtonStepConditionConfig : IStepConditionConfig {
    static constexpr const char* kType = "click_button";
    explicit ClickButtonStepConditionConfig(const AttrDic& data)
        : ButtonId(data.Get("button_id").AsValue().ToString()),
          HandleNameEvent(data.Get("handle_name").AsValue().ToString()) {}
    // Compared as text with the button_id that each event carries.
    std::string ButtonId;
    // The name under which the handler is registered with the event processor.
    std::string HandleNameEvent;
};
using ClickButtonStepConditionConfigFactory = StepConditionConfigFactoryOf<ClickButtonStepConditionConfig>;

struct WaitTimeStepConditionConfig : IStepConditionConfig {
    static constexpr const char* kType = "wait_time";
    explicit WaitTimeStepConditionConfig(const AttrDic& data) : TimeToWait(data.Get("time_to_wait").ToFloat()) {}
    // In the same unit as the dt that the model adds up.
    float TimeToWait;
};
using WaitTimeStepConditionConfigFactory = StepConditionConfigFactoryOf<WaitTimeStepConditionConfig>;

/// Children succeed in order; each is brought up to date only once those before it have succeeded.
class AndStepConditionModel : public StepConditionModel {
public:
    AndStepConditionModel(const AndStepConditionConfig& config, const TutorialServices& services);
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float dt) override;
    void Dispose() override;

protected:
    void ForgetWhatWasSeen() override;

private:
    // The order decides which child is waited for next, so it must stay that of the config.
    std::vector<std::shared_ptr<StepConditionModel>> m_conditions;
};

/// Succeeds with the first child that succeeds.
class OrStepConditionModel : public StepConditionModel {
public:
    OrStepConditionModel(const OrStepConditionConfig& config, const TutorialServices& services);
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float dt) override;
    void Dispose() override;

protected:
    void ForgetWhatWasSeen() override;

private:
    // Any child can end the wait; the order only decides which children still get dt in the call
    // where one succeeds.
    std::vector<std::shared_ptr<StepConditionModel>> m_conditions;
};

// Succeeds after a click on the tutorial blocker or on a button. The handlers set the flag and the
// evaluation only reads it. They are registered with this object's address, so Dispose must run
// before destruction if no click has come.
class ClickAnywhereStepConditionModel : public StepConditionModel {
public:
    ClickAnywhereStepConditionModel(const ClickAnywhereStepConditionConfig&, const TutorialServices& services);
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float) override { return m_clickedAnywhere; }
    void Dispose() override { StopListening(); }

private:
    // The processor knows a handler by its method, so each event needs one of its own.
    void OnBlockerClicked(const Orvane::Attributes::Attr&) { OnClicked(); }
    void OnButtonClicked(const Orvane::Attributes::Attr&) { OnClicked(); }
    void OnClicked();
    void StopListening();

    // Set by the first click and cleared by Init, so the success lasts until the condition is
    // started again.
    bool m_clickedAnywhere = false;
    // May be null. Nothing is registered then, and the flag stays false.
    std::shared_ptr<Orvane::ScriptEvents::IScriptEventProcessor> m_eventProcessor;
};

// Waits for a script event that names the configured button. Init registers the handler, the first
// match removes it, and Dispose removes it if no match ever came.
class ClickButtonStepConditionModel : public StepConditionModel {
public:
    ClickButtonStepConditionModel(const ClickButtonStepConditionConfig& config, const TutorialServices& services);
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float) override { return m_isButtonClicked; }
    void Dispose() override { StopListening(); }

private:
    void OnClicked(const Orvane::Attributes::Attr& arguments);
    void StopListening();

    bool m_isButtonClicked = false;
    // Copies of the config's texts, so the handler does not depend on how long the config lives.
    std::string m_buttonId, m_handleName;
    std::shared_ptr<Orvane::ScriptEvents::IScriptEventProcessor> m_eventProcessor;
};

// Succeeds whenever it is asked, so a step that uses it ends in its first update: its actions
// start, are updated once and end.
class EmptyStepConditionModel : public StepConditionModel {
public:
    EmptyStepConditionModel(const EmptyStepConditionConfig&, const TutorialServices&) {}
    [[nodiscard]] bool EvaluateSuccess(float) override { return true; }
    void Dispose() override {}
};

/// Listens to the board of the one engine level, which outlives every level played.
class BoardConditionModel : public StepConditionModel {
public:
    explicit BoardConditionModel(const TutorialServices& services);
    [[nodiscard]] bool EvaluateSuccess(float) override { return m_finishMatch; }
    // Has to run while the object is alive, because the board would go on calling the handlers of
    // a destroyed condition.
    void Dispose() override { Unsubscribe(); }

protected:
    // For the event handlers of derived classes: records the success and stops listening in one
    // step.
    void Finish();
    // The Init methods of the derived classes leave the flag alone, so this is the one place where
    // an earlier finish is forgotten.
    void ForgetWhatWasSeen() override { m_finishMatch = false; }
    // Must remove exactly what the derived Init added. It is called by Finish and again by
    // Dispose, so it has to allow for handlers that are already gone.
    virtual void Unsubscribe() = 0;
    // Gives null when there is no game, no level manager or no level; callers test for that before
    // they touch the events.
    [[nodiscard]] Vesk::Level* CurrentLevel() const;

private:
    // Shares ownership, so the level can still be looked up when it is time to unsubscribe.
    std::shared_ptr<M3Core::Levels::LevelManager> m_levelManager;
    bool m_finishMatch = false;
};

// Finishes at the first valid swap or the first time the board is destabilized, whichever comes
// first after Init.
class FinishMatch3MovementStepConditionModel : public BoardConditionModel {
public:
    FinishMatch3MovementStepConditionModel(const FinishMatch3MovementStepConditionConfig&,
                                           const TutorialServices& services)
        : BoardConditionModel(services) {}
    void Init() override;

private:
    // The two events pass different arguments, so each has a handler of its own; both end in
    // Finish.
    void OnSwapped() { Finish(); }
    void OnDestabilized(bool, bool) { Finish(); }
    void Unsubscribe() override;
};

// Finishes when the board next starts idling. What counts is the event and not the state of the
// board, so an idle phase that began before Init goes unnoticed.
class WaitMatch3IdleMovementConditionModel : public BoardConditionModel {
public:
    WaitMatch3IdleMovementConditionModel(const WaitMatch3IdledMovementConditionConfig&,
                                         const TutorialServices& services)
        : BoardConditionModel(services) {}
    void Init() override;

private:
    void OnStartedIdling(bool) { Finish(); }
    void Unsubscribe() override;
};

/// Waits for the goals popup at the start of a level to close. A step that starts before the level scene is up
/// keeps looking for its controller.
class HideGoalsMatch3ConditionModel : public StepConditionModel {
public:
    HideGoalsMatch3ConditionModel(const HideGoalsMatch3ConditionConfig&, const TutorialServices& services);
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float) override;
    void Dispose() override;

protected:
    // Clearing the flag also lets TryListen look for a controller and subscribe again.
    void ForgetWhatWasSeen() override { m_isGoalsHidden = false; }

private:
    void TryListen();
    void OnGoalsHidden();

    // Not owned and may be null, in which case the condition keeps waiting.
    M3Core::GameManager* m_gameManager;
    // Held only while subscribed, so it also tells Dispose whether there is a handler to remove.
    Host::Ref<M3Core::LevelController> m_levelController;
    bool m_isGoalsHidden = false;
};

// Asks the meta manager at each evaluation. With no subscription to end, Dispose has nothing to
// do.
class InMapStepConditionModel : public StepConditionModel {
public:
    InMapStepConditionModel(const InMapStepConditionConfig&, const TutorialServices& services);
    [[nodiscard]] bool EvaluateSuccess(float) override;
    void Dispose() override {}

private:
    std::shared_ptr<Meta::BaseMetaManager> m_metaManager;
};

// Follows PlayingLevel of the level manager at each evaluation; without a manager it does not
// succeed.
class InMatch3StepConditionModel : public StepConditionModel {
public:
    InMatch3StepConditionModel(const InMatch3StepConditionConfig&, const TutorialServices& services);
    [[nodiscard]] bool EvaluateSuccess(float) override;
    void Dispose() override {}

private:
    std::shared_ptr<M3Core::Levels::LevelManager> m_levelManager;
};

// Waits for the mentor's dialog to finish. The controller is looked up in Init and not in the
// constructor, because a step runs its actions between the two and they may change what is under
// the root.
class MentorDialogEndStepConditionModel : public StepConditionModel {
public:
    MentorDialogEndStepConditionModel(const MentorDialogEndStepConditionConfig&, const TutorialServices& services)
        : m_tutorialRoot(services.TutorialRoot) {}
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float) override;
    void Dispose() override {}

private:
    Host::Ref<Host::SceneObject> m_tutorialRoot;
    // Empty means that no mentor was found, which counts as finished.
    Host::Ref<TutorialMentorController> m_mentorController;
};

// Like the mentor condition, but it waits only for a narrative that is already active when Init
// runs.
class NarrativeDialogEndStepConditionModel : public StepConditionModel {
public:
    NarrativeDialogEndStepConditionModel(const NarrativeDialogEndStepConditionConfig&, const TutorialServices& services)
        : m_tutorialRoot(services.TutorialRoot) {}
    void Init() override;
    [[nodiscard]] bool EvaluateSuccess(float) override;
    void Dispose() override {}

private:
    Host::Ref<Host::SceneObject> m_tutorialRoot;
    Host::Ref<TutorialNarrativeController> m_narrativeController;
};

// Adds up the dt of its evaluations and reads no clock, so time stands still while it is not
// updated, for example behind an unfinished child of an and-composite.
class WaitTimeStepConditionModel : public StepConditionModel {
public:
    WaitTimeStepConditionModel(const WaitTimeStepConditionConfig& config, const TutorialServices&) : m_config(config) {}
    // Starting again means waiting the full time again.
    void Init() override { m_elapsedTime = 0; }
    [[nodiscard]] bool EvaluateSuccess(float dt) override;
    void Dispose() override {}

private:
    // A copy, so the model does not depend on how long the config lives.
    WaitTimeStepConditionConfig m_config;
    float m_elapsedTime = 0;
};

// Polls the top of the UI stack, so a popup that was already open when the step began counts too.
class WaitUntilOpenMatch3PopupConditionModel : public StepConditionModel {
public:
    WaitUntilOpenMatch3PopupConditionModel(const WaitUntilOpenMatch3PopupConditionConfig&,
                                           const TutorialServices& services)
        : m_stackController(services.UIStack) {}
    [[nodiscard]] bool EvaluateSuccess(float) override;
    void Dispose() override {}

private:
    Host::Ref<Orvane::GUIControl::UIStackController> m_stackController;
};

using AndConditionModelFactory = StepConditionModelFactoryOf<AndStepConditionConfig, AndStepConditionModel>;
using OrConditionModelFactory = StepConditionModelFactoryOf<OrStepConditionConfig, OrStepConditionModel>;
using ClickAnywhereStepConditionModelFactory =
    StepConditionModelFactoryOf<ClickAnywhereStepConditionConfig, ClickAnywhereStepConditionModel>;
using ClickButtonConditionModelFactory =
    StepConditionModelFactoryOf<ClickButtonStepConditionConfig, ClickButtonStepConditionModel>;
using EmptyStepConditionModelFactory = StepConditionModelFactoryOf<EmptyStepConditionConfig, EmptyStepConditionModel>;
using FinishMatch3MovementStepConditionModelFactory =
    StepConditionModelFactoryOf<FinishMatch3MovementStepConditionConfig, FinishMatch3MovementStepConditionModel>;
using HideGoalsMatch3ConditionModelFactory =
    StepConditionModelFactoryOf<HideGoalsMatch3ConditionConfig, HideGoalsMatch3ConditionModel>;
using InMapStepConditionModelFactory = StepConditionModelFactoryOf<InMapStepConditionConfig, InMapStepConditionModel>;
using InMatch3StepConditionModelFactory =
    StepConditionModelFactoryOf<InMatch3StepConditionConfig, InMatch3StepConditionModel>;
using MentorDialogEndStepConditionModelFactory =
    StepConditionModelFactoryOf<MentorDialogEndStepConditionConfig, MentorDialogEndStepConditionModel>;
using NarrativeDialogEndStepConditionModelFactory =
    StepConditionModelFactoryOf<NarrativeDialogEndStepConditionConfig, NarrativeDialogEndStepConditionModel>;
using WaitMatch3IdleMovementConditionModelFactory =
    StepConditionModelFactoryOf<WaitMatch3IdledMovementConditionConfig, WaitMatch3IdleMovementConditionModel>;
using WaitTimeConditionModelFactory =
    StepConditionModelFactoryOf<WaitTimeStepConditionConfig, WaitTimeStepConditionModel>;
using WaitUntilOpenMatch3PopupConditionModelFactory =
    StepConditionModelFactoryOf<WaitUntilOpenMatch3PopupConditionConfig, WaitUntilOpenMatch3PopupConditionModel>;

} // namespace Tutorial
