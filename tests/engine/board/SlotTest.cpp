/*
 * Checks what a slot does with its neighbours, its blocker layers and its modifiers when gravity,
 * matches, effects and spreading reach it. Boards are drawn as text and read back through Picture,
 * where the letters after a piece are its layers. Event logs cover the cases in which order
 * matters. Paint and its kind are a minimal modifier that only keeps a view, so the slot's own
 * bookkeeping can be watched.
 */
#include "engine/board/Blocker.h"
#include "engine/modifiers/IModifier.h"
#include "engine/view/IBoardView.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using testing::ElementsAre;

using Data::Modifiers::ModifierData;
using Data::Modifiers::ModifierPtr;

class Paint final : public Modifiers::IModifier {
public:
    explicit Paint(const Data::Modifiers::ModifierTypeData& type) : m_type(type) {}

    const Data::Modifiers::ModifierTypeData& Type() const override { return m_type; }
    ViewRef AddView(ISlot& slot, int, Direction) override { return m_view = slot.View()->AddChild(); }
    // The exchange empties the reference while reporting whether there was a view, so a second
    // removal answers false.
    bool RemoveView(ISlot&) override { return static_cast<bool>(std::exchange(m_view, nullptr)); }
    ViewRef GetView(const ISlot&) const override { return m_view; }
    void UpdateNeighborModifierEdges(ISlot&, Board&) override {}
    void RunAnimations(ISlot&, Board&, const Data::Piece::Animation::AnimationDataList*) override {}

private:
    const Data::Modifiers::ModifierTypeData& m_type;
    ViewRef m_view;
};

class PaintKind final : public Data::Modifiers::ModifierTypeData {
public:
    std::type_index DataType() const override { return typeid(Paint); }
    ModifierPtr CreateInstance(const ModifierData*, const Data::LevelData*, ISlot&, Board&) const override {
        return std::make_shared<Paint>(*this);
    }

private:
    std::shared_ptr<ModifierData> NewPlacement() const override { return nullptr; }
};

class SlotTest : public BoardTest {
protected:
    // Paint refers to its kind, and the kinds are members of this fixture. Members are destroyed
    // before the base class, so the board has to be torn down here, while the kinds still exist.
    ~SlotTest() override { GetBoard().DestroyBoard(); }

    void HitByEffect(Vector2Int coords, int damage = 1, IPiece* source = nullptr) {
        const SlotList selection{&SlotAt(coords)};
        SlotAt(coords).ActivateByEffect(damage, &selection, source);
    }

    BlockerType& Breakable(char letter, int weight) {
        BlockerType& kind = AddBlockerKind(letter, weight);
        kind.SetDestroyBySpecial(true);
        return kind;
    }

    PaintKind paint, otherPaint;
};

TEST_F(SlotTest, GravityBringsItsDiagonalsAndLinksBendNeighboursOnly) {
    Settings().SetDiagonalFalling(true);
    Load({"r< g", "b y"});
    ISlot& slot = SlotAt({1, 1});
    slot.SetBlockedGravities(Direction::Down);
    EXPECT_EQ(slot.Gravities(), Plus(Direction::DownLeft, Direction::DownRight));
    EXPECT_EQ(SlotAt({0, 1}).Gravities(), Plus(Direction::Left, Plus(Direction::UpLeft, Direction::DownLeft)));

    slot.SetNeighbor(Direction::Down, {0, 0}, true);
    // The link redirects GetNeighbor to {0, 0}, while GetSlotInDirection goes by geometry and
    // still finds {1, 0}. Code that moves contents and code that measures the board need different
    // calls.
    EXPECT_EQ(slot.GetNeighbor(Direction::Down), &SlotAt({0, 0}));
    EXPECT_EQ(slot.GetSlotInDirection(Direction::Down), &SlotAt({1, 0}));
    EXPECT_TRUE(slot.UseTeleportAnimation(Direction::Down));
    EXPECT_EQ(slot.GetNeighbor(Direction::Straight), nullptr);
}

TEST_F(SlotTest, TheDistanceAlongGravityEndsOnACycle) {
    Load({"r> gv", "b^ y<", "g r"});
    // Gravity leads from {0, 2} over {1, 2} and {1, 1} to {0, 1}: three steps on top of the
    // starting 10. From there it returns to the start, so the search for {0, 0} has to notice the
    // cycle and answer -1.
    EXPECT_EQ(SlotAt({0, 2}).DistanceToSlotFollowingGravity(SlotList{&SlotAt({0, 1})}, 10), 13);
    EXPECT_EQ(SlotAt({0, 2}).DistanceToSlotFollowingGravity(SlotList{&SlotAt({0, 0})}), -1);
}

TEST_F(SlotTest, LayersLieHeaviestFirstEvenWithTheDefaultWeight) {
    AddBlockerKind('A', 5);
    AddBlockerKind('B', 10);
    AddBlockerKind('C', 5);
    AddBlockerKind('D', std::numeric_limits<int>::min());
    AddBlockerKind('P', 10).SetPieceBlocker(true);
    Load({"rDABCP"});
    // A and C weigh the same and keep the order in which they were placed. D holds the lowest int,
    // which a comparison by subtraction would overflow on, since 5 minus that value does not fit.
    EXPECT_THAT(Picture(), ElementsAre("rPBACD"));
    EXPECT_EQ(&TopBlockerAt({0, 0}), SlotAt({0, 0}).Blockers().front().get());
}

TEST_F(SlotTest, AMatchTagsActivatesAndDamagesNeighboursClockwiseBeforeItsOwnLayers) {
    AddBlockerKind('N').SetDestroyByNearbyMatch(true);
    AddBlockerKind('M').SetDestroyByMatch(true);
    Load({"_  .N _", ".N rM .N", "_  .M _"});
    SlotAt({1, 1}).SetBlockedDirections(Direction::Left);
    EventLog log;
    log.Watch(Events().Piece.TaggedForActivation, "tagged");
    log.Watch(Events().Piece.Activated, "activated");
    log.Watch(Events().Blocker.Destroyed, "broke");
    log.Watch(Events().Slot.ActivatedByAdjacency, "beside");
    log.Watch(Events().Slot.ActivatedByMatch, "matched");

    SlotAt({1, 1}).ActivateByMatch(GetBoard(), 0);
    // Neighbours follow clockwise from the top. The left one is missing because that direction is
    // blocked, and {1, 0} reports the contact without breaking because M reacts to matches only.
    // The slot's own M breaks after the neighbours, just before the closing event.
    EXPECT_THAT(log.Take(), ElementsAre("tagged 1,1", "activated 1,1", "broke 1,2", "beside 1,2", "broke 2,1",
                                        "beside 2,1", "beside 1,0", "broke 1,1", "matched 1,1"));
}

TEST_F(SlotTest, DamageGoesToTheHeavierSideThatBreaks) {
    Breakable('C', 10);
    Breakable('H', 11);
    Breakable('P', 10).SetPieceBlocker(true);
    AddBlockerKind('U', 20);
    AddBlockerKind('G', 20).SetProtectsPiece(true);
    const struct {
        std::string before;
        int damage;
        std::string after;
    } cases[] = {{"rPC", 1, "rC"}, {"rPH", 1, "rP"},  {"rPC", 2, "r"},
                 {"rPU", 1, "rU"}, {"rPG", 1, "rPG"}, {"rPC", 0, "rPC"}};
    // C and P weigh the same, and the tie goes to the layer on the piece; H is heavier by one and
    // breaks first. U is heavier still but does not break from effects, so the hit passes to P. G
    // does not break either, yet it shields the piece, and P stays.
    for (const auto& [before, damage, after] : cases) {
        Load({before});
        HitByEffect({0, 0}, damage);
        EXPECT_THAT(Picture(), ElementsAre(after)) << before << " with damage " << damage;
    }
}

TEST_F(SlotTest, SomeLayersBreakOnlyBesideTheEffectOfAChosenSpecial) {
    AddBlockerKind('N').SetDestroyByNearbySelectedSpecials({Support::Shared(&Special())});
    Load({"r .N g gS b"});
    // The first hit lands beside N but comes from the wrong piece; the second has the right source
    // but lands on N itself. Only the third, beside N and from S, breaks it.
    HitByEffect({0, 0}, 1, &PieceAt({4, 0}));
    HitByEffect({1, 0}, 1, &PieceAt({3, 0}));
    EXPECT_THAT(Picture(), ElementsAre("r N g gS b"));
    HitByEffect({2, 0}, 1, &PieceAt({3, 0}));
    EXPECT_THAT(Picture(), ElementsAre("r . g gS b"));
}

TEST_F(SlotTest, AZeroHitLayerIsFreeOnlyWhenItTakesTheHit) {
    BlockerType& veil = Breakable('Z', 2);
    veil.SetHits(0);
    Breakable('I', 1);
    Load({"ZI I"});
    HitByEffect({0, 0});
    Blocker::Create(Data::Blocker::BlockerData(veil), GetBoard(), true)->AddToSlot(SlotAt({1, 0}));
    HitByEffect({1, 0});
    EXPECT_THAT(Picture(), ElementsAre(". ZI"));

    veil.SetReplacementBlocker(&veil);
    veil.SetInitialProtectTime(0);
    Load({"ZI"});
    HitByEffect({0, 0});
    EXPECT_THAT(Picture(), ElementsAre("ZI"));
    veil.SetReplacementBlocker(nullptr);
}

TEST_F(SlotTest, SpreadTakesBarePiecesOnlyAndPrefersTheCachedKind) {
    AddBlockerKind('I');
    Load({"r gI . b"});
    SlotAt({3, 0}).TryToCacheSpreadModifier(&otherPaint);
    std::vector<const Data::Modifiers::ModifierTypeData*> painted;
    for (ISlot* slot : GetBoard().GetActiveSlots()) {
        slot->TryToSpreadModifier(&paint);
        painted.push_back(slot->SpreadModifier());
    }
    EXPECT_THAT(painted, ElementsAre(&paint, nullptr, nullptr, &otherPaint));
    // Slot 3 is found as well, although otherPaint marked it: both kinds report Paint as their
    // data type.
    EXPECT_THAT(GetBoard().GetSlotsWithModifier(&paint, true), ElementsAre(&SlotAt({0, 0}), &SlotAt({3, 0})));
    EXPECT_TRUE(SlotAt({0, 0}).FindModifier<Paint>()->GetView(SlotAt({0, 0})));
}

TEST_F(SlotTest, AModifierThatWasDisplacedDoesNotTakeItsSuccessorAlong) {
    Load({"r"});
    ISlot& slot = SlotAt({0, 0});
    const auto first = std::make_shared<Paint>(paint);
    const auto second = std::make_shared<Paint>(otherPaint);
    slot.AddModifier(first);
    slot.AddModifier(second);
    // Both modifiers share one data type, so a removal that went by type would take the second.
    // These two calls name the displaced one and must leave its successor alone.
    slot.RemoveModifier(*first, true);
    slot.DetachModifier(*first);
    EXPECT_THAT(slot.GetAllModifiers(), ElementsAre(second));
    slot.RemoveAllModifiers();
    EXPECT_EQ(second.use_count(), 1);
}

TEST_F(SlotTest, SelectionAndTargetMarksComeAndGo) {
    Load({"r g"});
    ISlot& slot = SlotAt({1, 0});
    const int bare = slot.View()->ChildCount();
    slot.Select();
    slot.Target();
    // The second call adds nothing: the two extra children are one for the selection and one for
    // the target, and a single StopTarget is enough.
    slot.Target();
    EXPECT_EQ(slot.View()->ChildCount(), bare + 2);
    EXPECT_TRUE(GetBoard().View()->SlotSelection()->IsActive());
    EXPECT_TRUE(GetBoard().FindTargetedPieces());
    slot.Deselect();
    slot.StopTarget();
    EXPECT_EQ(slot.View()->ChildCount(), bare);
    EXPECT_FALSE(GetBoard().View()->SlotSelection()->IsActive());
}

} // namespace
} // namespace Vesk
