#include "engine/matching/SpecialCombinationsFactory.h"

#include "engine/data/MatchData.h"
#include "host/PerRuntime.h"
#include "host/assets/Resources.h"

namespace Vesk::Matches {
namespace {

Host::AssetPtr<Data::CombinationsData>& Table() {
    return Host::PerRuntime<Host::AssetPtr<Data::CombinationsData>>();
}

} // namespace

void SpecialCombinationsFactory::Initialize() {
    if (!Table()) {
        Table() = Host::GetResources().Load<Data::CombinationsData>("Combinations/Combinations");
    }
}

const Data::Piece::PieceTypeData* SpecialCombinationsFactory::GetCombination(const Data::Piece::PieceTypeData* pieceType1, const Data::Piece::PieceTypeData* pieceType2) {
    if (const auto& table = Table()) {
        for (const Data::CombinationData& combination : table->Combinations()) {
            if (combination.IsPair(pieceType1, pieceType2)) {
                return combination.ResultType();
            }
        }
    }
    return nullptr;
}

} // namespace Vesk::Matches
