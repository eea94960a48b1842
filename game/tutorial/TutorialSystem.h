#pragma once

#include "game/tutorial/TutorialFactories.h"

#include <memory>
#include <string>

namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace Tutorial {

class TutorialListConfig;
class TutorialManager;
class TutorialTriggerManager;
struct TutorialListModel;

/// The name of the object that keeps every guide of the tutorial across scenes.
inline constexpr char kTutorialRootName[] = "Tutorial_Root";

/// The object named "Tutorial_Root", made to outlive scenes when there is none.
Host::SceneObject& InstantiateTutorialRoot();

struct TutorialSystem {
    std::shared_ptr<TutorialManager> Manager;
    std::shared_ptr<TutorialTriggerManager> Triggers;
};

/// Fills the families, builds the manager over the saved progress and binds the tutorials to their moments.
TutorialSystem BuildTutorialSystem(const TutorialServices& services, std::shared_ptr<TutorialListModel> saved,
                                   const TutorialListConfig& config,
                                   std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue,
                                   const std::string& nameTest, bool needToCleanTutorials);

} // namespace Tutorial
