#pragma once

#include "framework/core/dependency/InitializableManager.h"
#include "framework/core/dependency/Installer.h"
#include "game/core/Forward.h"

namespace M3Core {

/// Binds the game's own services, and starts the game by creating its hub.
class GameInstaller : public Orvane::Dependency::Installer, public Orvane::Dependency::IInitializable {
public:
    void InstallBindings(Orvane::Dependency::IBindingContainer& container) override;
    void Initialize(Orvane::Dependency::IResolutionContainer& container) override;

    void Describe(Host::Fields& fields) override;

private:
    std::shared_ptr<GameManager> CreatePlayerManager(Orvane::Dependency::IResolutionContainer& container) const;
    std::shared_ptr<TrackManager> CreateTrackManager(Orvane::Dependency::IResolutionContainer& container) const;

    std::shared_ptr<GameData::GameDataLoader> m_dataLoader;
};

} // namespace M3Core
