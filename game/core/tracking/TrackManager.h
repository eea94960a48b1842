#pragma once

#include "framework/core/attributes/Attr.h"
#include "game/core/Forward.h"
#include "game/core/tracking/TrackStrings.h"
#include "support/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::ServerEvents {
class IEventTracker;
struct FunnelOperation;
} // namespace Orvane::ServerEvents

namespace Vesk::Data {
class LevelData;
}

namespace Vesk::Goals {
class LevelGoals;
}

namespace M3Core {

/// The game's one way into analytics. It also adds the player's level to every event, whoever tracks it.
class TrackManager : public Support::Object {
public:
    static constexpr char InitialFunnel[] = "initial";
    static constexpr char LevelsFunnel[] = "levels";

    struct LevelObjectiveData {
        std::string Name;
        /// Required at the start of a level, left at its end.
        int GoalNum = 0;
    };
    using LevelStageData = std::vector<LevelObjectiveData>;

    struct LevelEndData {
        std::string Uuid;
        /// Counted from 1.
        int Id = 0;
        std::string Result;
        int MovesLeft = 0, ReshuffleCount = 0, MovesPurchase = 0;
        LevelStageData Objectives;
        int Airplanes = 0, Rockets = 0, Bombs = 0, Discoballs = 0;
    };

    /// Without a tracker nothing is tracked.
    TrackManager(std::shared_ptr<Orvane::ServerEvents::IEventTracker> tracker,
                 std::shared_ptr<const GameData::GameDataLoader> loader);

    /// Refuses a step that lies before the last one. Steps of the initial funnel always pass and are not remembered.
    bool TrackFunnel(const Orvane::ServerEvents::FunnelOperation& operation);
    bool TrackFunnel(std::string step, std::string type);

    /// `amount` is negative for what is spent.
    void TrackResource(const std::string& resourceName, int amount, int currentAmount, const ChangeReason& reason,
                       const std::string& boosterId = {});
    [[nodiscard]] static std::string TrackResourceNameByResourcePoolName(std::string_view resourceName);

    void LevelStart(const std::string& uuid, int levelIndex, int moves, const std::string& origin, int attemptCount,
                    int streakCount, const LevelStageData& objectives);
    void LevelEnd(const LevelEndData& data);
    void LevelUp(int level);
    void ClickButton(const std::string& name);
    void NarrativeComplete(const std::string& name, int tapCount, std::int64_t duration, bool skipped);

private:
    void DefaultTracks(Orvane::Attributes::AttrDic data);
    void Track(const std::string& name, const Orvane::Attributes::AttrDic& data);

    std::shared_ptr<Orvane::ServerEvents::IEventTracker> m_tracker;
    std::shared_ptr<const GameData::GameDataLoader> m_loader;
    std::string m_lastFunnelStep;
};

namespace TrackManagerHelper {

/// The goals of the first stage with what they require.
[[nodiscard]] TrackManager::LevelStageData FillNamesAndValues(const Vesk::Data::LevelData& level);
[[nodiscard]] TrackManager::LevelStageData FillGoalNamesAndLeft(const Vesk::Goals::LevelGoals& goals);

} // namespace TrackManagerHelper
} // namespace M3Core
