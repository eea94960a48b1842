/*
 * Builds the objective that matches a piece of objective data. GenerateObjective chooses by the
 * type that the data reports, and hands the two kinds that count destroyed pieces to
 * GenerateSubObjective, which chooses by the class of the data and can also attach a parent. Both
 * return null when nothing matches, and the constructor of Goal skips such entries.
 */
#include "engine/data/ObjectiveTypeData.h"
#include "engine/goals/AreaBoundObjective.h"
#include "engine/goals/DestroyObjectives.h"
#include "engine/goals/ModifierObjectives.h"
#include "engine/goals/RevealObjectives.h"

namespace Vesk::Goals::ObjectiveFactory {

using namespace Data::Goals;
using Data::ObjectiveType;

std::shared_ptr<IObjective> GenerateObjective(Board& board, const Data::ObjectiveTypeData& objectiveData, int counter,
                                              const CanUpdate& canUpdate) {
    switch (objectiveData.GetObjectiveType()) {
    case ObjectiveType::DestroyPiece:
    // Objectives directly under a goal have no parent to inform, hence the null.
    case ObjectiveType::DestroyColor: return GenerateSubObjective(board, objectiveData, counter, canUpdate, nullptr);
    case ObjectiveType::DestroyBlocker:
        // The reported type and the class of the data have to agree: a cast to a reference throws
        // std::bad_cast when they do not. The same holds for the other casts in this switch.
        return std::make_shared<DestroyBlockerObjective>(
            board, dynamic_cast<const DestroyBlockerTypeData&>(objectiveData), canUpdate);
    case ObjectiveType::Collect: {
        const auto& data = dynamic_cast<const CollectTypeData&>(objectiveData);
        // The counter serves as the limit here, while the spread and reveal objectives below take
        // their totals from the board.
        return std::make_shared<CollectObjective>(
            board, Data::Modifiers::PieceToCollectData(data.PieceType(), data.Color()), counter, canUpdate);
    }
    case ObjectiveType::Spread: return std::make_shared<SpreadObjective>(board, canUpdate);
    case ObjectiveType::Score: return std::make_shared<ScoreObjective>(board, canUpdate);
    case ObjectiveType::Reveal: return std::make_shared<RevealObjective>(board, canUpdate);
    case ObjectiveType::DynamicReveal: return std::make_shared<DynamicRevealObjective>(board, canUpdate);
    case ObjectiveType::AreaBound:
        return std::make_shared<AreaBoundObjective>(board, dynamic_cast<const AreaBoundTypeData&>(objectiveData),
                                                    canUpdate);
    }
    return nullptr;
}

std::shared_ptr<IObjective> GenerateSubObjective(Board& board, const Data::ObjectiveTypeData& objectiveData,
                                                 int counter, const CanUpdate& canUpdate, IParentObjective* parent) {
    // Casting a pointer gives null on a mismatch instead of throwing, so data of other classes
    // falls through to the end.
    if (const auto* data = dynamic_cast<const DestroyPieceTypeData*>(&objectiveData)) {
        return std::make_shared<DestroyPieceObjective>(board, data->PieceType(), data->Color(), counter, canUpdate,
                                                       parent);
    }
    if (const auto* data = dynamic_cast<const DestroyColorTypeData*>(&objectiveData)) {
        return std::make_shared<DestroyColorObjective>(board, data->Color(), counter, canUpdate, parent);
    }
    return nullptr;
}

} // namespace Vesk::Goals::ObjectiveFactory
