#include "app/SingleLevel.h"

#include "engine/level/Level.h"
#include "engine/level/tools/DefaultLevelRunner.h"
#include "framework/core/utils/QuitOnEscapeOrBack.h"
#include "host/Console.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"

namespace App {

SingleLevel::SingleLevel(std::string_view path) {
    const auto levelData = Host::GetResources().Require<Vesk::Data::LevelData>(path);
    Host::GetWorld().LoadScene("SingleLevel");
    const Host::Ref<Vesk::DefaultLevelRunner> runner = Host::GetWorld().FindFirst<Vesk::DefaultLevelRunner>();
    runner->RunLevelFromPlayMode(levelData);

    // The board stays still once the level is over; the program ends as any other in this mode would.
    Host::SceneObject::Create("Quit").AddComponent<QuitOnEscapeOrBack>();

    const auto report = [this](Support::Event<>& event, const char* text) {
        m_outcomes.push_back(event.Subscribe([text] { Host::LogInfo(text); }));
    };
    auto& events = runner->GetLevel()->Events().Level;
    report(events.Completed, "Level won. Escape ends the program.");
    report(events.RanOutOfMoves, "Level lost: out of moves. Escape ends the program.");
    report(events.CouldNotReshuffle, "Level lost: no move is possible. Escape ends the program.");
}

} // namespace App
