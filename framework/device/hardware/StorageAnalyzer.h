/*
 * Declares an amount of storage with its unit, the settings of a low-space check and the analyzer
 * that runs it. While running, the analyzer is an updateable of the scheduler, and AnalyzeNow can
 * also be called by hand. Dispose lets go of the shared storage source and scheduler.
 */
#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "support/Event.h"

#include <string_view>

namespace Host {
class Fields;
}

namespace Orvane::Hardware {

/// Each is 1,024 of the one before.
enum class StorageUnit { Bytes, KiloBytes, MegaBytes, GigaBytes };

// The argument only picks the overload. The names stand in the enum's order, because
// StorageAmount::ToString uses the unit's number as an index into them.
[[nodiscard]] inline std::string_view EnumNames(StorageUnit) {
    return "Bytes KiloBytes MegaBytes GigaBytes";
}

struct StorageAmount {
    std::uint64_t Amount = 0;
    StorageUnit Unit = StorageUnit::Bytes;

    /// Drops what does not make a whole unit.
    [[nodiscard]] std::uint64_t ToAmount(StorageUnit target) const;
    [[nodiscard]] std::uint64_t Bytes() const { return ToAmount(StorageUnit::Bytes); }
    // The remainder is lost: 1,536 KiloBytes become 1 MegaByte, which is 1,024 KiloBytes when
    // turned back.
    [[nodiscard]] StorageAmount Transform(StorageUnit target) const { return {ToAmount(target), target}; }
    [[nodiscard]] std::string ToString() const;

    void Describe(Host::Fields& fields);
};

struct StorageAnalyzerConfig {
    /// In seconds; 0 is every frame.
    float AnalysisInterval = 0;
    // May be in any unit, as the check compares bytes. At the default of 0 no warning is raised,
    // since free space is never below it.
    StorageAmount FreeStorageWarning;
    bool StopOnFirstWarning = false;

    void Describe(Host::Fields& fields);
};

/// Warns when the space for the app's data runs low.
class IStorageAnalyzer : public virtual Support::IDisposable {
public:
    /// Raised with the free and the required bytes.
    [[nodiscard]] virtual Support::Event<std::uint64_t, std::uint64_t>& LowStorage() = 0;
    // A copy; a change takes effect only through SetConfig.
    [[nodiscard]] virtual StorageAnalyzerConfig Config() const = 0;
    virtual void SetConfig(const StorageAnalyzerConfig& config) = 0;
    [[nodiscard]] virtual bool Running() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// Checks once, whether it is running or not.
    virtual void AnalyzeNow() = 0;
};

class StorageAnalyzer : public IStorageAnalyzer, public Utils::IUpdateable {
public:
    // Nothing is checked on a schedule until Start is called.
    StorageAnalyzer(std::shared_ptr<IStorageInfo> storageInfo, std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                    const StorageAnalyzerConfig& config)
        : m_storageInfo(std::move(storageInfo)), m_scheduler(std::move(scheduler)), m_config(config) {}

    Support::Event<std::uint64_t, std::uint64_t>& LowStorage() override { return m_lowStorage; }
    StorageAnalyzerConfig Config() const override { return m_config; }
    void SetConfig(const StorageAnalyzerConfig& config) override;
    bool Running() const override { return m_running; }
    void Start() override;
    void Stop() override;
    void AnalyzeNow() override;
    void Dispose() override;
    void Update() override { AnalyzeNow(); }

private:
    std::shared_ptr<IStorageInfo> m_storageInfo;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    StorageAnalyzerConfig m_config;
    Support::Event<std::uint64_t, std::uint64_t> m_lowStorage;
    // True while this is registered with the scheduler, so that Stop removes it only once for a
    // Start.
    bool m_running = false;
};

} // namespace Orvane::Hardware
