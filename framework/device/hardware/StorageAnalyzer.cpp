/*
 * Converts storage amounts between units and checks the free space at an interval against a
 * warning limit. Start registers the analyzer with the scheduler, whose updates lead to
 * AnalyzeNow, and that raises the low-storage event with both byte counts.
 */
#include "framework/device/hardware/StorageAnalyzer.h"

#include "host/assets/Fields.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Orvane::Hardware {

std::uint64_t StorageAmount::ToAmount(StorageUnit target) const {
    // Each unit step is 10 bits: GigaBytes to Bytes shifts left by 30, while 1,572,864 Bytes to
    // MegaBytes shifts right by 20 and gives 1.
    const int bits = (static_cast<int>(Unit) - static_cast<int>(target)) * 10;
    return bits > 0 ? Amount << bits : Amount >> -bits;
}

std::string StorageAmount::ToString() const {
    return fmt::format("[{} {}]", Amount, Support::Split(EnumNames(Unit), ' ').at(static_cast<std::size_t>(Unit)));
}

void StorageAmount::Describe(Host::Fields& fields) {
    fields("amount", Amount);
    fields("unit", Unit);
}

void StorageAnalyzerConfig::Describe(Host::Fields& fields) {
    fields("analysisInterval", AnalysisInterval);
    fields("freeStorageWarning", FreeStorageWarning);
    fields("stopOnFirstWarning", StopOnFirstWarning);
}

void StorageAnalyzer::SetConfig(const StorageAnalyzerConfig& config) {
    m_config = config;
    if (m_running) {
        // Registers again, so that the scheduler takes the new interval.
        Start();
    }
}

void StorageAnalyzer::Start() {
    Stop();
    m_scheduler->Add(this, m_config.AnalysisInterval);
    m_running = true;
}

void StorageAnalyzer::Stop() {
    if (std::exchange(m_running, false)) {
        m_scheduler->Remove(this);
    }
}

void StorageAnalyzer::AnalyzeNow() {
    // The scheduler may call once more in the pass that disposed it.
    if (!m_storageInfo) {
        return;
    }
    const std::uint64_t free = m_storageInfo->FreeStorage();
    const std::uint64_t required = m_config.FreeStorageWarning.Bytes();
    if (free >= required || !m_lowStorage.HasHandlers()) {
        return;
    }
    // Stopping before the event lets a handler call Start and stay registered.
    if (m_config.StopOnFirstWarning) {
        Stop();
    }
    m_lowStorage.Raise(free, required);
}

void StorageAnalyzer::Dispose() {
    // Needs the scheduler, so it comes before the resets.
    Stop();
    m_storageInfo.reset();
    m_scheduler.reset();
}

} // namespace Orvane::Hardware
