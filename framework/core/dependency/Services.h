#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/core/utils/SceneBehaviourSingleton.h"

#include <memory>
#include <vector>

namespace Orvane::Dependency {

/// Owns the program's container and takes it through its phases: the global installers when it is created, each
/// scene's installers, and an initialisation after every scene load.
class Services : public Utils::SceneBehaviourSingleton<Services> {
public:
    /// For components, which the container does not build. Gives the fallback once the services are gone.
    template <class T>
    static Held<T> Resolve(BindingTag tag = {}, Held<T> fallback = {}) {
        const auto container = CurrentContainer();
        return container ? container->Resolve<T>(std::move(tag), std::move(fallback)) : fallback;
    }

    template <class T>
    static std::vector<Held<T>> ResolveList(BindingTag tag = {}) {
        const auto container = CurrentContainer();
        return container ? container->ResolveList<T>(std::move(tag)) : std::vector<Held<T>>();
    }

    /// Null between `Dispose` and the next global install, and once the services are gone.
    [[nodiscard]] static std::shared_ptr<IDependencyContainer> CurrentContainer();

    void Install(std::shared_ptr<IInstaller> installer);
    void Install(const std::vector<std::shared_ptr<IInstaller>>& installers);
    void Initialize();

    /// Makes the next `Install` or `Initialize` start over with a new container.
    void Clear() { m_requiresGlobalInstall = true; }
    void CheckInitialization();
    void InstallGlobalDependencies();
    /// Disposes the container, and destroys whatever services have added to this scene object.
    void Dispose();

protected:
    void SingletonAwakened() override { CheckInitialization(); }
    void SingletonStarted() override { Initialize(); }
    void SingletonDestroyed() override { DisposeContainer(); }

private:
    struct Generation;

    void OnSceneLoaded(const Host::Scene& scene, Host::LoadSceneMode mode);
    void DisposeContainer();

    /// Shared with the phase in progress, which may replace it.
    std::shared_ptr<Generation> m_generation;
    bool m_requiresGlobalInstall = true;
};

/// Lists the installers that run before those of any scene.
class GlobalDependencyConfigurer : public Installer {
public:
    static constexpr std::string_view ResourcePath = "Installers/GlobalDependencyConfigurer";

    /// Only those that are marked global run.
    std::vector<std::shared_ptr<Installer>> Installers;

    GlobalDependencyConfigurer();

    /// Null when the content has none.
    [[nodiscard]] static std::shared_ptr<GlobalDependencyConfigurer> Load();

    void Describe(Host::Fields& fields) override;
    void InstallBindings(IBindingContainer& container) override;
};

/// Runs the installers of its scene when it awakes, and an initialisation when it starts.
class DependencyConfigurer : public Host::Component {
public:
    std::vector<std::shared_ptr<Installer>> Installers;

    void Describe(Host::Fields& fields) override;
    void Awake() override;
    void Start() override;
};

} // namespace Orvane::Dependency
