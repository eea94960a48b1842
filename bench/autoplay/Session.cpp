/*
 * Runs whole games frame by frame without a person and records how each went. Start builds a level
 * from a game's seed and boosters, Move makes one move, and both end in Settle, which runs frames
 * until the level waits for input, is over or takes too long. Play and Replay differ only in where
 * PlayOut gets its moves: from a Player or from a recorded game. Level events and Report set
 * m_isOver, which stops the loops, while m_outcome gathers the moves, frames and first problem.
 * One level object serves all games of a session and is disposed and rebuilt by each Start.
 */
#include "bench/autoplay/Session.h"

#include "bench/autoplay/Invariants.h"
#include "bench/autoplay/Player.h"
#include "engine/Types.h"
#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/LevelData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/level/Level.h"
#include "engine/level/LevelFactories.h"
#include "engine/level/boosters/BoostersManager.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/World.h"

#include <fmt/format.h>

#include <chrono>

namespace Autoplay {

using namespace Vesk;

namespace {

/// Longer than the longest show at the end of a level.
constexpr int kStallSeconds = 180;
/// A game with more moves than this has met a move that costs nothing and changes nothing.
constexpr std::size_t kMostMoves = 2000;

std::vector<std::filesystem::path> OnOwnContent(std::vector<std::filesystem::path> folders) {
    // The base content comes first, as the bottom of the stack. Its path is relative, so it
    // depends on the working directory.
    folders.insert(folders.begin(), "content");
    return folders;
}

/// For its first few frames a special ignores a tap. No person is that quick.
bool HoldsNewPiece(const ISlot* slot) {
    return slot->PieceType() != nullptr && slot->PieceType()->ActivateOnDoubleTap() &&
           !slot->GetPiece()->CanBeActivated(nullptr);
}

GameType Variant() {
    return Host::GetResources().Require<Data::SettingsData>("SettingsData")->GetGameType();
}

} // namespace

Session::Session(const std::vector<std::filesystem::path>& contentFolders, bool draws, Host::IGlyphSource* glyphs)
    : m_host(OnOwnContent(contentFolders), draws, glyphs) {
    // The order matters: the types are registered before Variant loads the settings, and the level
    // must exist before anything can subscribe to its events.
    RegisterTypes(Host::GetTypes());
    m_level = Variant() == GameType::Match2 ? Match2Factory::CreateLevel() : Match3Factory::CreateLevel();
    m_knownMoves.emplace(m_level->Events());
    auto& events = m_level->Events().Level;
    // Only completion counts as a win; the two other endings leave `won` false.
    m_endings.push_back(events.Completed.Subscribe([this] { m_isOver = m_outcome.won = true; }));
    m_endings.push_back(events.RanOutOfMoves.Subscribe([this] { m_isOver = true; }));
    m_endings.push_back(events.CouldNotReshuffle.Subscribe([this] { m_isOver = true; }));
}

Session::~Session() {
    // The members are destroyed after this in reverse order, so the subscriptions go before the
    // level, and the host goes last.
    m_level->Dispose();
}

Outcome Session::Play(const std::string& level, int seed, int fps) {
    Player player(seed);
    // The player draws its boosters before its first move, from the same numbers. Start records
    // them in the outcome, so a replay needs no Player.
    Start({.level = level, .seed = seed, .fps = fps, .boosters = player.ChooseBoosters()});
    return PlayOut([&] { return player.ChooseMove(*m_level, m_knownMoves->Get()); });
}

Outcome Session::Replay(const Game& game) {
    Start(game);
    auto next = game.moves.begin();
    // When the recorded moves run out while the game still goes on, the empty answer makes PlayOut
    // report a stall.
    return PlayOut([&] { return next != game.moves.end() ? std::optional(*next++) : std::nullopt; });
}

const Outcome& Session::Start(const Game& game) {
    // The moves are left out on purpose: Move adds them again one by one, so the outcome lists
    // only those that were really made.
    m_outcome = {.game = {.level = game.level, .seed = game.seed, .fps = game.fps, .boosters = game.boosters}};
    m_isOver = false;
    const auto levelData = Host::GetResources().Require<Data::LevelData>(game.level);
    levelData->SetSeed(game.seed);
    Data::Boosters::BoosterTypeList boosters;
    for (const std::string& name : game.boosters) {
        boosters.push_back(Host::GetResources().Require<Data::Boosters::BoosterTypeData>("Boosters/" + name));
    }

    // Taken before Dispose, so that the check after the new level is built can tell whether the
    // old board is still there. A leak is charged to the game that starts now, which then ends
    // without a move.
    const Support::Ref<Board> formerBoard = m_level->CurrentBoard();
    m_level->Dispose();
    Host::GetWorld().LoadScene("SingleLevel");
    // Game time advances by this fixed step whatever the real speed: at 60 frames a second, about
    // 0.0167 seconds each. The frames of the new scene run before the host's numbers are seeded,
    // so what they draw does not shift the game.
    m_host.SetFrameTime(1.0f / static_cast<float>(game.fps));
    m_host.RunFrames();
    // Jumping blockers draw from the host's numbers.
    Host::GetRandom() = Host::Random(static_cast<std::uint64_t>(game.seed));
    m_level->Build(levelData, &Host::SceneObject::Create("Autoplay"));
    m_level->Play(boosters);
    if (formerBoard) {
        Report({"the board of the game before has leaked"});
    }
    Settle();
    return m_outcome;
}

const Outcome& Session::Move(const Movement& move) {
    // Recorded before it is made, so that a move which causes a problem is part of the saved game
    // and of the count in the message.
    m_outcome.game.moves.push_back(move);
    MakeMove(move);
    Settle();
    return m_outcome;
}

Outcome Session::PlayOut(const MoveSource& nextMove) {
    while (!m_isOver) {
        const std::optional<Movement> move = nextMove();
        if (!move || m_outcome.game.moves.size() == kMostMoves) {
            Stall("the game goes on, but there is no move to make");
            break;
        }
        Move(*move);
    }
    // The digest covers the final state and the number of frames, so a replay that ends alike but
    // takes longer still differs.
    Digest digest;
    digest.Add(Diagnostics::BoardDiagnostics(*m_level).GetState());
    digest.Add(m_outcome.frames);
    m_outcome.game.digest = digest.ToString();
    return m_outcome;
}

// The diagnostics announce only swaps. Everything else is announced here as input would, so that turns are counted.
void Session::MakeMove(const Movement& move) {
    Board& board = *m_level->CurrentBoard();
    ISlot* slot = board.GetSlot(move.origin);
    // A movement with neither a booster nor a direction is a tap.
    const bool isTap = move.booster.empty() && move.direction == Direction::None;
    const int movesBefore = m_level->RemainingMoves();
    if (isTap && slot != nullptr) {
        if (Variant() == GameType::Match2 ? board.MatchResolver().ActivateMatchesOnSlot(*slot)
                                          : board.DoubleTapSlot(*slot)) {
            board.Events().Board.OnDestabilized(true, true);
        }
    } else if (Diagnostics::BoardDiagnostics(*m_level).Move(move, false) && !move.booster.empty()) {
        // A booster that worked returns before the count of moves is compared, since it may leave
        // that count as it was. One that failed goes on to the check below.
        board.Events().Board.OnDestabilized(false, true);
        m_level->GetBoostersManager()->DeactivateActiveBooster();
        return;
    }
    // With 20 moves left before and 20 after, the move was refused; an accepted one leaves a
    // different number. A count of 0 beforehand says nothing, so it is not checked.
    if (movesBefore > 0 && m_level->RemainingMoves() == movesBefore) {
        Report({fmt::format("the board refused the move at [{}, {}]", move.origin.x, move.origin.y)});
    }
}

void Session::Settle() {
    // The limit counts frames, not real time: at 60 frames a second, 180 * 60 = 10800 frames from
    // now.
    const int deadline = m_outcome.frames + kStallSeconds * m_outcome.game.fps;
    // At least one frame runs before the first check, so that a move gets to take effect before
    // the board is asked whether it rests.
    do {
        RunFrame();
    } while (!m_isOver && !WaitsForMove() && m_outcome.frames < deadline);

    // Errors go first because Report keeps only the first problem. They are collected even when
    // the game has just been won, so an outcome can be both won and failed.
    Report(m_host.TakeErrors());
    Report(m_host.TakeWarnings());
    if (m_isOver) {
        return;
    }
    if (WaitsForMove()) {
        // The invariants are checked only at rest and only while no problem has ended the game.
        Report(FindBrokenInvariants(*m_level));
    } else {
        Stall("the board does not come to rest");
    }
}

void Session::RunFrame() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    m_level->Update();
    m_host.RunFrames();
    ++m_outcome.frames;
    // The duration is worked out before the handlers run, so their own time is not part of it.
    FrameEnded.Raise(std::chrono::duration<double>(Clock::now() - start).count());
}

bool Session::WaitsForMove() const {
    const Board& board = *m_level->CurrentBoard();
    // All of these must hold at once. Settle relies on this both to stop running frames and to
    // tell rest from a stall.
    return m_level->ListenToInput() && board.IsStageStarted() && board.IsInteractable() && board.IsIdling() &&
           board.IsIdle() && !board.FindMovingPieces() &&
           std::ranges::none_of(board.GetBoardModel().Slots(), HoldsNewPiece);
}

void Session::Stall(std::string reason) {
    m_outcome.stalled = true;
    Report({std::move(reason)});
}

void Session::Report(const std::vector<std::string>& problems) {
    // The first problem ends the game and later ones are dropped, so the message names the
    // earliest cause.
    if (!problems.empty() && m_outcome.problem.empty()) {
        m_outcome.problem = fmt::format("after {} moves: {}", m_outcome.game.moves.size(), problems.front());
        m_isOver = true;
    }
}

} // namespace Autoplay
