/*
 * Looks up which two specials combine, and into what, in a table loaded from the resources.
 * Initialize has to run first: until the table is there, the lookups find no entry and answer
 * false or null.
 */
#include "engine/matching/SpecialCombinationsFactory.h"

#include "engine/data/MatchData.h"
#include "host/PerRuntime.h"
#include "host/assets/Resources.h"

#include <algorithm>
#include <span>

namespace Vesk::Matches {

using Data::Piece::PieceTypeData;

namespace {

struct Table {
    Host::AssetPtr<Data::CombinationsData> asset;
};

// The span refers to the asset's own entries and does not keep them alive.
std::span<const Data::CombinationData> Combinations() {
    const auto& asset = Host::PerRuntime<Table>().asset;
    return asset ? std::span(asset->Combinations()) : std::span<const Data::CombinationData>();
}

} // namespace

// A repeated call keeps a table that is already loaded, but tries again if the slot is still
// empty.
void SpecialCombinationsFactory::Initialize() {
    if (auto& asset = Host::PerRuntime<Table>().asset; !asset) {
        asset = Host::GetResources().Load<Data::CombinationsData>("Combinations/Combinations");
    }
}

// Being on either side of one entry is enough.
bool SpecialCombinationsFactory::IsCombinable(const PieceTypeData* pieceType) {
    return pieceType != nullptr && std::ranges::any_of(Combinations(), [&](const auto& entry) {
               return entry.FirstType() == pieceType || entry.SecondType() == pieceType;
           });
}

// The first entry that accepts the pair decides.
const PieceTypeData* SpecialCombinationsFactory::GetCombination(const PieceTypeData* pieceType1,
                                                                const PieceTypeData* pieceType2) {
    const auto table = Combinations();
    const auto found =
        std::ranges::find_if(table, [&](const auto& entry) { return entry.IsPair(pieceType1, pieceType2); });
    return found != table.end() ? found->ResultType() : nullptr;
}

} // namespace Vesk::Matches
