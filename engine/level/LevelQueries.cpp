/*
 * Answers questions about a level from two sources: the level data, for its stages and modifiers,
 * and the live board, for slots, pieces and matches. RequireLevelData and RequireBoard guard these
 * sources, so a query made too early throws instead of following a null pointer. Queries for
 * pieces and blockers go through ActiveCoords and compare weights with TopWeight to find what lies
 * on top of a cell.
 */
#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"
#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/level/Level.h"
#include "support/Algorithms.h"

// What the game and its tutorial ask a level.

namespace Vesk {

namespace {

// Reads the front layer only. An empty list gives the lowest int, so that anything of a greater
// weight lies above it.
int TopWeight(const BlockerList& layers) {
    return layers.empty() ? std::numeric_limits<int>::min() : layers.front()->Type().Weight();
}

template <class Predicate>
std::vector<Vector2Int> ActiveCoords(const Board& board, Predicate isWanted) {
    std::vector<Vector2Int> coords;
    // Inactive slots are never offered to the predicate, and the result keeps the board's slot
    // order.
    for (const ISlot* slot : board.GetActiveSlots()) {
        if (isWanted(*slot)) {
            coords.push_back(slot->Coords());
        }
    }
    return coords;
}

} // namespace

const Data::LevelData& Level::RequireLevelData() const {
    if (!m_levelData) {
        throw Support::InvalidOperationException("The level has not been built.");
    }
    return *m_levelData;
}

Board& Level::RequireBoard() const {
    if (!m_board) {
        throw Support::InvalidOperationException("The level has no board.");
    }
    return *m_board;
}

int Level::ID() const {
    return RequireLevelData().Id();
}

Data::Difficulty Level::GetDifficulty() const {
    return RequireLevelData().GetDifficulty();
}

int Level::Seed() const {
    return RequireLevelData().SeedUsed();
}

const std::vector<Data::StageData>& Level::Stages() const {
    return RequireLevelData().Stages();
}

const Data::StageData& Level::ActiveStage() const {
    // The bounds check of at() also catches a negative index, which the cast turns into a huge
    // one.
    return Stages().at(static_cast<std::size_t>(m_currentStageIndex));
}

const Data::Modifiers::TaggedGoalAreaData* Level::FindGoalTaggedModifier(std::string_view tag) const {
    const Data::LevelData& data = RequireLevelData();
    for (const Vector2Int& coords : data.GetEnabledCoords()) {
        for (const auto& modifier : data.GetSlot(coords.x, coords.y)->Modifiers()) {
            // The cast gives null for modifiers of other kinds, which are passed over. If several
            // areas carry the tag, the first in the order of the enabled coordinates wins. The
            // pointer returned belongs to the level data.
            const auto* area = dynamic_cast<const Data::Modifiers::TaggedGoalAreaData*>(modifier.get());
            if (area != nullptr && area->Tag() == tag) {
                return area;
            }
        }
    }
    return nullptr;
}

std::optional<Matches::AvailableMatch> Level::GetAvailableMatch() const {
    auto matches = RequireBoard().AvailableMatchFinder().GetAvailableMatches();
    // This is the first match in the finder's list; no ranking is done here.
    return matches.empty() ? std::nullopt : std::optional(std::move(matches.front()));
}

ISlot* Level::GetSlotFromTile(Vector2Int coords) const {
    return RequireBoard().GetSlot(coords);
}

Host::Vector3 Level::GetSlotPosition(Vector2Int coords) const {
    return RequireBoard().GetSlotPosition(coords);
}

ViewRef Level::GetPieceViewForCoord(Vector2Int coords) const {
    const ISlot* slot = GetSlotFromTile(coords);
    // Null covers three cases: no slot, a slot without a piece, and a piece without a view.
    return slot != nullptr && slot->GetPiece() != nullptr ? slot->GetPiece()->View() : nullptr;
}

std::vector<Host::Vector3> Level::GetPositionsToDarkenSlots(const SlotList& slots) const {
    return LevelHelper::GetPositionsToDarkenSlots(slots, RequireBoard());
}

std::optional<Host::Vector3> Level::CanBeMatched(const ISlot& slotOrigin, const ISlot& slotToSwap) const {
    // The position is that of the slot to swap with, not of the origin.
    return slotOrigin.CanBeMatched(&slotToSwap) ? std::optional(GetSlotPosition(slotToSwap.Coords())) : std::nullopt;
}

std::vector<Vector2Int> Level::GetSlotsWithPiece(std::string_view pieceId) const {
    return ActiveCoords(RequireBoard(), [&](const ISlot& slot) {
        const Data::Entity* type = slot.PieceType();
        // The piece must outweigh both stacks. A piece of weight 5 over a blocker of weight 3
        // counts, while a blocker of weight 5 ties and hides it.
        return type != nullptr && type->Name() == pieceId &&
               type->Weight() > std::max(TopWeight(slot.Blockers()), TopWeight(slot.PieceBlockers()));
    });
}

std::vector<Vector2Int> Level::GetSlotsWithBlocker(std::string_view blockerId) const {
    return ActiveCoords(RequireBoard(), [&](const ISlot& slot) {
        const auto isOnTop = [&](const BlockerList& layers, const BlockerList& others) {
            // The strict comparison comes first and also guards front(): an empty list has the
            // lowest weight and can exceed nothing. When both stacks weigh the same, neither is on
            // top and the cell is left out.
            return TopWeight(layers) > TopWeight(others) && layers.front()->Type().Asset::Name() == blockerId;
        };
        return isOnTop(slot.Blockers(), slot.PieceBlockers()) || isOnTop(slot.PieceBlockers(), slot.Blockers());
    });
}

Modifiers::GoalAreaController& Level::GetGoalAreasController() const {
    return RequireBoard().GetGoalAreaController();
}

std::vector<Host::Vector3> LevelHelper::GetPositionsToDarkenSlots(const SlotList& slots, const Board& board) {
    std::vector<Host::Vector3> positions;
    for (const ISlot* slot : board.GetActiveSlots()) {
        // An empty list of slots darkens every active slot.
        if (!Support::Contains(slots, slot)) {
            positions.push_back(board.GetSlotPosition(slot->Coords()));
        }
    }
    return positions;
}

} // namespace Vesk
