/*
 * Checks boosters armed during play, which strike the cell that is tapped, and boosters given to
 * the level at its start, which spawn specials or override piece kinds. The fixture registers one
 * in-game booster, the hammer, whose scripted effect records its calls, so the tests can see
 * whether and where it struck. Boosters for the start go in through Play, Load or the manager
 * itself. The board must stay closed to input until their spawns are over.
 */
#include "engine/level/boosters/BoosterKinds.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/level/input/IBoardInteractions.h"
#include "host/assets/Resources.h"
#include "host/scene/World.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
using namespace Vesk::Data::Boosters;
using Data::Piece::PieceTypeDataWeighted;
using Data::Piece::PieceTypeDataWeightedList;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class BoostersTest : public LevelTest {
protected:
    BoostersTest() {
        // The content must be written before the template is loaded from it, and the hammer must
        // be among the resources before a level is loaded, since the manager lists its boosters
        // from there.
        WriteContent("Views/Hammer", R"({"$type": "Template", "tag": "Hammer"})");
        hammer->SetTemplate(Host::GetResources().LoadTemplate("Views/Hammer"));
        hammer->SetEffects({effect});
        hammer->SetAnimationObjectTime(0.1f);
        Host::GetResources().Add("Boosters/Hammer", hammer);
    }

    [[nodiscard]] Boosters::BoostersManager& Manager() const { return *GetLevel().GetBoostersManager(); }

    /// One special for each weight.
    std::shared_ptr<SpawnBoosterTypeData> Spawner(std::initializer_list<int> weights) {
        // A weight becomes a list of its own with a single entry, so {1, 1} asks for two spawns.
        // An entry of weight 0 cannot be drawn, and its list spawns nothing.
        std::vector<PieceTypeDataWeightedList> lists;
        for (const int weight : weights) {
            lists.push_back({PieceTypeDataWeighted(&Special(), 0, weight)});
        }
        const auto kind = std::make_shared<SpawnBoosterTypeData>();
        kind->SetTypes(std::move(lists));
        kind->SetInterval(0.5f);
        return kind;
    }

    [[nodiscard]] int SpecialCount() const { return GetBoard().GetPieceCount(&Special(), kNoColor); }

    const std::shared_ptr<TimedEffect> effect = std::make_shared<TimedEffect>(1.0f);
    const std::shared_ptr<EffectBoosterTypeData> hammer = std::make_shared<EffectBoosterTypeData>();
};

TEST_F(BoostersTest, AnArmedBoosterTakesTheTapAndCostsNoMove) {
    Load({"r g b"});
    std::vector<std::string> calls;
    Manager().SelectBooster(
        *hammer, true, [&](Boosters::IBooster&) { calls.emplace_back("run"); },
        [&](Boosters::IBooster& booster) {
            // Disarms the booster from inside its own finish callback, which the manager has to
            // allow.
            Manager().SelectBooster(booster.Type(), false);
            calls.emplace_back("finished");
        });
    Tap({2, 0});
    EXPECT_THAT(calls, ElementsAre("run"));
    // The effect lasts a second and is still running, so a second strike is refused.
    EXPECT_FALSE(Manager().RunActiveBooster(SlotAt({0, 0})));
    const Host::Ref<Host::SceneObject> shown = Host::GetWorld().FindWithTag("Hammer");
    EXPECT_EQ(shown->GetTransform().Position(), GetLevel().GetSlotPosition({2, 0}));

    RunUntilIdle();
    EXPECT_THAT(calls, ElementsAre("run", "finished"));
    ASSERT_THAT(effect->calls, SizeIs(1));
    EXPECT_THAT(effect->calls[0].coords, ElementsAre(Vector2Int(2, 0)));
    // The view is hidden after use and destroyed with the level, which the empty reference after
    // Dispose shows.
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_FALSE(Manager().IsBoosterActive());
    EXPECT_EQ(GetLevel().RemainingMoves(), 20);

    GetLevel().Dispose();
    EXPECT_FALSE(shown);
}

// A tap lasts a few frames, and the press goes on after the booster has run and disarmed: the rest of it, and its
// release, must not select the cell that the booster struck, or the next tap beside it would swap and cost a move.
TEST_F(BoostersTest, APressThatRunsABoosterSelectsNothingHoweverLongItIsHeld) {
    Load({"r g b"});
    for (const int heldFrames : {0, 1, 6}) {
        Manager().SelectBooster(*hammer, true);
        const Host::Vector2 point = ScreenPointOf({1, 0});
        Drag(point, point, heldFrames);
        RunUntilIdle();
        EXPECT_THAT(effect->calls, SizeIs(1)) << heldFrames;
        EXPECT_EQ(GetLevel().BoardInteractions()->SelectedSlot(), nullptr) << heldFrames;
        EXPECT_EQ(GetLevel().RemainingMoves(), 20);
        Manager().DeactivateActiveBooster();
        // The recorder is shared by all rounds and must be emptied for the count of 1 to hold
        // again.
        effect->calls.clear();
    }
    Tap({2, 0});
    EXPECT_EQ(GetLevel().BoardInteractions()->SelectedSlot(), &SlotAt({2, 0})) << "the next press selects";
}

TEST_F(BoostersTest, OnlyInGameKindsCanBeArmedAndARefusalStillTakesTheGesture) {
    const auto spawner = Spawner({1});
    Host::GetResources().Add("Boosters/Spawner", spawner);
    Load({"r . b"});
    // The spawner is among the resources too, but it is not an in-game kind, so the hammer alone
    // is listed.
    EXPECT_THAT(Manager().Boosters(), SizeIs(1));
    EXPECT_FALSE(Manager().RunActiveBooster(SlotAt({0, 0})));

    Manager().SelectBooster("Hammer");
    // Deselecting a kind that is not armed must leave the hammer armed.
    Manager().SelectBooster(*spawner, false);
    // True means that the gesture was taken, not that the booster ran: neither the empty cell nor
    // a swap gives it a target, and no effect is recorded.
    EXPECT_TRUE(Manager().RunActiveBooster(SlotAt({1, 0})));
    EXPECT_TRUE(Manager().RunActiveBooster(SlotAt({0, 0}), SlotAt({1, 0})));
    // An inactive cell does not take the gesture at all, even with a booster armed.
    SlotAt({2, 0}).SetIsActive(false);
    EXPECT_FALSE(Manager().RunActiveBooster(SlotAt({2, 0})));
    EXPECT_THAT(effect->calls, IsEmpty());

    Manager().DeactivateActiveBooster();
    EXPECT_FALSE(Manager().Boosters()[0]->IsActive());
}

TEST_F(BoostersTest, SpawnsFollowEachOtherAndTheLastOneUnlocksTheBoard) {
    // Build and Play are called separately so that the spawns can be watched one by one.
    Build(Draw({"r g b y p"}));
    GetLevel().Play({Spawner({0, 1, 1}), Spawner({1})});
    for (int count = 1; count < 3; ++count) {
        ASSERT_TRUE(RunUntil([&] { return SpecialCount() == count; }));
        // The wait of 0.2 s is shorter than the interval of 0.5 s, so the next special must not be
        // there yet. The weights {0, 1, 1} and {1} give 2 + 1 = 3 spawns in all.
        RunSeconds(0.2f);
        EXPECT_EQ(SpecialCount(), count);
        EXPECT_FALSE(GetBoard().IsInteractable());
    }
    RunUntilIdle();
    EXPECT_EQ(SpecialCount(), 3);
    EXPECT_TRUE(GetLevel().ListenToInput());
}

TEST_F(BoostersTest, SpawnsTakeOnlyFreePlainCellsAndKeepTheirColour) {
    AddPieceKind('K');
    AddBlockerKind('L').SetBlockSwap(true);
    Legend('!', [](SlotData& slot) { slot.SetDisablePreGameBoosters(true); });
    // Five spawns are asked for, but two cells qualify. Column 1 holds another kind, column 2 a
    // blocker and column 3 a cell that refuses these boosters.
    Load({"r K gL b! y"});
    Manager().InitializeActivatedBoosters({Spawner({1, 1, 1, 1, 1})});
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{"rS K gL b yS"});
}

TEST_F(BoostersTest, ASpawnBoosterWithNothingToSpawnLeavesTheBoardOpen) {
    // One booster finds no plain piece to replace and the other has no lists. Neither spawns, and
    // the board must still open.
    Load(Draw({"rS gS"}), {Spawner({1}), Spawner({})});
    EXPECT_TRUE(GetLevel().ListenToInput());
}

TEST_F(BoostersTest, PreGameBoostersEndWithTheirBoard) {
    PieceType& mighty = AddPieceKind('M');
    mighty.SetEffects({effect});
    const auto upgrade = std::make_shared<OverrideBoosterTypeData>();
    // Two entries override the same special and the later one wins, as the recorded effect belongs
    // to its kind. The empty entry is passed over.
    upgrade->SetOverrides({OverrideData(&Special(), &Plain()), OverrideData(&Special(), &mighty), OverrideData()});
    Load(Draw({"rS g"}), {upgrade});
    Hit({0, 0});
    EXPECT_THAT(effect->calls, SizeIs(1));

    // Quit while the camera is still on its way to the first stage.
    const LevelData tour = Draw({"r g b"});
    tour->SetStages({Data::StageData({{0, 0}}), Data::StageData({{2, 0}})});
    Build(tour);
    GetLevel().Play({Spawner({1})});
    // Neither the override nor the pending spawn may reach this board: the special no longer
    // triggers the effect, and no new special appears.
    Load({"rS g"});
    Hit({0, 0});
    EXPECT_THAT(effect->calls, SizeIs(1));
    EXPECT_EQ(Picture(), Rows{". g"});
}

} // namespace
} // namespace Testing
