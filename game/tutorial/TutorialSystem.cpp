/*
 * Puts the tutorial together once its services are known: the step and trigger factories are
 * filled, the manager is built over the saved progress, and the trigger manager is then bound to
 * that manager. The guides hang under one named root object that outlives scenes, found again by
 * name or made when there is none. A missing game manager is tolerated here and reaches the
 * trigger events as null sources.
 */
#include "game/tutorial/TutorialSystem.h"

#include "game/core/GameManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialTriggers.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"

namespace Tutorial {

Host::SceneObject& InstantiateTutorialRoot() {
    if (Host::SceneObject* root = Host::GetWorld().Find(kTutorialRootName)) {
        return *root;
    }
    Host::SceneObject& root = Host::SceneObject::Create(kTutorialRootName);
    Host::KeepAcrossScenes(root);
    return root;
}

TutorialSystem BuildTutorialSystem(const TutorialServices& services, std::shared_ptr<TutorialListModel> saved,
                                   const TutorialListConfig& config,
                                   std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue,
                                   const std::string& nameTest, bool needToCleanTutorials) {
    // These factories live only until this function returns. The manager takes them by reference
    // and has no member to hold them, so whatever it builds from them has to be built inside its
    // constructor.
    StepActionsConfigFactory actionConfigs;
    StepActionsModelFactory actionModels;
    StepConditionsConfigFactory conditionConfigs;
    StepConditionsModelFactory conditionModels;
    TriggerConditionsConfigFactory triggerConfigs;
    TriggerConditionsModelFactory triggerModels;
    TutorialStepFactoryHelper::InitStepActionsConfig(actionConfigs);
    TutorialStepFactoryHelper::InitStepActionsModel(actionModels, services);
    TutorialStepFactoryHelper::InitStepConditionsConfig(conditionConfigs);
    TutorialStepFactoryHelper::InitStepConditionsModel(conditionModels, services);
    TutorialTriggerConditionFactoryHelper::InitTriggerConditionsConfig(triggerConfigs);
    TutorialTriggerConditionFactoryHelper::InitTriggerConditionsModel(triggerModels, services);

    // A guide that a step of the previous load left on screen would otherwise stay there, blocking input for good.
    if (services.TutorialRoot) {
        Host::Transform& root = services.TutorialRoot->GetTransform();
        // Hiding is enough, since GuideViewAction::FindView looks through inactive guides too and
        // takes a hidden one up again. Only the direct children are switched off; the root itself
        // stays as it is.
        for (int index = 0; index < root.ChildCount(); ++index) {
            root.GetChild(index).Owner().SetActive(false);
        }
    }
    M3Core::GameManager* game = services.Game;
    TutorialSystem system;
    system.Manager = std::make_shared<TutorialManager>(std::move(saved), config, triggerConfigs, triggerModels,
                                                       actionConfigs, actionModels, conditionConfigs, conditionModels,
                                                       std::move(commandQueue), nameTest, needToCleanTutorials,
                                                       game != nullptr ? game->TrackManager : nullptr);
    // Has to come after the manager, because the constructor walks the manager's tutorials to bind
    // them.
    system.Triggers = std::make_shared<TutorialTriggerManager>(
        system.Manager, TutorialTriggerEventHelper::InitTriggerEvents(game != nullptr ? game->MetaManager : nullptr,
                                                                      game != nullptr ? game->LevelManager : nullptr));
    return system;
}

} // namespace Tutorial
