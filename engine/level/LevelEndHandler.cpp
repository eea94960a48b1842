/*
 * Runs the end sequence as nested coroutines: OnCompletedAllStages locks the board and starts
 * FinishLevel, which yields to one step after another with delays from the settings in between.
 * SkipCompleteLevelSequence can finish early, so both ways meet in CompleteSequenceFinishLevel,
 * where a flag lets the completion event through once. They also share m_remainingMoves and
 * m_remainingMovesDone, from which a skip works out how many moves are still to be turned into
 * specials.
 */
#include "engine/level/LevelEndHandler.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/data/SettingsData.h"
#include "engine/view/IBoardView.h"
#include "engine/view/animation/AnimationTarget.h"
#include "support/Algorithms.h"

namespace Vesk {

using Support::Coroutine;
using Utils::WaitForTime;

// Board, level and settings are held by reference and must outlive the handler.
LevelEndHandler::LevelEndHandler(Board& board, Level& level)
    : m_board(board), m_level(level), m_settings(level.GetSettingsData()) {
    level.Events().Level.CompletedAllStages.Add(this, &LevelEndHandler::OnCompletedAllStages);
}

void LevelEndHandler::OnCompletedAllStages() {
    // Taken once, as the fixed total that m_remainingMovesDone climbs towards. Until then it is 0,
    // so a skip draws nothing for moves.
    m_remainingMoves = m_level.RemainingMoves();
    // Nothing in this class unlocks the board again.
    m_board.SetIsInteractable(false);
    m_board.RunVisualRoutine(FinishLevel());
}

Coroutine LevelEndHandler::FinishLevel() {
    co_yield WaitForIdle();
    co_yield WaitForTime(m_settings.ActivateRemainingSpecialsDelay());
    co_yield ActivateAllSpecials();
    co_yield WaitForTime(m_settings.CreateSpecialsDelay());
    co_yield TurnMovesToSpecials();
    co_yield WaitForTime(m_settings.ActivateSpecialsDelay());
    co_yield ActivateAllSpecials();
    co_yield WaitForTime(m_settings.EndLevelDelay());
    CompleteSequenceFinishLevel();
}

void LevelEndHandler::CompleteSequenceFinishLevel() {
    // The flag is set before the event is raised, so neither a listener that skips again nor the
    // show reaching its end after a skip can complete the level twice.
    if (!IsExpired() && !std::exchange(m_hasFinishEndSequence, true)) {
        m_level.Events().Level.OnCompleted();
    }
}

Coroutine LevelEndHandler::WaitForIdle() {
    // The board is asked again at each resumption; one that already rests costs no yield.
    while (!m_board.IsIdling()) {
        co_yield {};
    }
}

// Firing

SlotList LevelEndHandler::SlotsWith(const PieceType* type, bool onlyIfActivatable) const {
    return type != nullptr ? m_board.GetSlotsWithPiece(type, kNoColor, true, false, onlyIfActivatable) : SlotList();
}

bool LevelEndHandler::HaveSpecialsOnBoard() const {
    // Only specials that can be activated count. One that cannot would otherwise keep
    // ActivateAllSpecials looping for ever.
    return std::ranges::any_of(m_settings.SpecialPieces(),
                               [this](const auto& special) { return !SlotsWith(special.Type(), true).empty(); });
}

// What one round fires can make or uncover more.
Coroutine LevelEndHandler::ActivateAllSpecials() {
    while (HaveSpecialsOnBoard()) {
        co_yield ActivateSpecials();
        co_yield WaitForIdle();
    }
}

Coroutine LevelEndHandler::ActivateSpecials() {
    for (const auto& special : m_settings.SpecialPieces()) {
        // The slots of one kind are collected before the first of them fires, so specials that
        // appear meanwhile are left to the next round of ActivateAllSpecials.
        for (ISlot* slot : SlotsWith(special.Type(), false)) {
            slot->ActivateByEffect(0, nullptr, nullptr);
            co_yield WaitForTime(m_settings.ActivateSpecialsInterval());
        }
    }
}

// Turning moves into specials

const LevelEndHandler::PieceType* LevelEndHandler::ChooseRandomSpecial() const {
    // A negative index means that nothing was drawn. The entry drawn may also have no kind, so
    // callers must check for null in either case.
    const int index = Utils::Extensions::Next(m_settings.SpecialPieces(), m_board.GetRandomGenerator());
    return index >= 0 ? m_settings.SpecialPieces()[index].Type() : nullptr;
}

std::vector<LevelEndHandler::Placement> LevelEndHandler::ChoosePlacements() const {
    // Without a default piece the list is empty and no move is turned into a special.
    SlotList candidates = SlotsWith(m_settings.DefaultPiece(), true);
    std::erase_if(candidates, std::mem_fn(&ISlot::HasBlockerOverPiece));

    std::vector<Placement> placements;
    for (int move = 0; move < m_remainingMoves && !candidates.empty(); ++move) {
        // The last candidate is drawn only when it is the only one. Seeded games depend on this bound.
        const int index = m_board.GetRandomGenerator().Next(0, Support::Count(candidates) - 1);
        // A move that draws no special is used up without a placement, and its cell stays among
        // the candidates. A cell that is used is erased, so that no two moves share it.
        if (const PieceType* special = ChooseRandomSpecial()) {
            placements.push_back({candidates[index], special});
            candidates.erase(candidates.begin() + index);
        }
    }
    return placements;
}

Coroutine LevelEndHandler::TurnMovesToSpecials() {
    // All cells and kinds are drawn before the first replacement, so changes on the board during
    // the waits below do not affect the choice.
    for (const Placement& placement : ChoosePlacements()) {
        m_board.RunVisualRoutine(Animate(CreateTrailOrigin(*placement.slot), *placement.slot));
        // Trail and replacement run beside this loop, which waits only for the interval. With an
        // interval of 0.1 and a CreateSpecialsDelay of 0.5, the third piece starts at 0.2 and
        // lands at 0.7. Replacements may therefore be pending when the loop ends, and the delay
        // that follows in FinishLevel gives them time to land.
        m_board.RunVisualRoutine(Replace(*placement.slot, *placement.special));
        m_level.ConsumeMovement(true, false);
        ++m_remainingMovesDone;
        co_yield WaitForTime(m_settings.CreateSpecialsInterval());
    }
}

ViewRef LevelEndHandler::CreateTrailOrigin(const ISlot& slot) const {
    using Origin = Data::SettingsData::Origin;
    const Origin origin = m_settings.TrailParticlesOrigin();
    // Here the spawn coordinates are relative to the slot's view; below, the node hangs on the
    // board and they are set with SetPosition instead.
    if (origin == Origin::SlotLocalPosition) {
        const ViewRef node = slot.View()->AddChild();
        node->SetLocalPosition(m_settings.SpawnCoords());
        return node;
    }
    const ViewRef node = m_board.View()->GetBoard()->AddChild();
    node->SetPosition(origin == Origin::Target ? GetOriginTarget() : m_settings.SpawnCoords());
    return node;
}

Host::Vector3 LevelEndHandler::GetOriginTarget() const {
    const auto* target = Data::Piece::Animation::AnimationTarget::Find(m_settings.OriginTargetID());
    // Without a matching target the trail starts from a default Vector3.
    return target != nullptr ? target->GetTransform().Position() : Host::Vector3();
}

Coroutine LevelEndHandler::Animate(ViewRef view, ISlot& slot) {
    co_yield m_settings.EndLevelAnimations().Run(view, 0, m_board, {&slot});
    // Animate disposes of the node that CreateTrailOrigin made for it, unless the view is already
    // gone after the animation.
    if (view) {
        view->Dispose();
    }
}

Coroutine LevelEndHandler::Replace(ISlot& slot, const PieceType& chosenSpecial) {
    co_yield WaitForTime(m_settings.CreateSpecialsDelay());
    m_board.ReplacePieceWithType(slot, chosenSpecial, kNoColor, true);
}

// Skipping

std::vector<const LevelEndHandler::PieceType*> LevelEndHandler::DrawPendingSpecials() const {
    std::vector<const PieceType*> specials;
    for (const auto& special : m_settings.SpecialPieces()) {
        for (const ISlot* slot : SlotsWith(special.Type(), false)) {
            specials.push_back(slot->PieceType());
        }
    }
    int bound = Support::Count(SlotsWith(m_settings.DefaultPiece(), false)) - 1;
    // Goes on from the moves already turned. With 5 moves, 2 of them done, and 10 default pieces,
    // it runs three times with bounds 9, 8 and 7. The cell drawn is discarded, but drawing it
    // keeps the order of ChoosePlacements, a cell and then a kind. The lower limit of 1 keeps the
    // range valid when moves outnumber cells.
    for (int move = m_remainingMovesDone; move < m_remainingMoves; ++move, --bound) {
        // The show would draw a cell here.
        m_board.GetRandomGenerator().Next(0, std::max(1, bound));
        if (const PieceType* special = ChooseRandomSpecial()) {
            specials.push_back(special);
        }
    }
    return specials;
}

void LevelEndHandler::SkipCompleteLevelSequence(const CollectPieces& onCollectPieces) {
    // The callback is the caller's code and may let go of this handler, whose members are still
    // needed afterwards.
    const auto pin = Pin();
    const std::vector<const PieceType*> specials = DrawPendingSpecials();
    if (onCollectPieces) {
        onCollectPieces(specials);
    }
    CompleteSequenceFinishLevel();
}

} // namespace Vesk
