/*
 * Answers small questions about a blocker's cells, family and view nodes, letting missing nodes
 * pass through as null so that lookups can be nested.
 */
#include "engine/effects/blockers/BlockerHelpers.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/view/ITransform.h"
#include "host/render/Text.h"

namespace Vesk::Data::Blocker {

bool IsFirstCell(const ISlot& slot, const IBlocker& blocker) {
    return !blocker.Slots().empty() && blocker.Slots().front() == &slot;
}

IBlocker* FindOfFamily(const Board& board, const ISlot* slot, const BlockerTypeData& type) {
    const BlockerSet* family = board.GetBlockerSetForType(type);
    // A kind that has no family set is matched by itself alone, so callers need no separate case
    // for it.
    return family != nullptr ? Board::GetBlockerInSlot(slot, *family) : Board::GetBlockerInSlot(slot, &type);
}

ViewRef ChildOf(ViewRef view, int index) {
    return view ? view->GetChild(index) : nullptr;
}

bool ShowNumber(ViewRef node, int number) {
    auto* label = node ? node->GetComponent<Host::TextRenderer>() : nullptr;
    if (label != nullptr) {
        label->text = std::to_string(number);
    }
    return label != nullptr;
}

} // namespace Vesk::Data::Blocker
