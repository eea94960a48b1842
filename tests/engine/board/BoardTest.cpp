/*
 * Checks the board as a whole: seeding, cell queries, blocker chains, stage changes, move
 * suggestions, per-board state and destruction. Boards are drawn as rows of text with the last row
 * at y = 0, where r, g, b and y are the colours 0 to 3. Each load makes a new board, and the tests
 * on seeds and stored state rely on that.
 */
#include "tests/fixtures/engine/BoardTest.h"

#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/render/SpriteRenderer.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Writes column and row without a separator, so 21 is column 2, row 1; this stays readable only
// while both have one digit.
std::string Places(const SlotList& slots) {
    std::string text;
    for (const ISlot* slot : slots) {
        text += fmt::format("{}{}{}", text.empty() ? "" : " ", slot->Coords().x, slot->Coords().y);
    }
    return text;
}

TEST_F(BoardTest, ASeedFromTheClockIsRecordedAndRebuildsTheBoard) {
    const auto level = Draw(Rows(5, "? ? ? ? ?"));
    // A seed of -1 asks for one from the clock. Only the milliseconds within the second count:
    // 1,000,000,765 gives 765.
    level->SetSeed(-1);
    Host::GetClock().SetWallTime(Host::Clock::WallTimePoint(std::chrono::milliseconds(1'000'000'765)));
    LoadLevel(level);
    const Rows first = Picture();
    EXPECT_EQ(level->SeedUsed(), 765);
    RunFrames();
    level->SetSeed(765);
    LoadLevel(level);
    // Loading with the recorded seed must draw the same random pieces again.
    EXPECT_EQ(Picture(), first);
}

TEST_F(BoardTest, QueriesListCellsByColumnsAndSkipTypelessPieces) {
    AddBlockerKind('P').SetPieceBlocker(true);
    BlockerType& guard = AddBlockerKind('G');
    guard.SetProtectsPiece(true);
    Load({"r  P gG", "gS _ rG"});
    Board& board = GetBoard();
    // With these two switched off, the active cells that hold something are 00, 11 and 21.
    SlotAt({2, 0}).SetIsActive(false);
    SlotAt({0, 1}).SetIsActive(false);
    // The cell 11 is left out because P was drawn without a piece and sits on one that has no
    // type.
    EXPECT_EQ(Places(board.GetSlotsWithPiece(nullptr, kNoColor, false, false, false)), "00 01 20 21");
    EXPECT_EQ(Places(board.GetSlotsWithPiece(&Plain(), 1, true, true, false)), "21");
    // Of the active cells with a typed piece, 00 and 21, the one under G is left out.
    EXPECT_EQ(Places(board.GetSlotsWithPiece(nullptr, kNoColor, true, false, true)), "00");
    EXPECT_EQ(Places(board.GetSlotsWithBlocker(nullptr, true)), "11 21");
    EXPECT_EQ(Places(board.GetSlotsWithPieceOrBlocker(&guard, nullptr, 0, true)), "20 21");
    // Both r pieces stand in inactive cells and are counted all the same.
    EXPECT_EQ(board.GetPieceCount(&Plain(), 0), 2);
    EXPECT_EQ(board.GetCombinationCount(&Plain(), 0, &guard), 1);
    EXPECT_EQ(board.GetMostCommonColor(kNoColor), 0);
    // The argument is a colour to pass over: without 0, the answer is 1.
    EXPECT_EQ(board.GetMostCommonColor(0), 1);
}

TEST_F(BoardTest, ChainsThatMeetOrLoopFormOneSet) {
    BlockerType& last = AddBlockerKind('A');
    BlockerType& middle = AddBlockerKind('B');
    BlockerType& branch = AddBlockerKind('C');
    BlockerType& endless = AddBlockerKind('E');
    middle.SetReplacementBlocker(&last);
    branch.SetReplacementBlocker(&middle);
    endless.SetReplacementBlocker(&endless);
    Load({"A B C E"});
    EXPECT_EQ(GetBoard().BlockerTypeCount(), 4);
    // C leads to B and B to A, so asking about the last layer still finds all three.
    EXPECT_EQ(GetBoard().GetBlockerCountOfSameSet(last), 3);
    EXPECT_EQ(Places(GetBoard().GetSlotsWithBlockersOfSameSet(branch, true)), "10");
    EXPECT_EQ(GetBoard().GetBlockerCountOfSameSet(BlockerType()), 0);
    // Thickness counts the layers still to come, here B and A. A chain that loops has no end and
    // gives 0.
    EXPECT_EQ(Board::GetLayerThickness(branch), 2);
    EXPECT_EQ(Board::GetLayerThickness(endless), 0);
    // Breaks the loop, so that E does not refer to itself when the fixture is torn down.
    endless.SetReplacementBlocker(nullptr);
}

TEST_F(BoardTest, AStageActivatesItsCellsResolvesTheirMatchesAndFadesTheRest) {
    // Fading needs a colour to change, so the template gets its renderer before the level creates
    // any nodes.
    NodeTemplate()->AddComponent<Host::SpriteRenderer>();
    const auto level = Draw({"g b r r r"});
    // The cell 1,0 belongs to both stages, and 9,9 lies outside the board and must do no harm.
    level->SetStages({Data::StageData({{0, 0}, {1, 0}}), Data::StageData({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {9, 9}})});
    LoadLevel(level);
    RunUntilIdle();
    // The three r stand in cells of the second stage, so they are not matched yet.
    EXPECT_THAT(Picture(), ElementsAre("g b r r r"));

    GetBoard().InitializeActiveSlots(1);
    GetBoard().InitializeStageSlots(level->Stages()[1].Slots());
    GetBoard().FadeSlotsOnStageChange();
    RunSeconds(2.1f);
    EXPECT_THAT(Picture(), ElementsAre("g b . . ."));
    EXPECT_EQ(Places(GetBoard().GetActiveSlots()), "10 20 30 40");
    // Only the first stage had 0,0, so it fades out, while 1,0 stays fully visible.
    EXPECT_EQ(PieceAt({0, 0}).View()->GetComponent<Host::SpriteRenderer>()->color.a, 0.0f);
    EXPECT_EQ(PieceAt({1, 0}).View()->GetComponent<Host::SpriteRenderer>()->color.a, 1.0f);
}

TEST_F(BoardTest, AMoveIsSuggestedWhenTheStageStartsAndWhenABlockerMayHaveSpoiltIt) {
    BlockerType& harmless = AddBlockerKind('I');
    BlockerType& lock = AddBlockerKind('L');
    lock.SetBlockMatch(true);
    std::vector<std::size_t> counts;
    // Subscribed before loading, or the first suggestion would be missed.
    const auto watch = Events().Board.AvailableMatches.Subscribe(
        [&](const std::vector<Matches::AvailableMatch>& moves) { counts.push_back(moves.size()); });
    Load({"r r g r bL"});
    GetBoard().ReplacePieceWithBlocker(SlotAt({0, 0}), harmless);
    GetBoard().ReplacePieceWithBlocker(SlotAt({0, 0}), lock);
    EXPECT_THAT(counts, ElementsAre(1, 0));
}

TEST_F(BoardTest, AssetsRememberThingsPerBoard) {
    Load({"r"});
    GetBoard().StateOf<int>(Plain()) = 5;
    EXPECT_EQ(GetBoard().StateOf<int>(Plain()), 5);
    EXPECT_EQ(GetBoard().StateOf<int>(Special()), 0);
    // Loading again makes a new board, for which the stored value starts from zero.
    Load({"r"});
    EXPECT_EQ(GetBoard().StateOf<int>(Plain()), 0);
}

TEST_F(BoardTest, ABoardDestroyedAtAnyFrameOrFromAHandlerLeavesNothingBehind) {
    Special().SetEffects({std::make_shared<TimedEffect>(0.3f)});
    BlockerType& slow = AddBlockerKind('P');
    slow.SetPieceBlocker(true);
    slow.SetDestroyByMatch(true);
    slow.SetBehaviours({std::make_shared<SlowRemoval>(0.3f)});
    for (int frame = 0; frame < 80; frame += 2) {
        Load({"g  b  r y", "rS rP b gP"});
        // Keeps the board object itself alive, so it can be destroyed inside a handler and then
        // once more below.
        const auto board = Support::Shared(&GetBoard());
        // Weak pointers, so that they show whether the pieces and blockers are freed without
        // keeping them.
        const std::vector<std::weak_ptr<const Support::Object>> content{
            PieceAt({0, 0}).Pin(), PieceAt({1, 1}).Pin(), TopBlockerAt({1, 0}).Pin(), TopBlockerAt({3, 0}).Pin()};
        const auto quit = Events().Blocker.Destroyed.Subscribe([&](ISlot&, IBlocker&, bool) {
            if (frame % 4 == 0) {
                board->DestroyBoard();
            }
        });
        // Brings r down to complete rS rP r, which sets off both the timed effect and the slow
        // removal of P, each lasting 0.3 s. The rising frame count then cuts into different
        // moments of them.
        Swap({2, 1}, Direction::Down);
        RunFrames(frame);
        board->DestroyBoard();

        EXPECT_THAT(content, testing::Each(testing::ResultOf([](const auto& weak) { return weak.expired(); }, true)))
            << "frame " << frame;
        EXPECT_FALSE(Events().Board.StartedIdling.HasHandlers());
        EXPECT_FALSE(Events().Slot.Stabilized.HasHandlers());
    }
}

} // namespace
} // namespace Vesk
