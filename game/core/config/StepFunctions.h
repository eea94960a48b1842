#pragma once

#include "game/core/data/BaseConfig.h"

#include <string>
#include <vector>

namespace M3Core::StepFunctions {

/// What waits of some lengths cost, in increasing length.
class StepFunctionsConfig : public GameData::Config::BaseConfig {
public:
    struct UnitGemsValue {
        /// Seconds.
        int Unit = 0;
        int Gems = 0;

        void Describe(Host::Fields& fields);
    };

    std::vector<UnitGemsValue> UnitGemValues;

    void Describe(Host::Fields& fields) override;
    /// Refuses negative points while the section can still be skipped.
    void OnLoaded() override;
};

/// One point of the price curve.
struct StepFunctionInterval {
    static const StepFunctionInterval Zero;

    /// Throws for a negative value.
    StepFunctionInterval(std::int64_t x, std::int64_t y);

    [[nodiscard]] std::string ToString() const;

    double XAxisValue, YAxisValue;
};

/// Turns a duration into a price in gems.
class StepFunctionsManager {
public:
    explicit StepFunctionsManager(const StepFunctionsConfig& config);

    [[nodiscard]] const std::vector<StepFunctionInterval>& Intervals() const { return m_intervals; }
    /// Interpolates between the points. Any wait before the last point costs at least 1.
    [[nodiscard]] int TimeToGems(std::int64_t seconds) const;
    /// The last of the leading points that cost nothing.
    [[nodiscard]] int MaximumFreeTimeToGems() const;
    /// 0 outside the two points.
    [[nodiscard]] static double InterpolateBetweenIntervals(double value, StepFunctionInterval first,
                                                            StepFunctionInterval second);

private:
    std::vector<StepFunctionInterval> m_intervals;
};

} // namespace M3Core::StepFunctions
