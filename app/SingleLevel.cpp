/*
 * Starts one level in a scene of its own and ties three ways it can end to a console line and a
 * banner. The constructor loads the level data, then the scene, starts the runner found there and
 * last subscribes to the events of the runner's level. When one fires, its handler logs the line,
 * looks up the text through Translate and hands it to Show.
 */
#include "app/SingleLevel.h"

#include "engine/level/Level.h"
#include "engine/level/tools/DefaultLevelRunner.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/utils/QuitOnEscapeOrBack.h"
#include "host/Console.h"
#include "host/assets/Resources.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"
#include "support/Files.h"

namespace App {
namespace {

constexpr char kTexts[] = "localization";
constexpr char kFallbackLanguage[] = "en";

/// What the packaged texts of that language say under the key, if they have it.
std::optional<std::string> FindText(const std::string& language, std::string_view key) {
    const Host::Resources& resources = Host::GetResources();
    for (const std::string& path : resources.List(std::string(kTexts) + "/" + language)) {
        const auto file = resources.FindFile(path + ".json");
        const auto json = file ? Support::ReadFile(*file) : std::nullopt;
        const auto root = json ? Orvane::Attributes::JsonAttrParser().ParseString(*json) : std::nullopt;
        // A file that is not found, cannot be read or holds no list is skipped; the first entry
        // with the key wins, in the order of the listing.
        if (!root || !root->IsList()) {
            continue;
        }
        for (const Orvane::Attributes::Attr& entry : root->AsList()) {
            if (const auto text = entry.IsDic() ? entry.AsDic().TryGet(key) : std::nullopt) {
                return text->ToString();
            }
        }
    }
    return std::nullopt;
}

/// The level is played without the game's services, so its few texts are read in the system's language here.
std::string Translate(std::string_view key) {
    if (auto text = FindText(Host::GetPlatform().system.language, key)) {
        return *std::move(text);
    }
    // A key that neither language has comes back as it is, so the banner would read
    // LID_SINGLE_LEVEL_WON.
    return FindText(kFallbackLanguage, key).value_or(std::string(key));
}

} // namespace

SingleLevel::SingleLevel(std::string_view path) {
    // Before the scene, so that a path that names no level throws while the world is still as it
    // was.
    const auto levelData = Host::GetResources().Require<Vesk::Data::LevelData>(path);
    Host::GetWorld().LoadScene("SingleLevel");
    const Host::Ref<Vesk::DefaultLevelRunner> runner = Host::GetWorld().FindFirst<Vesk::DefaultLevelRunner>();
    runner->RunLevelFromPlayMode(levelData);

    // The board stays still once the level is over; the program ends as any other in this mode would.
    Host::SceneObject::Create("Quit").AddComponent<QuitOnEscapeOrBack>();

    // The handlers keep the two pointers and no copy of the characters, so what is passed must
    // outlive the subscription, as literals and static arrays do.
    const auto report = [this](Support::Event<>& event, const char* console, const char* key) {
        m_outcomes.push_back(event.Subscribe([console, key] {
            Host::LogInfo(console);
            Show(Translate(key));
        }));
    };
    auto& events = runner->GetLevel()->Events().Level;
    report(events.Completed, "Level won. Escape ends the program.", kWonKey);
    report(events.RanOutOfMoves, "Level lost: out of moves. Escape ends the program.", kOutOfMovesKey);
    report(events.CouldNotReshuffle, "Level lost: no move is possible. Escape ends the program.", kNoMoveKey);
}

void SingleLevel::Show(const std::string& text) {
    const Host::SceneObject* outcome = Host::GetWorld().Find("Outcome");
    Host::Transform* banner = outcome != nullptr ? outcome->GetTransform().Find("Banner") : nullptr;
    // Without a banner in the scene, the console line alone tells the outcome.
    if (banner == nullptr) {
        return;
    }
    banner->Owner().SetActive(true);
    banner->Find("Words")->Owner().RequireComponent<Host::Text>().SetText(text);
}

} // namespace App
