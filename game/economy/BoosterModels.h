#pragma once

#include "game/core/data/BaseConfig.h"
#include "game/core/data/HostObjectReference.h"
#include "game/economy/Countdown.h"

#include <optional>
#include <string>
#include <vector>

namespace Vesk::Data::Boosters {
class BoosterTypeData;
}

namespace M3Core {

using BoosterKind = Host::AssetPtr<Vesk::Data::Boosters::BoosterTypeData>;
using BoosterTypeDataReference = CachedHostObjectReference<Vesk::Data::Boosters::BoosterTypeData>;

/// How one booster is offered.
struct BoosterConfig {
    struct BuyOffer {
        int quantity = 0;
        int price = 0;

        void Describe(Host::Fields& fields);
    };

    BoosterTypeDataReference TypeReference;
    /// The index of the first level in which it is offered.
    int UnlockLevel = 0;
    std::string NameKey, DescriptionKey;
    bool CanBeSemidurable = false;
    std::vector<BuyOffer> BuyOffers;
    std::string SoundGroup;

    /// Null when the content has no such kind.
    [[nodiscard]] BoosterKind Type() const;
    /// The name of its kind.
    [[nodiscard]] std::string Id() const;

    void Describe(Host::Fields& fields);
};

using BoosterConfigs = std::vector<const BoosterConfig*>;

/// The boosters of one A/B variant.
struct BoostersContainer {
    std::string IdConfig;
    std::vector<BoosterConfig> InGameBoosters, PreGameBoosters, RewardBoosters;

    /// In the order of the three lists.
    [[nodiscard]] BoosterConfigs GetAllBoosters() const;
    [[nodiscard]] const BoosterConfig* GetBooster(std::string_view boosterName) const;
    [[nodiscard]] BoosterConfigs GetSemidurables() const;

    void Describe(Host::Fields& fields);
};

class BoostersListConfig : public GameData::Config::BaseConfig {
public:
    std::vector<BoostersContainer> BoostersLists;

    [[nodiscard]] const BoostersContainer* GetBoostersList(std::string_view name) const;

    void Describe(Host::Fields& fields) override;
};

namespace Boosters {

struct BoosterModel {
    std::string BoosterId;
    int Amount = 0;
    /// Until then, choosing it before a level does not use one up.
    std::int64_t TimestampSemidurable = 0;
    /// The seconds that the period had left when the game last looked.
    std::optional<std::int64_t> SemidurableLeft;
    /// Its end as the calendar had it then.
    std::optional<std::int64_t> SemidurableLastEnd;
    /// Its end on the machine's boot clock then, and the boot.
    std::optional<double> SemidurableBootEnd;
    std::optional<std::string> SemidurableBoot;
    bool UnlockedOnStore = false;

    /// The key of the name that tells it from the list's other boosters.
    static constexpr char kIdKey[] = "_boosterId";
    static constexpr char kAmountKey[] = "_amount";
    static constexpr CountdownKeys kCountdowns[] = {{"_timestampSemidurable", "_secondsLeftSemidurable",
                                                     "_lastEndSemidurable", "_bootEndSemidurable", "_bootSemidurable"}};

    [[nodiscard]] StoredCountdown Semidurable() {
        return {TimestampSemidurable, SemidurableLeft, SemidurableLastEnd, SemidurableBootEnd, SemidurableBoot};
    }

    void Describe(Host::Fields& fields);
    /// The game never takes an amount below 0.
    void OnLoaded();
};

/// The document's part that holds the player's boosters. Entries are made on first need and never removed.
struct BoosterListModel {
    static constexpr char kListKey[] = "_boosters";

    std::vector<BoosterModel> Boosters;

    [[nodiscard]] BoosterModel* Find(std::string_view id);
    [[nodiscard]] const BoosterModel* Find(std::string_view id) const;
    [[nodiscard]] BoosterModel& FindOrAdd(const std::string& id);

    /// Makes the entry where there is none; the amount stops at the ends of an int.
    void AddBooster(const std::string& id, int amount);
    /// Never takes the amount below 0, and makes no entry.
    void ConsumeBooster(std::string_view id, int amount);
    /// Takes all of that booster that the player owns: the amount of an existing entry becomes 0.
    void RemoveAllBooster(std::string_view id);
    /// Adds that many seconds to a running period, or starts one from now, through the countdown that counts this
    /// entry's period with the time that the player lives through.
    void AddSemidurableTime(const std::string& id, std::int64_t seconds, Countdown& countdown, std::int64_t longest,
                            const TimerClocks& clocks);
    /// Callers add the booster or its period first, which makes the entry: without one nothing is unlocked.
    void UnlockBoosterByStore(std::string_view id);
    [[nodiscard]] bool IsBoosterUnlocked(std::string_view id) const;
    /// Not the time that remains, whatever its name says: the stored end of the period, in seconds since the epoch, or
    /// 0 without entry. `BoostersManager::GetSemidurableRemainingTime` gives the seconds left.
    [[nodiscard]] std::int64_t GetSemidurableRemainingTime(std::string_view id) const;

    void Describe(Host::Fields& fields);
};

} // namespace Boosters
} // namespace M3Core
