/*
 * Checks what can be seen of blockers: the animation lists that play when they are hit, touched,
 * grown or collected, and the counters, sprites, borders, links and sizes of their views.
 * Behaviours are given to a kind from JSON before the board is loaded; moves or strikes then act
 * on it, and the test examines the views or the runs recorded by the probe. Views are looked up
 * through the top blocker of a cell, so a reference is taken beforehand where that blocker will be
 * gone.
 */
#include "engine/view/EdgeInstantiator.h"
#include "engine/view/IBoardView.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/Text.h"
#include "tests/engine/effects/EffectsTest.h"

namespace Testing {
namespace {

using namespace Vesk;

const std::string kProbe = R"("animations": ["Probe"])";

class BlockerLooksTest : public WithEffects<BoardTest> {
protected:
    BlockerLooksTest() { events.Watch(Events().Blocker.Destroyed, "destroyed"); }

    ViewRef ViewAt(Vector2Int coords) const { return TopBlockerAt(coords).View(); }

    // Floater is the second child, so GetChild(1) finds it. The text sits a level below, which is
    // why CountAt searches through the children.
    Data::TemplateRef AddCounterTemplate() {
        return AddTemplate("Views/Counter", R"("children": {"Body": {},
            "Floater": {"children": {"Count": {"components": {"TextRenderer": {}}}}}})");
    }

    std::string CountAt(Vector2Int coords) const {
        return ViewAt(coords)->GetComponentInChildren<Host::TextRenderer>()->text;
    }

    /// Defines a letter for a chest that wants that many layers of the kind destroyed.
    void AddChestFor(char letter, const BlockerType& chest, const BlockerType& wanted, int count) {
        const auto objective = std::make_shared<Data::Goals::DestroyBlockerTypeData>();
        objective->SetBlockerTypes({Data::Retain(&wanted)});
        const auto goal = std::make_shared<Data::Goals::GoalTypeData>();
        goal->SetObjectives({objective});
        goal->SetTemplate(NodeTemplate());
        // The goal belongs to the placement and not to the kind, so chests of one kind can want
        // different things.
        Data::Blocker::BlockerData placement(chest);
        placement.SetGoal(Data::GoalData(goal.get(), count));
        // The lambda keeps its own copy of the placement, as it is used by later loads, after this
        // function has returned.
        Legend(letter, [placement](SlotData& slot) { slot.AddBlocker(placement); });
    }

    // The chest letters of the legend all place this one kind, so a picture shows each as 'C'.
    BlockerType& AddChestKind() {
        BlockerType& chest = AddLayer('C');
        chest.SetDestroyByGoal(true);
        return chest;
    }

    EventLog events;
};

TEST_F(BlockerLooksTest, AWideBlockerShowsHitsAndItsEndForItsFirstCellOnly) {
    BlockerType& crate = AddWideLayer('C', {2, 1});
    crate.SetHits(3);
    Give(crate, "HitAnimation", kProbe);
    Give(crate, "DestroyAnimation", kProbe + R"(, "hideDelay": 0.2, "destroyDelay": 0.5)");
    Load({"C ."});

    // The crate covers columns 0 and 1. A strike on column 1 costs a hit but plays no hit
    // animation; the third strike, also on column 1, uses up the last hit and does play the
    // destroy list.
    MakeMove({{1, 0}});
    EXPECT_EQ(probe->runs.size(), 0u);
    MakeMove({{0, 0}});
    EXPECT_EQ(probe->runs.size(), 1u);
    Strike({1, 0});
    EXPECT_EQ(probe->runs.size(), 2u);
    // The view hides at 0.2 while the blocker holds its cell until 0.5, so ViewAt can still find
    // it.
    RunSteps(2);
    EXPECT_TRUE(ViewAt({0, 0})->IsActive());
    RunSteps();
    EXPECT_FALSE(ViewAt({0, 0})->IsActive());
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". ."});
}

TEST_F(BlockerLooksTest, TouchesRevealsAndStoppedEffectsPlayTheirLists) {
    BlockerType& shell = AddLayer('H');
    shell.SetPieceBlocker(true);
    shell.SetProtectsPiece(true);
    shell.SetStopEffects(true);
    shell.SetHits(9);
    Give(shell, "BlockerRevealAnimation", kProbe);
    Give(shell, "TouchAnimation", kProbe + R"(, "secondsBetweenConsecutiveTouches": 1)");
    Give(shell, "StopEffectAnimation", R"("colorAnimations": {"keys": [1], "values": [["Probe"]]})");
    Load({"r g yH"});
    ISlot& slot = SlotAt({2, 0});
    const SlotList selection{&slot};

    TopBlockerAt({2, 0}).PlayRevealAnimation();
    slot.Touch();
    // Comes within the second required between touches, so it plays nothing.
    slot.Touch();
    // The sources have colors 0 and 1, and 1 is the only key. The second pass alone plays the
    // probe, on the view of the piece instead of the shell's.
    for (const int sourceColumn : {0, 1}) {
        ASSERT_TRUE(slot.CanStopEffect(Direction::Right));
        slot.ActivateByEffect(1, &selection, &PieceAt({sourceColumn, 0}));
    }
    const std::vector expected{ViewAt({2, 0}), ViewAt({2, 0}), PieceAt({2, 0}).View()};
    EXPECT_TRUE(std::ranges::equal(probe->runs, expected, {}, &Probe::Played::view));
}

TEST_F(BlockerLooksTest, ANewGrowthShowsTheSideThatItCameFrom) {
    BlockerType& moss = AddLayer('m');
    Give(moss, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 1)");
    Give(moss, "CreateAnimation", kProbe);
    Load({"m ."});
    MakeMove();
    ASSERT_EQ(probe->runs.size(), 2u);
    EXPECT_EQ(probe->runs[1].index, 3);

    Load({". ."});
    // Moss put down directly, with no neighbour it grew from, plays nothing.
    GetBoard().ReplacePieceWithBlocker(SlotAt({0, 0}), moss);
    EXPECT_EQ(probe->runs.size(), 2u);
}

TEST_F(BlockerLooksTest, ACollectedBlockerThatLeftItsCellEarlyIsStillReported) {
    BlockerType& gem = AddLayer('G');
    Give(gem, "CollectedByObjectiveAnimation", kProbe + R"(, "hideDelay": 0.25, "clearSlotDelay": 0.5)");
    Give(gem, "DelayedDestructionBehaviour", R"("delay": 1)");
    Load({"G"});

    // Three delays follow one another: hidden at 0.25, out of the cell at 0.5, destroyed at 1. The
    // event waits for the last and must still name the cell.
    Strike({0, 0});
    EXPECT_EQ(probe->runs.at(0).view, SlotAt({0, 0}).View());
    RunFrames(4);
    EXPECT_FALSE(ViewAt({0, 0})->IsActive());
    RunSteps(10);
    EXPECT_EQ(Picture(), Rows{"."});
    EXPECT_THAT(events.Take(), IsEmpty());
    RunUntilIdle();
    EXPECT_THAT(events.Take(), ElementsAre("destroyed 0,0"));
    EXPECT_EQ(GetBoard().TypeCount(gem), 0);
}

TEST_F(BlockerLooksTest, BlockersFlyToTheFirstChestThatWantsThemAndReleaseTheirPiece) {
    BlockerType& key = AddLayer('K');
    key.SetDestroyByNearbySpecial(true);
    Give(key, "CollectedByBoardObjectiveAnimation", kProbe + R"(, "clearSlotDelay": 0.5)");
    const BlockerType& chest = AddChestKind();
    AddChestFor('1', chest, key, 1);
    AddChestFor('2', chest, key, 2);
    AddChestFor('x', chest, AddLayer('I'), 1);
    // This board is replaced at once, so its chest must have no part in what follows.
    Load({"2 K"});
    Load({"x 1 2 K r gK K"});

    // Both neighbours of column 4 are keys. 'x' wants another kind, so the first flight goes to
    // column 1. Chest '2' needs two keys, so the one that flew to '1' counts for it too, and both
    // chests disappear. The 'g' is locked while its key is in flight and is released afterwards.
    Strike({4, 0});
    EXPECT_TRUE(PieceAt({5, 0}).WillBeDestroyed());
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{"C . . . . g K"});
    ASSERT_EQ(probe->runs.size(), 2u);
    EXPECT_THAT(probe->runs[0].selected, ElementsAre(&SlotAt({1, 0})));

    // No chest wants the last one.
    Strike({6, 0});
    EXPECT_EQ(CountOf('K'), 0);
    EXPECT_EQ(probe->runs.size(), 2u);
}

TEST_F(BlockerLooksTest, EachChestShowsItsOwnGoal) {
    BlockerType& chest = AddChestKind();
    chest.SetTemplate(AddCounterTemplate());
    Give(chest, "PoolBehaviour");
    AddChestFor('3', chest, AddLayer('I'), 3);
    AddChestFor('5', chest, AddLayer('J'), 5);
    Load({"3 5 I J"});
    // The template gives Floater one child, Count; the second was added for the loaded chest.
    EXPECT_EQ(ViewAt({0, 0})->GetChild(1)->ChildCount(), 2);

    MakeMove({{2, 0}});
    EXPECT_EQ(CountAt({0, 0}), "2");
    EXPECT_EQ(CountAt({1, 0}), "5");
}

TEST_F(BlockerLooksTest, TheTurnsShownAreThoseAfterTheMove) {
    BlockerType& fuse = AddLayer('F');
    fuse.SetLifeTurns(3);
    fuse.SetTemplate(AddCounterTemplate());
    Give(fuse, "TurnsDisplayBehaviour");
    Load({"F"});
    EXPECT_EQ(CountAt({0, 0}), "3");
    MakeMove();
    EXPECT_EQ(CountAt({0, 0}), "2");
}

TEST_F(BlockerLooksTest, ASpriteSheetEndsOnTheViewsOwnPictureEvenWhenCutShort) {
    const auto first = std::make_shared<Host::Sprite>();
    const auto second = std::make_shared<Host::Sprite>();
    Host::GetResources().Add("First", first);
    Host::GetResources().Add("Second", second);
    BlockerType& ice = AddLayer('I');
    ice.SetTemplate(AddTemplate("Views/Ice", R"("components": {"SpriteRenderer": {}})"));
    Give(ice, "SpriteSheetAnimationBehaviour", R"("sprites": ["First", "Second"], "duration": 1)");
    Load({"I I"});
    const auto& kept = *ViewAt({0, 0})->GetComponent<Host::SpriteRenderer>();
    const auto& broken = *ViewAt({1, 0})->GetComponent<Host::SpriteRenderer>();

    // Two sprites share a duration of 1, so 0.7 falls into the second half and 1.2 is past the
    // end. The template names no sprite, so the view's own picture is null.
    EXPECT_EQ(kept.sprite, first);
    Strike({1, 0});
    RunSeconds(0.7f);
    EXPECT_EQ(kept.sprite, second);
    EXPECT_EQ(broken.sprite, nullptr);
    RunSeconds(0.5f);
    EXPECT_EQ(kept.sprite, nullptr);
}

TEST_F(BlockerLooksTest, AViewCanOutstayItsBlocker) {
    Give(AddLayer('I'), "DelayedHideOnDestroy", R"("delay": 1)");
    Load({"I"});
    const ViewRef view = ViewAt({0, 0});

    MakeMove({{0, 0}});
    EXPECT_EQ(Picture(), Rows{"."});
    EXPECT_TRUE(view->IsActive());
    RunSeconds(1);
    EXPECT_FALSE(view->IsActive());
}

TEST_F(BlockerLooksTest, ABorderClosesWhereANeighbourHasGone) {
    // Parentheses make Rows hold eight equal entries; braces would list them.
    Give(AddLayer('I'), "BlockerSlotBorder",
         fmt::format(R"("innerEdges": [{}])", fmt::join(Rows(8, R"("Views/Node")"), ",")));
    Load({"I I"});
    const ViewRef border = View::EdgeInstantiator::GetBorderContainer(*ViewAt({0, 0}));
    // The two parts still absent belong to the side of the right neighbour and are added when it
    // goes.
    EXPECT_EQ(border->ChildCount(), 6);
    Strike({1, 0});
    EXPECT_EQ(border->ChildCount(), 8);
}

TEST_F(BlockerLooksTest, LinksBelongToTheUpperOrLeftBlockerAndGoWithEitherEnd) {
    AddTemplate("Views/Link");
    Give(AddLayer('L'), "BlockerSlotLinks",
         R"("verticalLinkTemplate": "Views/Link", "horizontalLinkTemplate": "Views/Link")");
    // The second load would show links left over from the first board.
    Load({"L L", "L ."});
    Load({"L L", "L ."});
    // This is the upper left cell, with one link to the right and one down. Losing the blocker
    // below removes the second, losing the corner itself the other.
    const ViewRef corner = ViewAt({0, 1});
    EXPECT_EQ(corner->ChildCount(), 2);
    EXPECT_EQ(ViewAt({1, 1})->ChildCount(), 0);
    Strike({0, 0});
    EXPECT_EQ(corner->ChildCount(), 1);
    Strike({0, 1});
    EXPECT_EQ(corner->ChildCount(), 0);
}

TEST_F(BlockerLooksTest, AViewIsFittedToTheCoveredCells) {
    BlockerType& rug = AddWideLayer('R', {3, 2});
    rug.SetTemplate(AddTemplate("Views/Rug", R"("components": {"SpriteRenderer": {}})"));
    const std::pair<std::string, Host::Vector2> cases[] = {
        {"Center", {1.25f, -0.5f}}, {"TopRight", {2.25f, 0}}, {"BottomCenter", {1.25f, -1}}, {"Custom", {0.25f, 0}}};
    for (const auto& [position, expected] : cases) {
        // Give adds to the list, so the transform of the previous case has to be cleared first.
        rug.SetBehaviours({});
        Give(rug, "BlockerViewTransform",
             R"("offset": [0.25, 0], "size": [1, 1], "sizeOffset": [0, 0.5], "position": ")" + position + '"');
        Load({"R . .", ". . ."});
        // Seen from the first cell, the centres of the covered cells run from 0 to 2 across and
        // from 0 to -1 down. Center is (1, -0.5), and the offset makes it (1.25, -0.5); Custom
        // uses the offset alone. The height is 2 cells plus 0.5.
        EXPECT_EQ(Host::Vector2(ViewAt({0, 1})->LocalPosition()), expected) << position;
        EXPECT_EQ(ViewAt({0, 1})->Size(), Host::Vector2(3, 2.5f));
    }
}

} // namespace
} // namespace Testing
