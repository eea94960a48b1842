/*
 * Binds three message names to one handler, which sets a stored flag before it asks the scene
 * manager for the match scene, and hides its object on waking whatever the preference holds.
 */
#include "game/level/scene/Match3Utils.h"

#include "framework/core/dependency/Services.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "host/platform/Preferences.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"

namespace M3Core {

void Match3Utils::RestartLevel() {
    Host::GetPreferences().SetInt("LevelFromEditor", 1);
    Orvane::Dependency::Services::Resolve<SceneTransitionManager>()->GoToMatch3();
}

void Match3Utils::DescribeMessages(Host::Messages& messages) {
    for (const char* name : {"RestartLevel", "PlayNextLevel", "PlayPreviousLevel"}) {
        messages(name, this, &Match3Utils::RestartLevel);
    }
}

void Match3Utils::Awake() {
    // Zero and negative values count as off.
    m_active = Host::GetPreferences().GetInt("PuzzleAdminPanel") > 0;
    Owner().SetActive(false);
}

} // namespace M3Core
