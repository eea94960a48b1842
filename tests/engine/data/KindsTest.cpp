/*
 * Checks the rules that the data classes apply on their own, without a running board: overrides
 * between kinds, placements against their kind, cloning, reading from JSON, and comparison. Plain
 * tests build the objects directly. Those on KindsTest also need the resources of the engine
 * fixture, because their JSON names kinds and templates by path.
 */
#include "engine/data/BoardData.h"
#include "engine/data/MatchData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/modifiers/CollectorData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/data/modifiers/RevealData.h"
#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/data/modifiers/TransportData.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace Vesk::Data {
namespace {

using Blocker::BlockerData;
using Blocker::BlockerTypeData;
using Host::FromContentJson;
using Piece::PieceTypeData;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(PieceTypeDataTest, TheLastOverrideAnswersForAllButTheKindsOwnLook) {
    PieceTypeData first, second, last;
    first.SetSize({2, 2});
    last.SetColored(true);
    last.SetProtectionTime(0.12f);
    first.SetOverride(&second);
    second.SetOverride(&last);

    EXPECT_TRUE(first.Colored());
    EXPECT_EQ(first.ProtectionFrames(), 3);
    EXPECT_EQ(first.Size(), Vector2Int(2, 2));

    // With last now a big piece, Colored turns false although it is still set there, and first
    // does not become big itself. A chain that ends in a big piece must not lend these traits.
    last.SetBigPiece(true);
    EXPECT_FALSE(first.Colored());
    EXPECT_FALSE(first.BigPiece());
}

TEST(PieceTypeDataTest, ALoopOfOverridesOverridesNothing) {
    std::array<PieceTypeData, 4> kinds;
    kinds[0].SetColorWeight(7);
    for (std::size_t loopStart = 0; loopStart < kinds.size(); ++loopStart) {
        for (std::size_t index = 0; index < kinds.size(); ++index) {
            // The last kind points back to loopStart: 0 closes the full circle, while 3 makes it
            // point to itself behind a lead-in of three. A walk that only watched for its own
            // starting point would not end in the latter cases.
            kinds[index].SetOverride(&kinds[index + 1 < kinds.size() ? index + 1 : loopStart]);
        }
        EXPECT_EQ(kinds[0].ColorWeight(), 7);
    }
}

TEST(BlockerDataTest, APlacementIsNeverSmallerThanItsKind) {
    BlockerTypeData kind;
    kind.SetSize({2, 2});
    BlockerData placement(kind, {3, 2});

    // The new size is narrower than the kind, so it is refused as a whole and (3, 2) stays.
    // Raising each side separately would have given (2, 3).
    placement.SetSize({1, 3});
    EXPECT_EQ(placement.Size(), Vector2Int(3, 2));
    kind.SetFixedSize(true);
    EXPECT_EQ(placement.Size(), Vector2Int(2, 2));
}

TEST(BlockerDataTest, TheDefaultWeightIsLighterThanAnyOther) {
    BlockerTypeData unweighted, heavy;
    heavy.SetWeight(5);

    EXPECT_LT(BlockerData(unweighted).CompareTo(BlockerData(heavy)), 0);
    EXPECT_GT(BlockerData(heavy).CompareTo(BlockerData(unweighted)), 0);
    // Without a kind there is no weight to compare, and the result is a tie.
    EXPECT_EQ(BlockerData(heavy).CompareTo(BlockerData()), 0);
}

TEST(SlotDataTest, ACloneDropsWhatHasNoKind) {
    const BlockerTypeData kind;
    SlotData slot;
    slot.SetFilledByBigPiece(true);
    slot.AddBlocker({});
    slot.AddBlocker(BlockerData(kind));
    slot.AddModifier(std::make_shared<Modifiers::TeleportData>());

    // The first blocker and the teleport name no kind and are left out. The mark for being filled
    // by a big piece is not carried over either.
    const SlotData clone = slot.Clone();

    EXPECT_EQ(clone.Blockers().size(), 1u);
    EXPECT_TRUE(clone.Modifiers().empty());
    EXPECT_FALSE(clone.FilledByBigPiece());
}

TEST(ObjectiveTypeDataTest, TheFactoryMakesEveryKindAndCopiesStayWithinOne) {
    using namespace Data::Goals;
    for (int value = 0; value <= 8; ++value) {
        EXPECT_EQ(ObjectivesFactory::Generate(ObjectiveType(value))->GetObjectiveType(), ObjectiveType(value));
    }
    EXPECT_EQ(ObjectivesFactory::Generate(ObjectiveType::DestroyBlocker)->Name(), "DestroyBlocker");
    EXPECT_EQ(ObjectivesFactory::Generate(ObjectiveType(9)), nullptr);
    EXPECT_EQ(ObjectivesFactory::Generate(ObjectiveType(-1)), nullptr);

    CollectTypeData source, sameKind;
    DestroyPieceTypeData otherKind;
    source.SetColor(3);
    sameKind.CopyFromData(&source);
    // The source is of another type, so the copy is skipped without an error and the colour stays
    // unset.
    otherKind.CopyFromData(&source);
    EXPECT_EQ(sameKind.Color(), 3);
    EXPECT_EQ(otherKind.Color(), kNoColor);
}

TEST(ShapeDataTest, DrawnPatternsBecomeArmsAndTurnWithoutRepeats) {
    const auto corner = FromContentJson<ShapeData>(R"({"weight": 5, "patterns": [["x x .", "o x x"]]})");
    EXPECT_EQ(corner.Weight(), 5);
    // The o marks the origin in the lower row. Above it lies one x, diagonally up to the right
    // another, and to the right two in a line, so each arm is stored as a length. The coordinates
    // then list the origin first and the arms clockwise from the top.
    EXPECT_THAT(corner.Shapes(), ElementsAre(Shape{.Up = 1, .Right = 2, .UpRight = 1}));
    EXPECT_THAT(corner.Shapes()[0].GetCoords({3, 4}),
                ElementsAre(Vector2Int(3, 4), Vector2Int(3, 5), Vector2Int(4, 5), Vector2Int(4, 4), Vector2Int(5, 4)));

    const auto line = FromContentJson<ShapeData>(R"({"rotate": true, "patterns": [["x o x"]]})");
    // Four turns of this line give only two different shapes, and the repeats are dropped.
    EXPECT_THAT(line.Shapes(), UnorderedElementsAre(Shape{.Up = 1, .Down = 1}, Shape{.Right = 1, .Left = 1}));

    // In order: no origin, two origins, a gap within an arm, an unknown sign, and a cell two to
    // the right and one down, which lies on no straight or diagonal arm.
    for (const std::string pattern :
         {R"(["x x"])", R"(["o o"])", R"(["o . x"])", R"(["o ?"])", R"(["o x x", ". . x"])"}) {
        EXPECT_THROW((void)FromContentJson<ShapeData>(R"({"patterns": [)" + pattern + "]}"), Host::ContentError)
            << pattern;
    }
}

TEST(CombinationDataTest, ThePairIsUnorderedAndTheResultDoesNotCount) {
    const PieceTypeData a, b, c;

    EXPECT_TRUE(CombinationData(&a, &b, &a).Equals({&b, &a, &c}));
    EXPECT_FALSE(CombinationData(&a, &b).Equals({&a, &c}));
    // Both members of the first pair occur in the second, so checking membership one way would
    // wrongly accept this.
    EXPECT_FALSE(CombinationData(&a, &a).Equals({&a, &b}));
}

TEST(WeightedColorsTest, AWeightInTheOlderFieldIsMovedOver) {
    using Modifiers::StartPieceGenerationData;
    // The fraction is cut off, so 2.7 gives 2. A negative cached weight counts as unset, and
    // m_weight applies.
    EXPECT_EQ(FromContentJson<StartPieceGenerationData>(R"({"m_weightCached": 2.7})").Weight(), 2);
    EXPECT_EQ(FromContentJson<StartPieceGenerationData>(R"({"m_weightCached": -1, "m_weight": 4})").Weight(), 4);
}

using KindsTest = Testing::EngineTest;

TEST_F(KindsTest, AKindThatReplacesItselfLoadsAndIsReleased) {
    WriteContent("Blockers/Endless",
                 R"({"$type": "BlockerTypeData", "hitAmount": 2, "replacementBlocker": "Blockers/Endless"})");
    // The kind refers to itself, so an owning reference would keep it alive for good. Only a weak
    // pointer is kept here, so that the restart can show the kind being released.
    const std::weak_ptr kind = Host::GetResources().Require<BlockerTypeData>("Blockers/Endless");

    EXPECT_EQ(kind.lock()->Hits(), 2);
    EXPECT_EQ(kind.lock()->ReplacementBlocker(), kind.lock().get());
    Restart();
    EXPECT_TRUE(kind.expired());
}

TEST_F(KindsTest, ADifficultyTakesItsFirstLookAndOneWithoutIsAnError) {
    const auto data = FromContentJson<BoardData>(R"({"labelingData": [null,
        {"difficulty": "Easy", "checkerboardPattern": true, "primarySlotTemplate": "Views/Node"}, {"difficulty": "Easy"}]})");

    // The null entry is skipped and the first Easy entry answers, so the later one without a
    // template does no harm. Hard has no entry and throws.
    EXPECT_EQ(data.GetSlotTemplate(Difficulty::Easy, true), NodeTemplate().Get());
    EXPECT_THROW((void)data.GetSlotTemplate(Difficulty::Hard, true), Host::ContentError);
}

template <class Placement>
void ExpectFaithfulClone(std::string_view json) {
    // The clone is compared through its written fields. A setting that Clone forgets is noticed
    // only if the JSON gives it a value other than its default, so a new field belongs in the JSON
    // below too.
    const auto placement = FromContentJson<Placement>(json);
    EXPECT_EQ(Host::ToFieldJson(*placement.Clone()), Host::ToFieldJson(placement));
}

TEST_F(KindsTest, ClonedPlacementsKeepTheirSettings) {
    using namespace Data::Modifiers;
    AddBlockerKind('I');
    ExpectFaithfulClone<AreaCollectorData>(R"({"size": [2, 3]})");
    ExpectFaithfulClone<ConveyorBeltData>(R"({"direction": "Left", "conveyorGroup": 2, "headTail": 2})");
    ExpectFaithfulClone<TeleportData>(R"({"invisible": true, "teleportAnimation": true, "destinationOffset": [1, 2]})");
    ExpectFaithfulClone<MovingPanelPathNodeData>(R"({"nodeData": {"direction": "Up", "groupID": 3, "headTail": 1}})");
    ExpectFaithfulClone<MovingPanelPlatformData>(
        R"({"size": [2, 1], "panelID": 1, "moveStrategy": "FullPath", "motionTime": 2,
        "moveTrigger": "Switch", "movesBetweenPanelMove": 3, "pathFinishedStrategy": "Loop"})");
    ExpectFaithfulClone<RevealData>(
        R"({"direction": "Up", "size": [1, 2], "flipX": true, "flipY": true, "blockers": ["Blockers/I"]})");
    ExpectFaithfulClone<DynamicRevealData>(
        R"({"direction": "Up", "length": 3, "turnDelay": 1, "blockers": ["Blockers/I"]})");
    ExpectFaithfulClone<TaggedGoalAreaData>(R"({"size": [2, 2], "tag": "a", "viewColour": "#ff0000", "counter": 4})");
    ExpectFaithfulClone<GeneratorData>(R"({"pieces": [{"type": "Pieces/S"}], "blockers": [{"type": "Blockers/I"}]})");
    ExpectFaithfulClone<SequenceGeneratorData>(
        R"({"sequence": [{"name": "a", "elements": [{"piece": "Pieces/S", "weight": 1}]}]})");
}

TEST(GeneratorDataTest, PercentagesAreSharesOfTheTotalWeight) {
    const auto generator = FromContentJson<Modifiers::GeneratorData>(R"({"pieces": [{}, {}, {"weight": 2}]})");

    // Entries without a weight count as 1, so the third has 2 of 4. The blocker list is empty, and
    // its share is 0 instead of a division by zero.
    EXPECT_EQ(generator.GetPiecePercentage(2), 50);
    EXPECT_EQ(generator.GetBlockerPercentage(0), 0);
}

} // namespace
} // namespace Vesk::Data
