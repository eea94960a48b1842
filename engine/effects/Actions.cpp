/*
 * Carries out what effects do to the board: activating, recolouring and replacing cells, or
 * running a selector and another action for each cell. Four of the six Run coroutines hand their
 * cells to WalkGroups, which waits the delay and paces the groups with a Metronome. The delayed
 * activation and the special action keep their own timing and ignore the group numbers. The state
 * of a cell is read when its turn comes, since it may have changed during the waits.
 */
#include "engine/effects/Actions.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/SettingsData.h"
#include "engine/data/modifiers/ModifierData.h"
#include "engine/events/MatchEvents.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <ranges>

namespace Vesk::Data::Piece {

using Support::Coroutine;

namespace {

/// Waits in whole logic steps for beats at a fixed interval. What one wait overshoots, the next is shorter by.
class Metronome {
public:
    explicit Metronome(float interval) : m_interval(interval) {}

    Coroutine NextBeat() {
        // Beats are measured from the first wait, not from the previous beat. With an interval of
        // 0.625 and steps of 0.25, the first beat takes three steps to 0.75 and the second only
        // two, to 1.25. An interval of zero takes no step at all.
        const float target = m_interval * static_cast<float>(++m_beats);
        while (m_elapsed < target) {
            m_elapsed += SettingsData::StepTime();
            co_yield {};
        }
    }

private:
    float m_interval;
    float m_elapsed = 0.0f;
    int m_beats = 0;
};

/// Takes no step without a delay, unlike the wait itself.
Coroutine WaitIfDelayed(float delay) {
    return delay > 0.0f ? Utils::WaitForLogicTime(delay) : Coroutine();
}

/// Waits the action's delay, then works through the cells with its interval between two groups.
/// `work` answers whether it accepts the cell. No wait follows one that it turns down, even at the end of a group.
Coroutine WalkGroups(const ActionData& action, SlotList selected, std::vector<int> groups,
                     std::function<bool(ISlot&)> work) {
    co_yield WaitIfDelayed(action.Delay());
    Metronome metronome(action.Interval());
    for (std::size_t index = 0; index < selected.size(); ++index) {
        // The bound on groups also covers a list that is shorter than the cells, whose remaining
        // cells follow without a wait. For groups 0, 0, 1 the one beat falls after the second
        // cell, provided that work accepted it.
        if (work(*selected[index]) && index + 1 < groups.size() && groups[index] != groups[index + 1]) {
            co_yield metronome.NextBeat();
        }
    }
}

bool IsReplaceable(const ISlot& slot) {
    const IPiece* piece = slot.GetPiece();
    return piece == nullptr || (!piece->WillBeDestroyed() && !piece->IsMoving());
}

int ColorOf(const IPiece* piece) {
    return piece != nullptr ? piece->Color() : kNoColor;
}

int ColorOrRandom(int color, Board& board) {
    // The generator is drawn from only when no colour is given, so a fixed colour leaves the
    // random sequence untouched.
    return color != kNoColor
               ? color
               : board.GetRandomGenerator().Next(0, Support::Count(board.GetSettingsData().PieceColors()));
}

/// Activates the piece, however new it is, and damages no layer.
void SetOff(ISlot& slot, const SlotList& selected) {
    if (IPiece* piece = slot.GetPiece()) {
        piece->UnprotectPiece();
    }
    slot.ActivateByEffect(0, &selected, nullptr);
}

/// Activates the match that goes through the cell, if there is one, and notes its cells.
void ResolveMatch(ISlot& slot, IPiece* source, Board& board, SlotList& slotsWithMatch) {
    const std::vector<Vector2Int> match = board.MatchResolver().FindMatchFromSlot(board, slot);
    // Nothing is noted here, which tells the caller to hit the cell itself.
    if (match.empty()) {
        return;
    }
    // The whole match is noted, so the caller neither resolves it twice nor hits its remaining
    // cells singly.
    for (const Vector2Int& coords : match) {
        slotsWithMatch.push_back(board.GetSlot(coords));
    }
    board.MatchResolver().ActivateMatchesOnSlot(slot);
    board.Events().Slot.OnActivatedByEffect(slot, source);
}

} // namespace

Coroutine ActivateAction::Run(std::shared_ptr<IPiece> piece, Board&, SlotList selected, std::vector<int> groups) const {
    // The lambda refers to this coroutine's own parameters, which live on while it waits for
    // WalkGroups.
    co_yield WalkGroups(*this, selected, groups, [&](ISlot& slot) {
        Hit(slot, selected, piece.get());
        return true;
    });
}

void ActivateAction::Hit(ISlot& slot, const SlotList& selected, IPiece* source) const {
    slot.TryToSpreadModifier(m_spreadType.get());
    slot.ActivateByEffect(m_damage, &selected, source);
}

void ActivateAction::Describe(Host::Fields& fields) {
    ActionData::Describe(fields);
    fields("m_damage", m_damage);
    fields("m_spreadType", m_spreadType);
}

Coroutine DelayedActivateAction::Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                                     std::vector<int>) const {
    if (Delay() > 0.0f || Interval() > 0.0f) {
        // One wait stands for all cells: a delay of 0.5 with an interval of 0.25 and four cells
        // gives 1.5 seconds.
        co_yield Utils::WaitForLogicTime(Delay() + Interval() * static_cast<float>(selected.size()));
    }
    SlotList slotsWithMatch;
    for (auto slot = selected.rbegin(); slot != selected.rend(); ++slot) {
        if (!Support::Contains(slotsWithMatch, *slot)) {
            ResolveMatch(**slot, piece.get(), board, slotsWithMatch);
        }
        // Asked again because ResolveMatch may just have added this cell; a cell noted in a match
        // is not hit as well.
        if (!Support::Contains(slotsWithMatch, *slot)) {
            Hit(**slot, selected, piece.get());
        }
    }
}

Coroutine RecolorAction::Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                             std::vector<int> groups) const {
    co_yield WalkGroups(*this, selected, groups, [&](ISlot& slot) { return Recolor(slot, piece.get(), board); });
    // Landing again makes the board look for matches among the new colours. A falling piece lands anyway.
    for (ISlot* slot : selected) {
        // Looked up again after the waits, since a piece may have gone in the meantime.
        if (slot->GetPiece() != nullptr && !slot->GetPiece()->IsFalling()) {
            slot->SetUnstable();
        }
    }
}

bool RecolorAction::Recolor(ISlot& slot, const IPiece* source, Board& board) const {
    if (slot.PieceType() == nullptr || !slot.PieceType()->Colored() || slot.GetPiece()->IsMoving()) {
        return false;
    }
    // A piece about to be destroyed keeps its colour but is still accepted, so the rhythm holds.
    if (!slot.GetPiece()->WillBeDestroyed()) {
        // Without m_replacePieceColor the cells take the colour of the firing piece, or kNoColor
        // when there is none.
        const int color = m_replacePieceColor ? ColorOrRandom(m_color, board) : ColorOf(source);
        slot.TryToSpreadModifier(nullptr);
        board.ChangePieceColor(slot, color);
    }
    return true;
}

void RecolorAction::Describe(Host::Fields& fields) {
    ActionData::Describe(fields);
    fields("m_replacePieceColor", m_replacePieceColor);
    fields("m_color", m_color);
}

Coroutine ReplacePieceAction::Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                                  std::vector<int> groups) const {
    co_yield WalkGroups(*this, selected, groups, [&](ISlot& slot) {
        const bool accepted = IsReplaceable(slot);
        // The first selected cell is left as it is but can still be accepted, so the beat after
        // its group is kept.
        if (accepted && &slot != selected.front()) {
            Replace(slot, selected, piece.get(), board);
        }
        return accepted;
    });
    if (m_selfActivate) {
        co_yield ActivateInTurn(selected);
    }
}

void ReplacePieceAction::Replace(ISlot& slot, const SlotList& selected, const IPiece* source, Board& board) const {
    const int drawn = Utils::Extensions::Next(m_targetPieces, board.GetRandomGenerator());
    // A negative draw means that no entry was chosen; the cell then counts as one that cannot be
    // replaced.
    const PieceTypeDataWeighted* entry = drawn >= 0 ? &m_targetPieces[drawn] : nullptr;
    const int color = entry != nullptr && m_replacePieceColor ? ColorOrRandom(entry->Color(), board) : ColorOf(source);
    if (entry != nullptr && entry->Type() != nullptr && !slot.HasBlockerOverPiece()) {
        board.ReplacePieceWithType(slot, *entry->Type(), color, !m_selfActivate);
        slot.TryToSpreadModifier(nullptr);
    } else if (!m_selfActivate) {
        // With m_selfActivate the cell is skipped here, because ActivateInTurn sets off every
        // selected cell later.
        SetOff(slot, selected);
    }
}

Coroutine ReplacePieceAction::ActivateInTurn(SlotList selected) const {
    co_yield WaitIfDelayed(m_selfActivateDelay);
    Metronome metronome(m_selfActivateInterval);
    for (ISlot* slot : selected) {
        SetOff(*slot, selected);
        // A beat follows the last cell too, so three cells take three beats.
        co_yield metronome.NextBeat();
    }
}

void ReplacePieceAction::Describe(Host::Fields& fields) {
    ActionData::Describe(fields);
    fields("m_targetPieces", m_targetPieces);
    fields("m_selfActivate", m_selfActivate);
    fields("m_selfActivateDelay", m_selfActivateDelay);
    fields("m_selfActivateInterval", m_selfActivateInterval);
    fields("m_replacePieceColor", m_replacePieceColor);
}

Coroutine ReplaceBlockerAction::Run(std::shared_ptr<IPiece>, Board& board, SlotList selected,
                                    std::vector<int> groups) const {
    // DrawKind falls back on the first entry, so an empty list has to end here.
    if (m_targetBlockers.empty()) {
        Host::LogError("A ReplaceBlockerAction lists no blockers.");
        co_return;
    }
    co_yield WalkGroups(*this, selected, groups, [&](ISlot& slot) {
        if (!IsReplaceable(slot)) {
            return false;
        }
        if (const Blocker::BlockerTypeData* kind = DrawKind(board.GetRandomGenerator())) {
            board.ReplacePieceWithBlocker(slot, *kind);
        }
        return true;
    });
}

const Blocker::BlockerTypeData* ReplaceBlockerAction::DrawKind(RandomGenerator& random) const {
    auto lightestFirst = m_targetBlockers.List();
    // Works on a sorted copy, so the drawn index fits only that copy: weights 5, 1, 3 become 1, 3,
    // 5, and index 0 is the entry of weight 1. Equal weights keep their listed order. Without a
    // draw, the first entry as listed is taken.
    std::ranges::stable_sort(lightestFirst, {}, &Blocker::BlockerTypeDataWeighted::Weight);
    const int drawn = Utils::Extensions::Next(lightestFirst, random);
    return drawn >= 0 ? lightestFirst[drawn].Type() : m_targetBlockers[0].Type();
}

void ReplaceBlockerAction::Describe(Host::Fields& fields) {
    ActionData::Describe(fields);
    fields("m_targetBlockers", m_targetBlockers);
}

Coroutine SpecialAction::Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected, std::vector<int>) const {
    co_yield WaitIfDelayed(Delay());
    Selection nested;
    for (ISlot* slot : selected) {
        slot->TryToSpreadModifier(nullptr);
        // The area of effect is kept, and grows from cell to cell.
        nested.selected.clear();
        nested.ordered.clear();
        if (m_selector) {
            m_selector->Run(piece.get(), slot->Coords(), board, nested, 0, 0);
        }
        // The animations are handed to the board and not waited for, whereas the next cell waits
        // until the action has ended. Without a selector both get no cells.
        board.RunVisualRoutine(m_animations.Run(slot->View(), piece ? piece->Color() : 0, board, nested.selected,
                                                nested.areaOfEffect, nested.ordered, m_action.get()));
        if (m_action) {
            co_yield m_action->Run(piece, board, nested.selected, nested.ordered);
        }
        if (m_selector) {
            m_selector->ResetSelected(nested.selected);
        }
    }
    // Takes one more step at the end, even when no cell was selected.
    co_yield {};
}

void SpecialAction::Describe(Host::Fields& fields) {
    ActionData::Describe(fields);
    fields("m_selector", m_selector);
    fields("m_action", m_action);
    fields("m_animations", m_animations);
}

} // namespace Vesk::Data::Piece
