/*
 * Passes one selection from the selector to the animations and then to the action, so the latter
 * two work on the same cells and groups. The animations go to the visual runner and are not
 * awaited, while the action is. A composed effect starts its children and yields until its queue
 * is empty.
 */
#include "engine/effects/Effect.h"

#include "engine/board/Board.h"
#include "engine/effects/Presentation.h"
#include "host/assets/Fields.h"

#include <deque>

namespace Vesk::Data::Piece {

using Support::Coroutine;

Coroutine Effect::Run(std::shared_ptr<IPiece> piece, ViewRef view, std::vector<Vector2Int> coords, Board& board) const {
    Selection selection;
    if (m_selector) {
        m_selector->Run(piece.get(), coords, board, selection);
    }
    board.RunVisualRoutine(m_animations.Run(view, ColorIndexOf(piece.get()).value_or(0), board, selection.selected,
                                            selection.areaOfEffect, selection.ordered, Action()));
    if (m_action) {
        co_yield m_action->Run(piece, board, selection.selected, selection.ordered);
    }
    // The marks have to outlast the action, which may take many steps; without an action they are
    // cleared at once.
    if (m_selector) {
        m_selector->ResetSelected(selection.selected);
    }
}

void Effect::Describe(Host::Fields& fields) {
    fields("m_selector", m_selector);
    fields("m_action", m_action);
    fields("m_animations", m_animations);
}

Coroutine ComposedEffect::Run(std::shared_ptr<IPiece> piece, ViewRef view, std::vector<Vector2Int> coords,
                              Board& board) const {
    auto& routines = board.StateOf<std::deque<std::shared_ptr<Utils::IRoutine>>>(*this);
    for (const auto& effect : m_effects) {
        if (effect) {
            routines.push_back(board.RunVisualRoutine(effect->Run(piece, view, coords, board)));
        }
    }
    // Looks only at the front, so a routine further back that has ended stays queued until those
    // before it are done.
    while (!routines.empty()) {
        if (routines.front()->IsDone()) {
            routines.pop_front();
        } else {
            co_yield {};
        }
    }
}

void ComposedEffect::Describe(Host::Fields& fields) {
    fields("m_effects", m_effects);
}

} // namespace Vesk::Data::Piece
