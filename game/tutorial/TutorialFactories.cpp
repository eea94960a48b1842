/*
 * Fills the factory families that turn tutorial configuration into running objects. Each family is
 * filled in one call: the configuration families get factories that pick their kind by the "type"
 * text, and the model families get factories that build a step action, step condition or trigger
 * condition from such a configuration. Model factories also receive the game services at
 * construction, so the services must be ready before these calls. The two sides meet only through
 * the configuration classes, so a new kind needs an entry in both the configuration list and the
 * model list.
 */
#include "game/tutorial/TutorialFactories.h"

#include "game/tutorial/StepConditions.h"
#include "game/tutorial/TutorialTriggers.h"
#include "game/tutorial/actions/StepActions.h"

namespace Tutorial {

namespace {

// Callers name only the factories, and the family type is deduced from the argument. The comma
// fold runs left to right, so the factories are added in the order in which they are written.
template <class... Factories, class Family>
void AddAll(Family& family) {
    (family.Add(std::make_shared<Factories>()), ...);
}

// As AddAll, but hands the same services to each constructor. ModelFactoryOf keeps its own copy,
// so a later change to the caller's services does not reach factories already added.
template <class... Factories, class Family>
void AddAllWith(Family& family, const TutorialServices& services) {
    (family.Add(std::make_shared<Factories>(services)), ...);
}

} // namespace

void TutorialStepFactoryHelper::InitStepActionsConfig(StepActionsConfigFactory& family) {
    AddAll<HideMapDogsStepActionConfigFactory, HideMapHudStepActionConfigFactory, BlockUserInputStepActionConfigFactory,
           NarrativeDialogStepActionConfigFactory, GoToMatch3StepActionConfigFactory,
           GoToMapAfteLevelStepActionConfigFactory, ShowArrowStepActionConfigFactory, ShowMentorStepActionConfigFactory,
           EmptyStepActionConfigFactory, ShowHighlightMatchStepActionConfigFactory,
           BlockUserInputMatch3StepActionConfigFactory, GiveRewardStepActionConfigFactory,
           ShowHighlightHammerStepActionConfigFactory, ReloadPopupActionConfigFactory,
           HideSettingButtonStepActionConfigFactory, ActivateSuggestionMatch3StepActionConfigFactory,
           ShowPlayLevelPopupActionConfigFactory, ForceBunnyPositionMatchStepActionConfigFactory>(family);
}

void TutorialStepFactoryHelper::InitStepActionsModel(StepActionsModelFactory& family,
                                                     const TutorialServices& services) {
    // ModelFactoryOf accepts by dynamic_cast, so a factory for a base configuration also accepts
    // the classes derived from it. Where both are listed, their order matters.
    AddAllWith<HideMapHudStepActionModelFactory, BlockUserInputStepActionModelFactory,
               NarrativeDialogStepActionModelFactory, GoToMatch3StepActionModelFactory,
               GoToMapAfteLevelStepActionModelFactory, ShowArrowStepActionModelFactory,
               ShowMentorStepActionModelFactory, EmptyStepActionModelFactory, ShowHighlightMatchStepActionModelFactory,
               BlockUserInputMatch3StepActionModelFactory, GiveRewardStepActionModelFactory,
               ShowHighlighHammerStepActionModelFactory, ReloadPopupActionModelFactory,
               HideSettingButtonStepActionModelFactory, ActivateSuggestionMatch3StepActionModelFactory,
               ShowPlayLevelPopupActionModelFactory, ForceBunnyPositionMatchStepActionModelFactory>(family, services);
}

void TutorialStepFactoryHelper::InitStepConditionsConfig(StepConditionsConfigFactory& family) {
    // The And and Or factories take the family they are added to, so they cannot go through
    // AddAll, which passes no constructor arguments.
    family.Add(std::make_shared<AndStepConditionConfigFactory>(family));
    family.Add(std::make_shared<OrStepConditionConfigFactory>(family));
    AddAll<WaitTimeStepConditionConfigFactory, ClickButtonStepConditionConfigFactory,
           ClickAnywhereStepConditionConfigFactory, NarrativeDialogEndStepConditionConfigFactory,
           InMapStepConditionConfigFactory, InMatch3StepConditionConfigFactory,
           MentorDialogEndStepConditionConfigFactory, HideGoalsMatch3ConditionConfigFactory,
           FinishMatch3MovementStepConditionConfigFactory, WaitMatch3IdledMovementConditionConfigFactory,
           EmptyStepConditionConfigFactory, WaitUntilOpenMatch3PopupConditionConfigFactory>(family);
}

// The services come by value because the next line changes them, which leaves the caller's copy as
// it was.
void TutorialStepFactoryHelper::InitStepConditionsModel(StepConditionsModelFactory& family, TutorialServices services) {
    // Must come before the factories are built, since they receive the services in their
    // constructors. The pointer does not own the family, which therefore has to stay alive and in
    // place while composite conditions may still build children through it.
    services.Conditions = &family;
    AddAllWith<OrConditionModelFactory, AndConditionModelFactory, WaitTimeConditionModelFactory,
               ClickButtonConditionModelFactory, ClickAnywhereStepConditionModelFactory,
               NarrativeDialogEndStepConditionModelFactory, InMapStepConditionModelFactory,
               InMatch3StepConditionModelFactory, MentorDialogEndStepConditionModelFactory,
               HideGoalsMatch3ConditionModelFactory, FinishMatch3MovementStepConditionModelFactory,
               WaitMatch3IdleMovementConditionModelFactory, EmptyStepConditionModelFactory,
               WaitUntilOpenMatch3PopupConditionModelFactory>(family, services);
}

void TutorialTriggerConditionFactoryHelper::InitTriggerConditionsConfig(TriggerConditionsConfigFactory& family) {
    // These kinds need no factory class of their own: the template takes the text to match from
    // the configuration's kType and constructs the configuration from the attributes.
    AddAll<TriggerConditionConfigFactoryOf<InLandingSceneTriggerConditionConfig>,
           TriggerConditionConfigFactoryOf<Match3LevelConditionConfig>,
           TriggerConditionConfigFactoryOf<InMatch3TriggerConditionConfig>,
           TriggerConditionConfigFactoryOf<MaxLevelConditionConfig>>(family);
}

void TutorialTriggerConditionFactoryHelper::InitTriggerConditionsModel(TriggerConditionsModelFactory& family,
                                                                       const TutorialServices& services) {
    // Each pair names the configuration to recognise and the model to build. A
    // Match3LevelConditionConfig, for example, fails the cast in the first factory, passes in the
    // second and yields a Match3LevelConditionModel.
    AddAllWith<TriggerConditionModelFactoryOf<InLandingSceneTriggerConditionConfig, InMetaSceneTriggerConditionModel>,
               TriggerConditionModelFactoryOf<Match3LevelConditionConfig, Match3LevelConditionModel>,
               TriggerConditionModelFactoryOf<InMatch3TriggerConditionConfig, InMatch3TriggerConditionModel>,
               TriggerConditionModelFactoryOf<MaxLevelConditionConfig, MaxLevelConditionModel>>(family, services);
}

} // namespace Tutorial
