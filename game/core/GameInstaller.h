#pragma once

#include "framework/core/dependency/InitializableManager.h"
#include "framework/core/dependency/Installer.h"
#include "framework/social/players/SocialManager.h"
#include "game/core/Forward.h"

namespace Orvane::Login {
class ILoginData;
}

namespace M3Core {

/// Binds the game's own services, and starts the game by creating its hub.
class GameInstaller : public Orvane::Dependency::Installer, public Orvane::Dependency::IInitializable {
public:
    /// The local player as the social features see it: the login's user, under a fixed name.
    class PlayerDataProvider : public Orvane::Social::IPlayerData {
    public:
        explicit PlayerDataProvider(std::shared_ptr<Orvane::Login::ILoginData> login) : m_login(std::move(login)) {}

        [[nodiscard]] std::string Id() const override;
        [[nodiscard]] std::string Name() const override { return "Player Name"; }
        [[nodiscard]] int Level() const override { return 0; }

    private:
        std::shared_ptr<Orvane::Login::ILoginData> m_login;
    };

    void InstallBindings(Orvane::Dependency::IBindingContainer& container) override;
    void Initialize(Orvane::Dependency::IResolutionContainer& container) override;

    void Describe(Host::Fields& fields) override;

private:
    std::shared_ptr<GameManager> CreatePlayerManager(Orvane::Dependency::IResolutionContainer& container) const;
    std::shared_ptr<TrackManager> CreateTrackManager(Orvane::Dependency::IResolutionContainer& container) const;

    // The first three are kept for the content that sets them; the running game reads only the loader.
    std::string m_initialJsonGameResource = "game";
    std::string m_initialJsonPlayerResource = "player";
    bool m_editorDebug = true;
    std::shared_ptr<GameData::GameDataLoader> m_dataLoader;
};

} // namespace M3Core
