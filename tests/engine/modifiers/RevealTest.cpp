/*
 * Hides objects under blockers, breaks the blockers one by one and checks when an object counts as
 * uncovered. RevealTest covers the object that lies still, and DynamicRevealTest the creature of
 * several segments that crawls back under cover when part of it is bare. Break acts at once, but
 * the outcome shows only after the board has run, and the creature decides whether to crawl when a
 * move ends. LoadCreature keeps a shared pointer to the creature, so a test can still ask it
 * questions after it has left the board.
 */
#include "engine/modifiers/reveal/Reveal.h"

#include "engine/board/Blocker.h"
#include "engine/modifiers/reveal/DynamicRevealMovement.h"
#include "tests/engine/modifiers/ModifierTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using Modifiers::DynamicReveal;
using testing::ElementsAre;

/// 'I' is the last layer of a cover, and 'J' the one above it.
class RevealTest : public ModifierTest {
protected:
    // The member initialisers run before this body, so m_ice already refers to 'I' when 'J' is
    // told to turn into it.
    RevealTest() { AddBlockerKind('J').SetReplacementBlocker(&m_ice); }

    void Break(Vector2Int coords) { TopBlockerAt(coords).ForceActivate(SlotAt(coords), false, true); }

    BlockerType& m_ice = AddBlockerKind('I');
    const int& m_destroyed = CountDestroyed();
};

TEST_F(RevealTest, LeavesOnceWhenItsLastLayerGoesAndActivatesThePiecesOverIt) {
    Place('O', "Reveal", R"("size": [2, 2], "blockers": ["Blockers/I"])");
    // The object spans (0, 0) to (1, 1), including the hole at (1, 0) and the bare cell under y.
    // It needs three breaks: one for the 'I' over r and two for the 'J' over g, which becomes an
    // 'I' first.
    Load({"rOI gJ b", "y _ pI"});
    Break({0, 1});
    Break({1, 1});
    RunUntilIdle();
    EXPECT_EQ(m_destroyed, 0);
    Break({1, 1});
    RunUntilIdle();
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(Picture(), (Rows{". g b", ". _ pI"})) << "the piece that was just freed is not at rest yet";
}

TEST_F(RevealTest, IsNotUncoveredByTheEndOfItsBoard) {
    Place('O', "Reveal", R"("size": [1, 2], "blockers": ["Blockers/I"])");
    Load({"rO", "gI"});
    // Sharing ownership keeps the object alive past DestroyBoard. Its blocker goes with the board,
    // and that must not count as uncovering it.
    const auto hidden = Support::Shared(ModifierAt<Modifiers::Reveal>({0, 1}));
    GetBoard().DestroyBoard();
    EXPECT_FALSE(hidden->Unblocked());
}

TEST_F(RevealTest, ItsPictureIsTurnedAndStretchedOverItsCells) {
    WriteView(0, R"("components": {"SpriteRenderer": {"size": [1, 2]}})");
    Place('O', "Reveal", R"("size": [3, 2], "direction": "Left")");
    Load({"O . .", ". . ."});
    const ViewRef view = ModifierAt({0, 1})->GetView(SlotAt({0, 1}));
    EXPECT_EQ(Look(view), "0@90");
    // The 1 by 2 sprite, stretched by 3 and 2 along its own sides, measures 3 by 4, and the
    // quarter turn makes that 4 by 3. The centre of the 3 by 2 cells lies 1 to the right of the
    // object's upper left cell and 0.5 below it.
    EXPECT_EQ(view->Size(), Host::Vector2(4, 3));
    EXPECT_EQ(view->LocalPosition(), Host::Vector3(1, -0.5f, 0));
}

TEST_F(RevealTest, ABlockerThatGoesDuringARelocationCountsOnArrival) {
    Place('O', "Reveal", R"("blockers": ["Blockers/I"])");
    Load({"OI I"});
    // The move takes 1 second, so the break falls within it and the 1.5 seconds that follow reach
    // past the arrival.
    ModifierAt<Modifiers::Reveal>({0, 0})->RelocateTo(SlotAt({1, 0}), 1, {});
    Break({0, 0});
    RunSeconds(1.5f);
    EXPECT_EQ(m_destroyed, 0) << "its new place is covered";
    ModifierAt<Modifiers::Reveal>({1, 0})->RelocateTo(SlotAt({0, 0}), 1, {});
    Break({1, 0});
    RunSeconds(1.5f);
    EXPECT_EQ(m_destroyed, 1);
}

class DynamicRevealTest : public RevealTest {
protected:
    DynamicRevealTest() {
        for (int index = 0; index < 4; ++index) {
            WriteView(index, R"("children": {"Picture": {}})");
        }
    }

    /// 'W' is its head.
    void LoadCreature(std::string_view fields, const Rows& rows) {
        Place('W', "DynamicReveal", fmt::format(R"("blockers": ["Blockers/I"], {})", fields),
              R"("spriteShrinkSpeed": 0.25)");
        Load(rows);
        const SlotList heads = GetBoard().GetSlotsWithModifier<DynamicReveal>(false);
        // The pointer is null when the creature found no room and was dropped at load.
        m_creature = heads.empty() ? nullptr : Support::Shared(heads.front()->FindModifier<DynamicReveal>());
    }

    static std::vector<Vector2Int> CoordsOf(const SlotList& slots) {
        std::vector<Vector2Int> coords;
        std::ranges::transform(slots, std::back_inserter(coords), &ISlot::Coords);
        return coords;
    }

    [[nodiscard]] std::vector<std::string> Looks() const {
        std::vector<std::string> looks;
        for (const ISlot* slot : m_creature->Slots()) {
            looks.push_back(Look(m_creature->GetView(*slot), m_creature->GetView(*slot)->GetChild(0)));
        }
        return looks;
    }

    std::shared_ptr<DynamicReveal> m_creature;
};

TEST_F(DynamicRevealTest, LiesWhereThereIsRoomOrIsDropped) {
    LoadCreature(R"("length": 3)", {". W . .", "_ . _ _"});
    // With no direction given, only the way to the right has two more cells in line with the head:
    // there is one to the left and one below.
    EXPECT_THAT(CoordsOf(m_creature->Slots()), ElementsAre(Vector2Int(1, 1), Vector2Int(2, 1), Vector2Int(3, 1)));
    EXPECT_THAT(Looks(), ElementsAre("1@90", "0@90", "3@270"));
    // Three cells do not fit in a line here, nothing lies to the left of the head, and a diagonal
    // is refused although the cell at (1, 0) exists.
    for (const char* fields : {R"("length": 3)", R"("direction": "Left")", R"("direction": "DownRight")"}) {
        LoadCreature(fields, {"W .", ". ."});
        EXPECT_EQ(m_creature, nullptr) << fields;
    }
}

TEST_F(DynamicRevealTest, PullsInItsBareEndAndCrawlsAwayUnderItsCoverAfterItsDelay) {
    LoadCreature(R"("length": 3, "direction": "Right", "turnDelay": 1)", {"I I _ _ _", "_ I _ _ _", "_ WI I I _"});
    const ViewRef tail = m_creature->GetView(SlotAt({3, 0}));
    Break({3, 0});
    Break({2, 0});
    EndMove();
    EXPECT_FALSE(m_creature->IsMoving());
    EndMove();
    ASSERT_TRUE(m_creature->IsMoving());
    RunFrames(2);
    // Two frames at a shrink speed of 0.25 take the scale from 1 to 0.5.
    EXPECT_EQ(tail->Scale(), Host::Vector3(0.5f, 1, 1));
    EXPECT_EQ(tail->LocalPosition().x, -0.85f);

    ASSERT_TRUE(RunUntil([&] { return !m_creature->IsMoving(); }));
    // The head leads through (1, 1) and (1, 2) to (0, 2), so all three segments end under cover.
    EXPECT_THAT(CoordsOf(m_creature->Slots()), ElementsAre(Vector2Int(0, 2), Vector2Int(1, 2), Vector2Int(1, 1)));
    EXPECT_THAT(Looks(), ElementsAre("1@90", "2@270", "3@180"));
    EXPECT_EQ(ModifierAt({0, 2}), m_creature.get());
    EXPECT_EQ(ModifierAt({1, 0}), nullptr);
    EXPECT_FALSE(m_creature->Unblocked());
}

TEST_F(DynamicRevealTest, StaysWhenTrappedOrCoveredAgainAndIsCaughtWhenAllOfItLiesBare) {
    Place('O', "Reveal");
    LoadCreature(R"("direction": "Right")", {"I IO rWI gI b"});
    Break({3, 0});
    EndMove();
    EXPECT_FALSE(m_creature->IsMoving()) << "another object lies in its way";
    SlotAt({1, 0}).RemoveAllModifiers();
    Blocker::Create(Data::Blocker::BlockerData(m_ice), GetBoard())->AddToSlot(SlotAt({3, 0}));
    EndMove();
    EXPECT_FALSE(m_creature->IsMoving());

    Break({3, 0});
    // A piece that has just been freed is not activated, as r shows below. Ending the fall of g by
    // hand lets it go together with the creature.
    PieceAt({3, 0}).StopFallingState(SlotAt({3, 0}));
    Break({2, 0});
    RunUntilIdle();
    EXPECT_TRUE(m_creature->Unblocked());
    EXPECT_EQ(ModifierAt({2, 0}), nullptr);
    EXPECT_EQ(Picture(), Rows{"I I r . b"});
}

TEST_F(DynamicRevealTest, LeavesFromTheInnermostCoveredSegmentOfEachEnd) {
    // From each end that is covered, the covered run is followed inwards to its last segment. In
    // "WI . I I" the head's run is cell 0 alone and the tail's run goes from 3 to 2, so both are
    // origins; an end that lies bare gives none.
    const std::pair<const char*, std::vector<Vector2Int>> cases[] = {
        {"WI I J .", {{2, 0}}}, {"W . I I", {{2, 0}}}, {"WI . I I", {{0, 0}, {2, 0}}}, {"W I I .", {}}};
    for (const auto& [row, origins] : cases) {
        LoadCreature(R"("length": 4)", {row});
        EXPECT_EQ(CoordsOf(Modifiers::DynamicRevealMovement(GetBoard(), *m_creature).SelectOriginSlots()), origins);
    }
}

TEST_F(DynamicRevealTest, FinishesOneMoveBeforeItStartsTheNext) {
    std::string moves;
    const auto leaving = Events().Modifier.Destabilized.Subscribe([&](auto&) { moves += '('; });
    const auto arriving = Events().Modifier.Stabilized.Subscribe([&](auto&) { moves += ')'; });
    LoadCreature(R"("direction": "Right")", {"I I I I WI I"});
    Break({5, 0});
    EndMove();
    // Slots already names the new cells while the creature is still on its way, so this bares the
    // tail of the place it is heading for.
    Break(m_creature->Slots().back()->Coords());
    EndMove();
    EXPECT_EQ(moves, "(");
    RunSeconds(5);
    // The second move waited for the first; had they overlapped, the record would read "(())".
    EXPECT_EQ(moves, "()()");
}

} // namespace
} // namespace Testing
