#pragma once

#include "engine/board/Forward.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"

// What several blocker behaviours ask of a blocker.
namespace Vesk::Data::Blocker {

/// Hooks that come once for each covered cell use this to act only once.
[[nodiscard]] bool IsFirstCell(const ISlot& slot, const IBlocker& blocker);

/// The cell's blocker of that kind or of another layer of its chain. Null for a missing cell.
[[nodiscard]] IBlocker* FindOfFamily(const Board& board, const ISlot* slot, const BlockerTypeData& type);

/// The kind's first behaviour of that class, or null.
template <class Behaviour>
[[nodiscard]] const Behaviour* FindBehaviour(const BlockerTypeData& type) {
    for (const auto& behaviour : type.Behaviours()) {
        if (const auto* found = dynamic_cast<const Behaviour*>(behaviour.get())) {
            return found;
        }
    }
    return nullptr;
}

/// Null when there is no view or no such child.
[[nodiscard]] ViewRef ChildOf(ViewRef view, int index);

/// Writes into the node's text. False when there is no node, or it draws no text.
bool ShowNumber(ViewRef node, int number);

} // namespace Vesk::Data::Blocker
