/*
 * Registers the tutorial's list config and its guide components with the host's type registry,
 * among them the controllers that step actions look up under the tutorial root.
 */
#include "game/Types.h"

#include "game/tutorial/TutorialData.h"
#include "game/tutorial/guides/TutorialGuides.h"
#include "game/tutorial/guides/TutorialScreenView.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

void RegisterTutorialTypes(Host::TypeRegistry& types) {
    using namespace Tutorial;
    types.Add<TutorialListConfig>();
    types.Add<TutorialBlockerController, TutorialBlockerButton, TutorialArrowController, TutorialMentorController>();
    types.Add<TutorialNarrativeController, TutorialHighlightMatchController, ArrowIndicator, TutorialScreenView>();
}

} // namespace M3Core
