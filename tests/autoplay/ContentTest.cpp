/*
 * Checks the game's content and the automatic player by running real levels in a Session. The
 * content tests start levels, place pieces by hand and count what a move activates, or compare the
 * pictures of the piece kinds. The autoplay tests break or hold up a board on purpose to see that
 * it is noticed, and compare remembered moves with a fresh search. The last suite replays recorded
 * games and compares their digests. A Session can be started again and again, so many tests keep
 * one and start it for each case; references to a board are fetched after each start.
 */
#include "bench/autoplay/Invariants.h"
#include "bench/autoplay/Player.h"
#include "bench/autoplay/Session.h"
#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/GoalData.h"
#include "engine/data/LevelData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/level/Level.h"
#include "engine/level/boosters/BoosterKinds.h"
#include "engine/matching/SpecialCombinationsFactory.h"
#include "host/assets/Resources.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/host_sdl/Screenshots.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace Autoplay {
namespace {

using namespace testing;
using Vesk::Direction;
using Vesk::Vector2Int;
using Vesk::Data::LevelData;
using Vesk::Data::Piece::PieceTypeData;

constexpr int kFps = 20;

// Levels are numbered from 1 with three digits, so 7 becomes "Levels/007". The variant begins the
// screenshot's name, which keeps the pictures of "Level007" and "Tap007" apart.
void ExpectLevelsToStart(const std::vector<std::filesystem::path>& folders, int count, const std::string& variant) {
    Session session(folders, true, Testing::RealGlyphs());
    for (int number = 1; number <= count; ++number) {
        const std::string path = fmt::format("Levels/{:03}", number);
        EXPECT_EQ(session.Start({.level = path, .seed = 1, .fps = kFps}).problem, "") << path;
        EXPECT_EQ(session.GetLevel().ID(), number);
        Testing::SaveScreenshot(session.GetHost().GetRuntime(), fmt::format("{}{:03}", variant, number));
    }
}

TEST(ContentTest, EveryLevelStartsOnABoardThatIsInOrder) {
    ExpectLevelsToStart({}, 40, "Level");
    ExpectLevelsToStart({"content-tap"}, 5, "Tap");
}

/// The pictures that a kind of piece shows on the board, in any colour.
std::set<std::string> PicturesOf(const PieceTypeData& kind) {
    std::set<std::string> pictures;
    // Starting at kNoColor asks for the uncoloured template as well. A colour without a template,
    // a renderer or a sprite adds nothing.
    for (int color = Vesk::kNoColor; color < 6; ++color) {
        if (const Host::SceneObject* view = kind.GetTemplate(color)) {
            if (const auto* renderer = view->GetComponentInChildren<Host::SpriteRenderer>();
                renderer != nullptr && renderer->sprite) {
                pictures.insert(renderer->sprite->ResourcePath());
            }
        }
    }
    return pictures;
}

// A piece that a goal counts must be told from the pieces that do not, on the board and by the goal's icon. The
// pieces of the closing show come only once the goals are met, and a booster's stand-in for a kind is that kind.
TEST(ContentTest, APieceThatAGoalCountsLooksLikeNoOtherPiece) {
    Session session;
    Host::Resources& resources = Host::GetResources();
    const auto kinds = resources.LoadAll<PieceTypeData>("Pieces");
    const auto overrides = resources.LoadAll<Vesk::Data::Boosters::OverrideBoosterTypeData>("Boosters");
    for (const auto& goal : resources.LoadAll<Vesk::Data::Goals::GoalTypeData>("Goals")) {
        std::set<const PieceTypeData*> counted;
        for (const auto& objective : goal->Objectives()) {
            // Objectives that do not aim at a kind of piece are passed over; a goal with no others
            // ends up with nothing to compare.
            if (const auto* aimed = dynamic_cast<const Vesk::Data::Goals::IPieceObjective*>(objective.get())) {
                counted.insert(aimed->PieceType());
            }
        }
        for (const auto& booster : overrides) {
            for (const auto& entry : booster->Overrides()) {
                if (counted.contains(entry.GetPiece())) {
                    counted.insert(entry.Override());
                }
            }
        }
        // A goal can show itself by its preview and by the image in its template, so both are
        // gathered.
        std::set<std::string> icons;
        if (goal->Preview()) {
            icons.insert(goal->Preview()->ResourcePath());
        }
        if (const auto* image = goal->Template() ? goal->Template()->GetComponentInChildren<Host::Image>() : nullptr;
            image != nullptr && image->GetSprite()) {
            icons.insert(image->GetSprite()->ResourcePath());
        }
        for (const PieceTypeData* kind : counted) {
            // The icons join the pictures of each counted kind, so another piece that looks like
            // the goal's icon is caught even if it looks unlike the counted piece.
            std::set<std::string> shown = PicturesOf(*kind);
            shown.insert(icons.begin(), icons.end());
            for (const auto& other : kinds) {
                // Kinds counted by the same goal may look alike, since the player need not tell
                // them apart for it.
                if (counted.contains(other.get()) || other->ResourcePath().starts_with("Pieces/LevelEnd/")) {
                    continue;
                }
                std::vector<std::string> shared;
                // The intersection needs both ranges sorted, which a std::set provides.
                std::ranges::set_intersection(shown, PicturesOf(*other), std::back_inserter(shared));
                EXPECT_THAT(shared, IsEmpty()) << goal->ResourcePath() << " counts " << kind->ResourcePath()
                                               << ", which looks like " << other->ResourcePath();
            }
        }
    }
}

TEST(ContentTest, EveryPairOfSpecialsCombinesAndClearsMoreThanAMatch) {
    Session session;
    const std::vector<std::string> specials{"LineHorizontal", "LineVertical", "Bomb",
                                            "Diagonal",       "Flyer",        "Multicolor"};
    // The inner loop starts at the outer one's kind, so each pair is tried in one order only and
    // each kind also with itself: 6 kinds give 6 + 5 + 4 + 3 + 2 + 1 = 21 pairs.
    for (auto first = specials.begin(); first != specials.end(); ++first) {
        for (auto second = first; second != specials.end(); ++second) {
            SCOPED_TRACE(*first + " with " + *second);
            // Each pair gets a newly started level, as the move before has changed the board.
            session.Start({.level = "Levels/008", .seed = 1, .fps = kFps});
            Vesk::Board& board = *session.GetLevel().CurrentBoard();
            const auto one = Host::GetResources().Require<PieceTypeData>("Pieces/" + *first);
            const auto other = Host::GetResources().Require<PieceTypeData>("Pieces/" + *second);
            ASSERT_NE(Vesk::Matches::SpecialCombinationsFactory::GetCombination(one.get(), other.get()), nullptr);
            // The two cells are neighbours in a row, so the move to the right from (3, 3) brings
            // the specials together.
            board.ReplacePieceWithType(*board.GetSlot({3, 3}), *one, Vesk::kNoColor, false);
            board.ReplacePieceWithType(*board.GetSlot({4, 3}), *other, Vesk::kNoColor, false);
            int cleared = 0;
            // Subscribed after both pieces are placed, so the count covers the move alone.
            const auto counting = board.Events().Piece.Activated.Subscribe([&](auto&, auto&) { ++cleared; });

            EXPECT_EQ(session.Move({.origin = {3, 3}, .direction = Direction::Right}).problem, "");
            EXPECT_GE(cleared, 8);
        }
    }
}

// The closing show makes bombs of a kind of its own, and the booster that makes bombs bigger for a level reaches them.
TEST(ContentTest, TheBombsOfTheClosingShowAreAsBigAsTheOthersWhileTheBigBombsBoosterLasts) {
    Session session;
    const auto booster =
        Host::GetResources().Require<Vesk::Data::Boosters::OverrideBoosterTypeData>("Boosters/BigBombs");
    // The override is set on the piece type itself, which the resources share, and not on a piece
    // of the board. It would reach the levels started later, so every round must end by taking it
    // off.
    const auto setOverrides = [&](bool on) {
        for (const auto& entry : booster->Overrides()) {
            entry.GetPiece()->SetOverride(on ? entry.Override() : nullptr);
        }
    };
    std::vector<int> cleared;
    for (const std::string kind : {"Pieces/Bomb", "Pieces/LevelEnd/Bomb"}) {
        session.Start({.level = "Levels/008", .seed = 1, .fps = kFps});
        setOverrides(true);
        Vesk::Board& board = *session.GetLevel().CurrentBoard();
        const auto type = Host::GetResources().Require<PieceTypeData>(kind);
        // The ordinary bomb is coloured and that of the closing show is not, which shows that the
        // two paths really lead to different kinds.
        EXPECT_EQ(type->Colored(), kind == "Pieces/Bomb") << kind;
        board.ReplacePieceWithType(*board.GetSlot({4, 4}), *type, Vesk::kNoColor, false);
        int count = 0;
        const auto counting = board.Events().Piece.Activated.Subscribe([&](auto&, auto&) { ++count; });
        // With no direction the bomb is set off where it lies, without a swap that could clear
        // pieces of its own.
        EXPECT_EQ(session.Move({.origin = {4, 4}, .direction = Direction::None}).problem, "") << kind;
        cleared.push_back(count);
        setOverrides(false);
    }
    // The rounds ran in the order of the list: index 0 is the ordinary bomb, index 1 that of the
    // closing show.
    EXPECT_EQ(cleared[1], cleared[0]);
}

TEST(ContentTest, TheMovesThatTheTutorialAsksForMakeWhatItPromises) {
    // Where `special` is empty, only the move itself has to succeed.
    const struct {
        const char* level;
        Movement move;
        std::string special;
    } lessons[] = {{"Levels/001", {{3, 4}, Direction::Down}, ""},
                   {"Levels/002", {{3, 4}, Direction::Down}, "LineVertical"},
                   {"Levels/003", {{2, 3}, Direction::Right}, "Bomb"},
                   {"Levels/004", {{3, 4}, Direction::Down}, ""}};
    Session session;
    for (const auto& [level, move, special] : lessons) {
        const int seed = Host::GetResources().Require<LevelData>(level)->Seed();
        // What a lesson promises holds for one certain board, so its level must name a seed; a
        // negative one does not count as such.
        ASSERT_GE(seed, 0) << level;
        // The result must not depend on how long a frame lasts, so each lesson is played at three
        // rates.
        for (const int fps : {20, 30, 60}) {
            session.Start({.level = level, .seed = seed, .fps = fps});
            EXPECT_EQ(session.Move(move).problem, "") << level;
            if (!special.empty()) {
                // Both moves that make a special end on (3, 3): down from (3, 4), as y grows
                // upwards, and right from (2, 3). The special must appear there and nowhere else.
                EXPECT_THAT(session.GetLevel().GetSlotsWithPiece(special), ElementsAre(Vector2Int(3, 3))) << level;
            }
        }
    }
}

TEST(AutoplayTest, NoticesABoardThatIsNotInOrder) {
    Session session;
    session.Start({.level = "Levels/001", .seed = 1, .fps = kFps});
    Vesk::Board& board = *session.GetLevel().CurrentBoard();
    // Three separate faults are planted: a colour copied from the left neighbour, a hole under the
    // piece at (0, 1), and one piece held by both (6, 6) and (6, 0).
    board.ChangePieceColor(*board.GetSlot({3, 3}), board.GetSlot({2, 3})->Color());
    board.GetSlot({0, 0})->SetPiece(nullptr);
    board.GetSlot({6, 0})->SetPiece(Support::Shared(board.GetSlot({6, 6})->GetPiece()));

    // A superset is enough, because the planted faults may bring others with them.
    EXPECT_THAT(FindBrokenInvariants(session.GetLevel()),
                IsSupersetOf({"a ready match at [3, 3]", "a piece above a hole at [0, 1]", "a piece in two cells"}));
}

/// As "origin direction: cells" for each move.
std::vector<std::string> Describe(const std::vector<Vesk::Matches::AvailableMatch>& moves) {
    // Moves are compared as text, so slots are matched by their coordinates and a failure can be
    // read. A line for a move from (3, 4) starts with "34", then has the direction's number and
    // the cells.
    std::vector<std::string> lines;
    for (const auto& move : moves) {
        std::string& line = lines.emplace_back(fmt::format("{}{} {}:", move.Origin->Coords().x, move.Origin->Coords().y,
                                                           static_cast<int>(move.Direction)));
        for (const Vesk::ISlot* slot : move.Slots) {
            line += fmt::format(" {}{}", slot->Coords().x, slot->Coords().y);
        }
    }
    return lines;
}

TEST(AutoplayTest, TheBoardsMovesAreKeptOnlyWhileTheyAreCurrent) {
    Session session;
    // Made once, before the first start, and used for both levels, so it also has to let go of the
    // first level's moves when the second begins.
    const KnownMoves known(session.GetLevel().Events());
    for (const char* level : {"Levels/001", "Levels/019"}) {
        session.Start({.level = level, .seed = 1, .fps = kFps});
        Player player(1);
        int forgotten = 0;
        while (session.GetLevel().CanMove() && !session.GetLevel().IsCompleted()) {
            Vesk::Board& board = *session.GetLevel().CurrentBoard();
            // Null means that the remembered moves were dropped. Otherwise they must equal, in the
            // same order, what a full search of the board finds now.
            if (known.Get() == nullptr) {
                ++forgotten;
            } else {
                EXPECT_EQ(Describe(*known.Get()), Describe(board.AvailableMatchFinder().GetAvailableMatches()))
                    << level;
            }
            const auto next = player.ChooseMove(session.GetLevel());
            ASSERT_TRUE(next) << level;
            session.Move(*next);
        }
        // The belts carry their pieces on after the board has come to rest and listed its moves.
        EXPECT_EQ(forgotten > 0, std::string(level) == "Levels/019") << level;
    }
}

TEST(AutoplayTest, ABoardThatNeverRestsIsAStall) {
    Session session;
    session.Start({.level = "Levels/001", .seed = 1, .fps = kFps});
    // A slot that stays selected keeps the board from coming to rest, so the move must be reported
    // as stalled instead of being waited for without end.
    session.GetLevel().CurrentBoard()->GetSlot({0, 0})->SetIsSelected(true);

    EXPECT_TRUE(session.Move({.origin = {3, 4}, .direction = Direction::Down}).stalled);
}

std::vector<std::filesystem::path> RecordedGames() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(MATCH3_SOURCE_DIR "/tests/autoplay/games")) {
        files.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting gives the tests the same order on
    // every machine.
    std::ranges::sort(files);
    return files;
}

class RecordedGameTest : public TestWithParam<std::filesystem::path> {};

TEST_P(RecordedGameTest, EndsAsItDid) {
    const Game game = Game::Load(GetParam());
    // Replayed in a new Session, so nothing from another game can affect the result.
    const Outcome outcome = Session().Replay(game);

    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.game.digest, game.digest) << "If the rules or the content were meant to change, record it again.";
}

// Each file in the folder becomes a test named by its stem. GoogleTest wants such names unique and
// made of letters, digits and underscores, so the files must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Games, RecordedGameTest, ValuesIn(RecordedGames()),
                         [](const auto& game) { return game.param.stem().string(); });

} // namespace
} // namespace Autoplay
