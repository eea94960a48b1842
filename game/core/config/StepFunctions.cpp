/*
 * Prices a wait in gems along a curve of points read from the configuration. The loaded points are
 * checked for negative numbers, then copied in their stored order into the manager, which searches
 * them from the front. Both lookups therefore count on the points standing in increasing length.
 */
#include "game/core/config/StepFunctions.h"

#include "host/assets/Fields.h"
#include "support/Format.h"
#include "support/Numbers.h"

namespace M3Core::StepFunctions {

void StepFunctionsConfig::UnitGemsValue::Describe(Host::Fields& fields) {
    fields("Unit", Unit);
    fields("Gems", Gems);
}

void StepFunctionsConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_unitGemsValues", UnitGemValues);
}

void StepFunctionsConfig::OnLoaded() {
    if (std::ranges::any_of(UnitGemValues, [](UnitGemsValue point) { return point.Unit < 0 || point.Gems < 0; })) {
        throw Host::ContentError("_unitGemsValues", "expected no negative numbers");
    }
}

const StepFunctionInterval StepFunctionInterval::Zero{0, 0};

StepFunctionInterval::StepFunctionInterval(std::int64_t x, std::int64_t y)
    : XAxisValue(static_cast<double>(x)), YAxisValue(static_cast<double>(y)) {
    if (x < 0 || y < 0) {
        throw Support::ArgumentException(x < 0 ? "xAxis value cannot be negative" : "yAxis Value cannot be negative");
    }
}

std::string StepFunctionInterval::ToString() const {
    return Support::Format("{0} -> {1}", XAxisValue, YAxisValue);
}

StepFunctionsManager::StepFunctionsManager(const StepFunctionsConfig& config) {
    for (const auto& point : config.UnitGemValues) {
        m_intervals.emplace_back(point.Unit, point.Gems);
    }
}

int StepFunctionsManager::TimeToGems(std::int64_t seconds) const {
    // A finished wait, or a curve without points, costs nothing.
    if (seconds <= 0 || m_intervals.empty()) {
        return 0;
    }
    const auto time = static_cast<double>(seconds);
    const auto next = std::ranges::find_if(m_intervals, [time](const auto& point) { return point.XAxisValue > time; });
    // From the last point on the price stays flat at that point's gems.
    if (next == m_intervals.end()) {
        return Support::Truncate(m_intervals.back().YAxisValue);
    }
    const StepFunctionInterval& last = next == m_intervals.begin() ? StepFunctionInterval::Zero : *(next - 1);
    // The search is strict, so the next point lies beyond the time and the previous one at or
    // before it: the divisor is above zero even where two points share a length. With 100 -> 10
    // and 200 -> 30, 150 seconds give a share of 0.5 and cost 20.
    const double share = (time - last.XAxisValue) / (next->XAxisValue - last.XAxisValue);
    return Support::Truncate(std::max(1.0, last.YAxisValue + std::round(share * (next->YAxisValue - last.YAxisValue))));
}

int StepFunctionsManager::MaximumFreeTimeToGems() const {
    const auto paid = std::ranges::find_if(m_intervals, [](const auto& point) { return point.YAxisValue != 0; });
    // Without a paid point the search ends past the last one, so the last length is returned; an
    // empty curve gives 0.
    return paid == m_intervals.begin() ? 0 : Support::Truncate((paid - 1)->XAxisValue);
}

double StepFunctionsManager::InterpolateBetweenIntervals(double value, StepFunctionInterval first,
                                                         StepFunctionInterval second) {
    if (value < first.XAxisValue || value > second.XAxisValue) {
        return 0;
    }
    return first.YAxisValue + (value - first.XAxisValue) / (second.XAxisValue - first.XAxisValue) * second.YAxisValue;
}

} // namespace M3Core::StepFunctions
