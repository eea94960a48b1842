#pragma once

#include "game/economy/BoosterModels.h"

namespace M3Core {

/// One offer of more moves, perhaps with boosters.
struct ExtraMoveConfig {
    struct BoosterAmount {
        BoosterTypeDataReference Booster;
        int Amount = 0;

        void Describe(Host::Fields& fields);
    };

    /// Its place in the sequence, from "1".
    std::string Id;
    int Moves = 0;
    int Price = 0;
    bool VideoAd = false;
    std::vector<BoosterAmount> Boosters;

    void Describe(Host::Fields& fields);
};

class ExtraMoveListConfig : public GameData::Config::BaseConfig {
public:
    std::vector<ExtraMoveConfig> ExtraMoveConfigs;

    void Describe(Host::Fields& fields) override;
};

/// Gives the next offer each time that a level runs out of moves. The last one repeats.
class ExtraMoveManager {
public:
    explicit ExtraMoveManager(const ExtraMoveListConfig& config) : m_offers(config.ExtraMoveConfigs) {}

    /// Null when no offer has the next id.
    [[nodiscard]] const ExtraMoveConfig* GetNextExtraMove();
    [[nodiscard]] const ExtraMoveConfig* GetExtraMoveItemById(std::string_view id) const;
    void ResetCounter() { m_extraMovesCount = 1; }

private:
    std::vector<ExtraMoveConfig> m_offers;
    std::size_t m_extraMovesCount = 1;
};

} // namespace M3Core
