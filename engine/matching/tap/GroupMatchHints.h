#pragma once

#include "engine/matching/ColorGroupDatabase.h"
#include "engine/matching/tap/GroupMatchFinder.h"

namespace Vesk::Matches {

/// Shows on the ordinary pieces of a group which special a tap would leave, by exchanging their views.
class GroupMatchHints final : public Support::Object {
public:
    GroupMatchHints(IColorGroupDatabase& colorGroupDatabase, GroupMatchFinder groupMatchFinder,
                    const Data::Piece::PieceTypeData* defaultPieceData);

    void SuscribeHintsEvents();
    void UnsuscribeHintsEvents();

private:
    void AddHints(ISlot* slot, const ColorGroup* group);
    void RemoveHints(ISlot* slot, const ColorGroup* group);
    void FindHintsAt(const ISlot& slot) const;

    IColorGroupDatabase& m_colorGroupDatabase;
    GroupMatchFinder m_groupMatchFinder;
    const Data::Piece::PieceTypeData* m_defaultPiece;
};

} // namespace Vesk::Matches
