#pragma once

#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "host/scene/Component.h"

namespace Vesk {

class DebugOverlay;

namespace Core {

/// Plays a level without the game around it.
class ILevelRunner : public virtual Support::Object {
public:
    /// Keeps the level for when the runner awakes.
    virtual void RunLevelWhenPlayModeStarts(Host::AssetPtr<Data::LevelData> levelData) = 0;
    virtual void RunLevelFromPlayMode(Host::AssetPtr<Data::LevelData> levelData) = 0;
};

} // namespace Core

/// Builds a level on its own object, in the variant that the settings name, and drives it under a debug overlay.
class DefaultLevelRunner final : public Host::Component, public Core::ILevelRunner {
public:
    void RunLevelWhenPlayModeStarts(Host::AssetPtr<Data::LevelData> levelData) override;
    void RunLevelFromPlayMode(Host::AssetPtr<Data::LevelData> levelData) override;
    /// Null until the first run.
    [[nodiscard]] Level* GetLevel() const { return m_level.get(); }

    void Describe(Host::Fields& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Level> m_level;
    Host::AssetPtr<Data::LevelData> m_levelToRunOnPlayMode;
    GameType m_gameType = GameType::Match3;
    Host::Ref<DebugOverlay> m_overlay;
};

} // namespace Vesk
