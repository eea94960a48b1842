/*
 * Hands out offers of extra moves in sequence, by turning a counter into the id of the offer to
 * look up. The configuration is copied into the manager, and the counter stays at the last place
 * until `ResetCounter` takes it back to 1.
 */
#include "game/economy/ExtraMoveManager.h"

#include "host/assets/Fields.h"

namespace M3Core {

void ExtraMoveConfig::BoosterAmount::Describe(Host::Fields& fields) {
    fields("Booster", Booster);
    fields("Amount", Amount);
}

void ExtraMoveConfig::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_moves", Moves);
    fields("_price", Price);
    fields("_videoAd", VideoAd);
    fields("_boosters", Boosters);
}

void ExtraMoveListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_extraMoveConfigs", ExtraMoveConfigs);
}

const ExtraMoveConfig* ExtraMoveManager::GetNextExtraMove() {
    // Matches the id's text, not the position in the list. With three offers the calls ask for
    // "1", "2", "3" and then "3" again, since the counter stops at the list's size.
    const ExtraMoveConfig* offer = GetExtraMoveItemById(std::to_string(m_extraMovesCount));
    if (m_extraMovesCount < m_offers.size()) {
        ++m_extraMovesCount;
    }
    return offer;
}

const ExtraMoveConfig* ExtraMoveManager::GetExtraMoveItemById(std::string_view id) const {
    const auto offer = std::ranges::find(m_offers, id, &ExtraMoveConfig::Id);
    // Points into `m_offers`, so it must not outlive the manager.
    return offer != m_offers.end() ? &*offer : nullptr;
}

} // namespace M3Core
