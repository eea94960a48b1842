/*
 * Plays a busy two-stage level with a bot, over and over on the same fixture, and cuts games short
 * by rebuilding, disposing or replacing the level. The first test records one whole game as a
 * snapshot per frame and demands the same snapshots from every later game up to its cut, then
 * compares the number of scene objects. The second compares the idle views in the pools with new
 * copies of their templates. All of it rests on a game being repeatable, so Start resets each
 * source of chance and each counter.
 */
#include "engine/effects/AEffect.h"
#include "engine/level/LevelFactories.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/level/tools/BoardDiagnostics.h"
#include "engine/view/ObjectPool.h"
#include "engine/view/ViewTransform.h"
#include "host/Random.h"
#include "host/assets/Fields.h"
#include "host/assets/Json.h"
#include "host/assets/Resources.h"
#include "host/scene/World.h"
#include "tests/fixtures/engine/LevelTest.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Testing {
namespace {

using namespace Vesk;

/// Two stages with something of everything that keeps state, listens or runs for a while.
const std::pair<const char*, const char*> kContent[] = {
    {"Effects/Cross", R"({"$type": "ComposedEffect", "effects": [
        {"$type": "Effect", "selector": {"$type": "LinearSelector", "horizontalLength": -1},
         "action": {"$type": "ActivateAction", "interval": 0.05}},
        {"$type": "Effect", "selector": {"$type": "TargetedSelector", "targetsCount": 2, "goalAssistProbability": 1},
         "action": {"$type": "ActivateAction", "delay": 0.3}}]})"},
    {"Effects/Blast", R"({"$type": "Effect", "selector": {"$type": "RadiusSelector"},
        "action": {"$type": "ActivateAction", "delay": 0.1}})"},
    {"Pieces/Bomb", R"({"$type": "PieceTypeData", "colored": true, "effects": ["Effects/Blast"]})"},
    {"Boosters/Hammer", R"({"$type": "EffectBoosterTypeData", "boosterTemplate": "Views/Node",
        "effects": ["Effects/Blast", "Effects/Cross"]})"},
    {"Boosters/Spawn", R"({"$type": "SpawnBoosterTypeData", "interval": 0.2, "delay": 0.2,
        "pieceTypes": [[{"type": "Pieces/Bomb"}], [{"type": "Pieces/S"}]]})"},
    {"Boosters/Upgrade", R"({"$type": "OverrideBoosterTypeData",
        "overrideData": [{"piece": "Pieces/Bomb", "override": "Pieces/S"}]})"},
    {"Blockers/Grass", R"({"$type": "BlockerTypeData", "weight": 1, "blockerTemplate": "Views/Node",
        "destroyByMatch": true, "destroyBySpecial": true})"},
    {"Blockers/Hedge", R"({"$extends": "Blockers/Grass", "weight": 2, "replacementBlocker": "Blockers/Grass"})"},
    {"Blockers/Lock", R"({"$type": "BlockerTypeData", "weight": 3, "blockerTemplate": "Views/Node",
        "destroyByGoal": true, "destroyOnStageEnd": true})"},
    {"Goals/Red", R"({"$type": "GoalTypeData", "goals": [{"$type": "DestroyColorTypeData", "color": 0}]})"},
    {"Goals/Grass", R"({"$type": "GoalTypeData",
        "goals": [{"$type": "DestroyBlockerTypeData", "typeList": ["Blockers/Grass"], "destroyAll": true}]})"},
    {"Goals/Hidden", R"({"$type": "GoalTypeData", "goals": [{"$type": "Vesk.Data.Goals.RevealTypeData"}]})"},
    {"Goals/Worm", R"({"$type": "GoalTypeData", "goals": [{"$type": "Vesk.Data.Goals.DynamicRevealTypeData"}]})"},
    {"Goals/Area", R"({"$type": "GoalTypeData",
        "goals": [{"$type": "AreaBoundTypeData", "areaTag": "a", "ForceResizeOthersWhenCompleted": true}]})"},
    {"Views/Sprite", R"({"$type": "Template", "components": {"SpriteRenderer": {}}})"},
    {"Modifiers/_Kind", R"({"modifierTemplate": ["Views/Sprite"]})"},
    {"Modifiers/Generator", R"({"$extends": "Modifiers/_Kind", "$type": "GeneratorTypeData"})"},
    {"Modifiers/Belt", R"({"$extends": "Modifiers/_Kind", "$type": "ConveyorBeltTypeData"})"},
    {"Modifiers/Area", R"({"$extends": "Modifiers/_Kind", "$type": "TaggedGoalAreaTypeData"})"},
    {"Modifiers/Hidden", R"({"$extends": "Modifiers/_Kind", "$type": "Vesk.Data.Modifiers.RevealTypeData"})"},
    {"Modifiers/Worm", R"({"$extends": "Modifiers/_Kind", "$type": "Vesk.Data.Modifiers.DynamicRevealTypeData"})"},
    {"Levels/Busy", R"({"$type": "LevelData", "seed": 5, "maxMoves": 12, "colors": [0, 1, 2, 3], "gravityHints": true,
        "everyCell": {"piece": "Pieces/?"},
        "legend": {
          "G": {"modifiers": ["Modifiers/Generator"]},
          "w": {"blockers": ["Blockers/Grass"]},
          "W": {"blockers": ["Blockers/Hedge"]},
          "K": {"blockers": [{"type": "Blockers/Lock", "goal": {"goal": "Goals/Red", "counter": 4}}]},
          "h": {"modifiers": [{"type": "Modifiers/Hidden", "size": [2, 1], "blockers": ["Blockers/Grass"]}]},
          "d": {"modifiers": [{"type": "Modifiers/Worm", "length": 2, "turnDelay": 0, "blockers": ["Blockers/Grass"]}]},
          "a": {"modifiers": [{"type": "Modifiers/Area", "tag": "a", "size": [3, 4], "internalGoal": "Goals/Red",
                               "counter": 2}]},
          "b": {"modifiers": [{"type": "Modifiers/Area", "tag": "b", "size": [2, 4]}]},
          "1": {"modifiers": [{"type": "Modifiers/Belt", "direction": "Right", "headTail": 0}]},
          "2": {"modifiers": [{"type": "Modifiers/Belt", "direction": "Right", "headTail": 1}]},
          "3": {"modifiers": [{"type": "Modifiers/Belt", "direction": "Right", "headTail": 2}]}},
        "grid": ["Ga G  G  Gb G",
                 "1  2  3  .  .",
                 ".  .  .  .  K",
                 "wh w  .  W  .",
                 "G  G  G  G  G",
                 ".  .  .  .  .",
                 "wd w  w  w  .",
                 ".  .  .  .  ."],
        "stages": [
          {"area": [[0, 4], [4, 7]], "goals": [{"goal": "Goals/Area"}, {"goal": "Goals/Hidden"}, {"goal": "Goals/Grass"}]},
          {"area": [[0, 0], [4, 3]], "goals": [{"goal": "Goals/Worm"}, {"goal": "Goals/Red", "counter": 3}]}]})"},
};

std::size_t ObjectCount(const Host::SceneObject& root) {
    // Counts the root itself and everything below it, so a lone object gives 1.
    std::size_t count = 1;
    for (const Host::Transform* child : root.GetTransform().Children()) {
        count += ObjectCount(child->Owner());
    }
    return count;
}

/// What a view shows and keeps, below its own name: whether each object is active, where it lies, and the stored
/// fields of each component.
std::string StateOf(const Host::SceneObject& object) {
    const Host::Transform& transform = object.GetTransform();
    const Host::Vector3 position = transform.LocalPosition(), scale = transform.LocalScale();
    const Host::Quaternion rotation = transform.LocalRotation();
    // Object names are left out at every depth, since a pooled view and a new copy may be named
    // differently.
    std::string text =
        fmt::format("{} ({} {} {}) ({} {} {} {}) ({} {} {})", object.ActiveSelf(), position.x, position.y, position.z,
                    rotation.w, rotation.x, rotation.y, rotation.z, scale.x, scale.y, scale.z);
    for (const auto& component : object.Components()) {
        // These three come with the pool and the first use, to a fresh copy as well.
        const Host::Component* part = component.get();
        if (dynamic_cast<const Pooling::PoolMember*>(part) == nullptr &&
            dynamic_cast<const View::ViewTransform*>(part) == nullptr &&
            dynamic_cast<const View::ViewReset*>(part) == nullptr) {
            // Writes out the stored fields, so a value that a game changed and nobody put back
            // shows up as a difference in text.
            text += fmt::format(" {} {} {}", component->TypeName(), component->Enabled(),
                                Host::Fields::Of(*component).Write().ToString());
        }
    }
    text += " [";
    // Children are written in their order and in brackets, so a missing, added or moved child
    // changes the text as well.
    for (const Host::Transform* child : transform.Children()) {
        text += StateOf(child->Owner()) + ", ";
    }
    return text + "]";
}

/// A bot plays one seed again and again on one level object. Each game is cut short somewhere, and until then must go
/// frame for frame as it went on a fresh level.
class RebuildTest : public LevelTest, public testing::WithParamInterface<int> {
protected:
    // Chosen by casting a random number from 0 to 2, so the values have to stay contiguous and the
    // range in the test has to grow with them.
    enum class Cut { Rebuild, Dispose, Replace };

    RebuildTest() {
        // All content is written before the first Require, because the entries refer to one
        // another by path.
        for (const auto& [path, text] : kContent) {
            WriteContent(path, text);
        }
        Host::Resources& resources = Host::GetResources();
        Special().SetEffects({resources.Require<Data::Piece::AEffect>("Effects/Cross")});
        Settings().SetSpecialPieces({Data::Piece::PieceTypeDataWeighted(&Special())});
        // A short camera move and quick pieces keep the number of frames per game down.
        Settings().SetCameraEasingDuration(0.3f);
        Settings().SetInitialSpeed(15);
        m_levelData = resources.Require<Data::LevelData>("Levels/Busy");
        // The same data object serves every game of this test, so the seed is set once.
        m_levelData->SetSeed(GetParam());
        m_boosters = {resources.Require<Data::Boosters::BoosterTypeData>("Boosters/Spawn"),
                      resources.Require<Data::Boosters::BoosterTypeData>("Boosters/Upgrade")};
        SetFrameTime(0.04f);
        RunFrames();
    }

    void Start() {
        // Comes first, so that nothing raised while the old game is torn down counts towards the
        // new one.
        m_watches.clear();
        // Restarts the host's shared generator from the same seed. Otherwise the second game would
        // continue the sequence of the first and the snapshots would drift apart.
        Host::GetRandom() = Host::Random(1);
        m_turn = m_eventCount = 0;
        m_isOver = false;
        Build(m_levelData);
        GetLevel().Play(m_boosters);

        // Fetched on each start, because a cut may have put another level, with events of its own,
        // in place of the last.
        Events::MatchEvents& events = Events();
        Watch(events.Board.Destabilized, events.Board.StartedIdling, events.Stage.Started, events.Stage.Completed,
              events.Goal.Updated, events.Goal.Completed, events.Level.CompletedAllStages, events.Level.Reshuffled);
        for (auto* end : {&events.Level.Completed, &events.Level.RanOutOfMoves, &events.Level.CouldNotReshuffle}) {
            Watch(*end);
            // Any of the three endings stops the loops in the tests, whether the game was won or
            // lost.
            m_watches.push_back(end->Subscribe([this] { m_isOver = true; }));
        }
    }

    void CutShort(Cut cut) {
        // Dropped before the cut, so that events of the small board or of the teardown are not
        // counted and cannot trigger a second cut. This may run inside one of these very handlers.
        m_watches.clear();
        m_isOver = true;
        if (cut == Cut::Rebuild) {
            // A board at rest with one swap to make, since moving the last r left completes three.
            // Anything left running from the old game would disturb its picture or its single
            // move.
            Build(Draw({"r r g r"}, {}, 1));
            GetLevel().Play();
        } else if (cut == Cut::Dispose) {
            GetLevel().Dispose();
        } else {
            UseLevel(Match3Factory::CreateLevel());
        }
    }

    void PlayFrame() {
        // A handler may replace the level while bot.Move is still running in it. Holding the level
        // here keeps the one in use from going away under the call.
        const auto level = Support::Shared(&GetLevel());
        Diagnostics::BoardDiagnostics bot(*level);
        // The bot acts only on a board that takes input and is wholly at rest. In all other frames
        // time just passes.
        if (level->ListenToInput() && level->CanMove() && GetBoard().IsIdling() && !GetBoard().FindMovingPieces()) {
            const auto moves = bot.GetMovements();
            // The turn is counted first, in either case. Odd turns make the first swap on offer,
            // and even turns, or those without a swap, use the hammer.
            if (++m_turn % 2 == 0 || moves.empty()) {
                const SlotList cells = GetBoard().GetActiveSlots();
                // Picks the cell by arithmetic instead of chance, so the bot draws no random
                // numbers. With 20 active cells, turn 2 hits index 14 and turn 4 index 8, as 28
                // wraps around.
                bot.Move({.origin = cells[m_turn * 7 % cells.size()]->Coords(), .booster = "Hammer"}, false);
            } else {
                bot.Move(moves.front(), false);
            }
        }
        // Runs in every case, so one call is exactly one frame and the snapshots of two games can
        // be matched by index.
        RunFrames();
    }

    [[nodiscard]] std::string Snapshot() const {
        std::string text = fmt::format("events {} moves {} goals", m_eventCount, GetLevel().RemainingMoves());
        for (const auto& goal : GetLevel().Goals()->Goals()) {
            text += ' ' + goal->ToString();
        }
        for (const ISlot* slot : GetBoard().GetBoardModel().Slots()) {
            // Four characters per slot: colour, kind, number of blockers and number of modifiers.
            // A plain piece of colour 0 under one blocker reads "b.10", and whatever is not the
            // plain type gets a star.
            text += {' ', static_cast<char>('b' + slot->Color()), slot->PieceType() == &Plain() ? '.' : '*',
                     static_cast<char>('0' + slot->Blockers().size()),
                     static_cast<char>('0' + slot->GetAllModifiers().size())};
        }
        return text;
    }

    int m_eventCount = 0;
    bool m_isOver = false;
    // Called after each counted event, with the count already raised. It is empty during the
    // recorded game.
    std::function<void()> m_onEvent;

private:
    template <class... Event>
    void Watch(Event&... events) {
        // Takes any arguments, so one handler fits events of different signatures. Each event gets
        // its own copy.
        const auto count = [this](auto&&...) {
            ++m_eventCount;
            if (m_onEvent) {
                m_onEvent();
            }
        };
        (m_watches.push_back(events.Subscribe(count)), ...);
    }

    LevelData m_levelData;
    Data::Boosters::BoosterTypeList m_boosters;
    // The subscriptions last as long as they are held here, so clearing the list ends them all.
    std::vector<Support::Subscription> m_watches;
    std::size_t m_turn = 0;
};

TEST_P(RebuildTest, AGameThatIsCutShortLeavesNothingBehind) {
    constexpr int kRounds = 40;
    // The idle views in the pools are kept for the next board, as their templates make them. Whatever lies under them
    // besides is left behind.
    const auto objectsAtRest = [this] {
        // May follow a cut that has disposed of the level already, so disposing twice has to be
        // harmless.
        GetLevel().Dispose();
        // Gives objects whose removal waits for the end of a frame the time to go.
        RunFrames(2);
        const std::vector<Host::SceneObject*> objects = Host::GetWorld().AllObjects(Host::Inactive::Include);
        std::size_t kept = 0;
        for (const Host::SceneObject* object : objects) {
            const auto* member = object->GetComponent<Pooling::PoolMember>();
            const Host::SceneObject* pool = object->Parent();
            if (member != nullptr && !object->ActiveSelf() && pool != nullptr && pool->Tag() == Pooling::kPoolTag) {
                // Subtracts the size of the template, not of the view. If a view has grown to 3
                // objects from a template of 2, the extra one stays in the result and fails the
                // comparison.
                kept += ObjectCount(*member->OriginalTemplate());
            }
        }
        return objects.size() - kept;
    };

    std::vector<std::string> fresh;
    // The snapshot is taken after each frame, the last one included, so entry 0 is the state after
    // the first frame.
    for (Start(); !m_isOver; fresh.push_back(Snapshot())) {
        ASSERT_LT(fresh.size(), 5000u) << "the game does not end: " << fresh.back();
        PlayFrame();
    }
    // Makes sure that the recorded game got through the first stage. Otherwise the content of the
    // second would go untested.
    ASSERT_EQ(GetLevel().CurrentStageIndex(), 1);
    // Saved now, because the next Start sets the counter back to 0.
    const int eventCount = m_eventCount;
    // Measured after one full game, when the objects that stay for good have been made. Later
    // games may reuse them but must not add to them.
    const std::size_t objectCount = objectsAtRest();

    Host::Random random(static_cast<std::uint64_t>(GetParam()));
    for (int round = 0; round < kRounds; ++round) {
        // Drawn from a generator of the test's own, so choosing the cuts does not disturb the one
        // the game uses.
        const auto cut = static_cast<Cut>(random.Range(0, 3));
        // Every other cut comes from inside a handler, where the game's own reactions run.
        const int lastEvent = round % 2 == 0 ? random.Range(1, eventCount + 1) : -1;
        // Odd rounds cut at a frame, even rounds at an event. The other number is -1, which
        // neither count ever reaches, as frames start at 0 and events at 1.
        const int lastFrame = round % 2 == 0 ? -1 : random.Range(0, static_cast<int>(fresh.size()));
        // Copies the round's numbers and keeps only the fixture by reference. The test for
        // equality lets the cut happen once.
        m_onEvent = [=, this] {
            if (m_eventCount == lastEvent) {
                CutShort(cut);
            }
        };

        const Host::Ref<Board> former = GetLevel().CurrentBoard();
        Start();
        // The board of the round before must be gone as soon as the new one is built, not some
        // frames later.
        ASSERT_FALSE(former) << "round " << round;
        for (int frame = 0; !m_isOver; ++frame) {
            // On the chosen frame the cut takes the place of the bot's turn.
            frame == lastFrame ? CutShort(cut) : PlayFrame();
            // Once the game is over nothing is compared, since the board may be gone or another
            // one by then. Before that, a game that outlasts the recorded one fails as well,
            // because at() throws.
            ASSERT_TRUE(m_isOver || Snapshot() == fresh.at(frame)) << "round " << round << ", frame " << frame << "\n"
                                                                   << Snapshot() << "\n"
                                                                   << fresh[frame];
        }
        if (cut == Cut::Rebuild) {
            // A few frames in which a leftover routine or handler could still reach the new board.
            RunFrames(3);
            ASSERT_EQ(Picture(), Rows{"r r g r"}) << "round " << round;
            ASSERT_EQ(GetLevel().RemainingMoves(), 1) << "round " << round;
        }
    }
    m_onEvent = nullptr;
    EXPECT_EQ(objectsAtRest(), objectCount);
}

TEST_P(RebuildTest, AnIdleViewServesTheNextBoardAsAFreshCopyWould) {
    Host::Random random(static_cast<std::uint64_t>(GetParam()));
    for (int round = 0; round < 6; ++round) {
        // Round 0 is played to its end, and the others are cut at a frame from 0 to 299. A game
        // that ends sooner simply is not cut.
        const int lastFrame = round == 0 ? -1 : random.Range(0, 300);
        Start();
        for (int frame = 0; !m_isOver; ++frame) {
            frame == lastFrame ? CutShort(Cut::Dispose) : PlayFrame();
        }
        GetLevel().Dispose();
        RunFrames(2);
        int idle = 0;
        for (Host::SceneObject* object : Host::GetWorld().AllObjects(Host::Inactive::Include)) {
            const auto* member = object->GetComponent<Pooling::PoolMember>();
            Host::SceneObject* pool = object->Parent();
            // Passes over what is not pooled, is still in use or lies outside a pool, since only a
            // view waiting for reuse has to look new.
            if (member == nullptr || object->ActiveSelf() || pool == nullptr || pool->Tag() != Pooling::kPoolTag) {
                continue;
            }
            // Made under the same pool and then switched off, like the idle view, so that neither
            // the parent nor the active flag causes a difference.
            Host::SceneObject& fresh =
                Host::Instantiate(*member->OriginalTemplate(), &pool->GetTransform(), Host::Keep::Local);
            fresh.SetActive(false);
            EXPECT_EQ(StateOf(*object), StateOf(fresh)) << "round " << round << ", " << object->Name();
            // Removed at once, so that the copies do not pile up in the pool and get into the next
            // round.
            Host::DestroyImmediate(&fresh);
            ++idle;
        }
        // Without any idle view the loop would compare nothing and the test would pass for no
        // reason.
        ASSERT_GT(idle, 0) << "round " << round;
    }
}

/// Set MATCH3_REBUILD_SEEDS for a long run.
int SeedCount() {
    const char* count = std::getenv("MATCH3_REBUILD_SEEDS");
    // Text that is not a number counts as 0, which leaves the range of seeds below empty.
    return count != nullptr ? std::atoi(count) : 2;
}

// The end of the range is excluded, hence the + 1: a count of 2 runs seeds 1 and 2.
INSTANTIATE_TEST_SUITE_P(Seeds, RebuildTest, testing::Range(1, SeedCount() + 1));

} // namespace
} // namespace Testing
