/*
 * Decides what a generator puts into its cell: a piece, a blocker, both or nothing. Produce draws
 * one entry from each list, and an entry at a limit is left out and the draw repeated. Limits
 * compare the count on the board with a fixed maximum and with what the goals still ask for.
 * Entries with a positive count are used up by successful productions. Once the level is
 * completed, a separate list of default pieces can take over, which skips blockers, limits and
 * countdowns.
 */
#include "engine/modifiers/Generator.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IBlocker.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {
namespace {

/// The index of an entry that passes the test, or -1. One that fails sits out the following draws.
template <class Entry, class Test>
int Propose(const std::vector<Entry>& entries, RandomGenerator& random, Test passes) {
    std::vector<const Entry*> candidates;
    for (const Entry& entry : entries) {
        candidates.push_back(&entry);
    }
    while (!candidates.empty()) {
        const int drawn = Utils::Extensions::Next(candidates, random);
        if (drawn < 0) {
            break;
        }
        if (passes(*candidates[drawn])) {
            // The candidate list shrinks, so its positions no longer match the entries. After
            // entry 1 of three fails, entry 2 sits at position 1, and the pointer difference still
            // gives 2. The entries must not change during the draw.
            return static_cast<int>(candidates[drawn] - entries.data());
        }
        candidates.erase(candidates.begin() + drawn);
    }
    return -1;
}

/// Takes one production off an entry. One that starts without a positive count never runs out.
template <class Entry>
void CountDown(std::vector<Entry>& entries, int index) {
    if (const int left = entries[index].FixedCount(); left == 1) {
        // Erasing shifts the later entries, so the index and any reference into the list are
        // invalid afterwards.
        entries.erase(entries.begin() + index);
    } else if (left > 1) {
        entries[index].SetFixedCount(left - 1);
    }
}

/// Counts only what the entry asks about: this runs for every new piece.
template <class Entry, class CountOnBoard, class CountWanted>
bool IsWithinLimits(const Entry& entry, CountOnBoard onBoard, CountWanted wanted) {
    // A maximum of 0 or less sets no limit. With CheckGoal, two on the board and two wanted refuse
    // the entry, and when no goal asks for it, wanted is -1 and refuses it even on an empty board.
    return (entry.MaxCount() <= 0 || onBoard() < entry.MaxCount()) && (!entry.CheckGoal() || onBoard() < wanted());
}

} // namespace

Generator::Generator(const Data::Modifiers::GeneratorTypeData& type, const Data::Modifiers::GeneratorData& data,
                     ISlot& slot, Board& board)
    : BaseGenerator(type, type.GroupFalling(), slot, board), m_piecesToGenerate(data.GetGenerationListCopy()),
      m_blockersToGenerate(data.GetBlockerListCopy()) {
    // ProducePiece dereferences the type, so pieces without one are dropped. Blocker entries
    // without a type stay in the list: drawing one means that no blocker is produced.
    std::erase_if(m_piecesToGenerate, [](const PieceEntry& entry) { return entry.Type() == nullptr; });
    if (data.RandomizeOnLevelComplete()) {
        board.Events().Level.CompletedAllStages.Add(this, &Generator::OnLevelCompleted);
    }
}

bool Generator::RemoveView(ISlot& slot) {
    m_board.Events().Level.CompletedAllStages.Remove(this, &Generator::OnLevelCompleted);
    return BaseGenerator::RemoveView(slot);
}

void Generator::OnLevelCompleted() {
    const Data::SettingsData& settings = m_board.GetSettingsData();
    const PieceType* type = settings.DefaultPiece();
    const int colors = type != nullptr ? Support::Count(settings.PieceColors()) : 0;
    m_levelEndPiecesToGenerate.clear();
    for (int color = 0; color < colors; ++color) {
        // Every colour gets the same whole number, 16 for six colours. With no default piece or no
        // colours the loop does not run, which also avoids dividing by zero, and the usual lists
        // stay in use.
        m_levelEndPiecesToGenerate.emplace_back(type, color, 100 / colors, -1, -1, false, type->Size());
    }
}

bool Generator::Produce() {
    if (!m_levelEndPiecesToGenerate.empty()) {
        return ProduceLevelEndPiece();
    }
    const int piece = ProposeRandomPiece();
    // Both draws happen before either result is used, as the blocker may rule out the piece.
    const int blocker = ProposeRandomBlocker();
    const BlockerType* blockerType = blocker >= 0 ? m_blockersToGenerate[blocker].Type() : nullptr;

    // A blocker that cannot share its cell with a piece wins over the piece, whose count is then
    // left as it was.
    const bool leavesRoom = blockerType == nullptr || !blockerType->BlockContainPiece();
    const bool hasPiece = piece >= 0 && leavesRoom && ProducePiece(m_piecesToGenerate[piece]);
    if (hasPiece) {
        CountDown(m_piecesToGenerate, piece);
    }
    if (blockerType != nullptr) {
        // The type was read above, because this may erase the entry and leave the index pointing
        // at another one.
        CountDown(m_blockersToGenerate, blocker);
        AddBlocker(*blockerType);
    }
    return hasPiece || blockerType != nullptr;
}

bool Generator::ProduceLevelEndPiece() {
    const int drawn = Utils::Extensions::Next(m_levelEndPiecesToGenerate, m_board.GetRandomGenerator());
    return drawn >= 0 && ProducePiece(m_levelEndPiecesToGenerate[drawn]);
}

bool Generator::ProducePiece(const PieceEntry& entry) {
    const int color = ChooseColor(*entry.Type(), entry.Color());
    // A big piece without enough room is refused, not shrunk. Returning false keeps Produce from
    // counting the entry down.
    if (entry.Type()->BigPiece() && !AvailableArea(entry.Size())) {
        return false;
    }
    AddPiece(*entry.Type(), color, entry.Size());
    return true;
}

int Generator::ProposeRandomPiece() {
    return Propose(m_piecesToGenerate, m_board.GetRandomGenerator(),
                   [&](const PieceEntry& entry) { return PieceCanBeGenerated(entry); });
}

int Generator::ProposeRandomBlocker() {
    return Propose(m_blockersToGenerate, m_board.GetRandomGenerator(),
                   [&](const BlockerEntry& entry) { return BlockerCanBeGenerated(entry); });
}

bool Generator::PieceCanBeGenerated(const PieceEntry& entry) const {
    const auto asksForIt = [&](const Data::ObjectiveTypeData* objective) {
        const auto* wanted = dynamic_cast<const Data::Goals::IPieceObjective*>(objective);
        // Kind and colour must both match. A null objective fails the cast and so never matches.
        return wanted != nullptr && wanted->PieceType() == entry.Type() && wanted->Color() == entry.Color();
    };
    return IsWithinLimits(
        entry, [&] { return m_board.GetPieceCount(entry.Type(), entry.Color()); },
        [&] { return GetGoalCount(asksForIt); });
}

bool Generator::BlockerCanBeGenerated(const BlockerEntry& entry) const {
    const auto isOfSameSet = [&](const Host::AssetPtr<BlockerType>& listed) {
        // A goal for one blocker also counts for the others in its set, to match the board count
        // below, which goes by set as well. A listed type without a set matches nothing.
        const BlockerSet* set = listed ? m_board.GetBlockerSetForType(*listed) : nullptr;
        return set != nullptr && Support::Contains(*set, entry.Type());
    };
    const auto asksForIt = [&](const Data::ObjectiveTypeData* objective) {
        const auto* wanted = dynamic_cast<const Data::Goals::DestroyBlockerTypeData*>(objective);
        return wanted != nullptr && std::ranges::any_of(wanted->BlockerTypes(), isOfSameSet);
    };
    return IsWithinLimits(
        entry, [&] { return entry.Type() != nullptr ? m_board.GetBlockerCountOfSameSet(*entry.Type()) : 0; },
        [&] { return GetGoalCount(asksForIt); });
}

int Generator::GetGoalCount(const ObjectiveTest& test) const {
    int sum = 0;
    const auto add = [&](const Goals::IGoal& goal) {
        for (const auto& objective : goal.Type().Objectives()) {
            // Adds what is still missing: a goal with 7 of 10 done contributes 3.
            sum += test(objective.get()) ? goal.Total() - goal.Current() : 0;
        }
    };
    if (const Goals::IGoalGroup* goals = m_board.GetLevel().Goals()) {
        for (const auto& goal : goals->Goals()) {
            add(*goal);
        }
    }
    // Goals carried by blockers count like those of the level, but only for the top blocker of a
    // cell that is destroyed by a goal.
    for (const ISlot* slot : m_board.GetSlotsWithBlocker(nullptr, true)) {
        const IBlocker* top = slot->GetSlotInfoProvider().GetTopBlocker();
        if (top != nullptr && top->Type().DestroyByGoal() && top->CurrentGoal() != nullptr) {
            add(*top->CurrentGoal());
        }
    }
    // Goals that are already met also give -1, so a caller cannot tell them from goals that do not
    // exist.
    return sum >= 1 ? sum : -1;
}

} // namespace Vesk::Modifiers
