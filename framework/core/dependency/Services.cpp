#include "framework/core/dependency/Services.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/dependency/DependencyContainer.h"
#include "framework/core/dependency/IDependencyGraphBuilder.h"
#include "framework/core/dependency/InitializableManager.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"

#include <utility>

namespace Orvane::Dependency {

/// One container, and what has been initialised in it.
struct Services::Generation {
    DependencyContainer container;
    InitializableManager initializables{container};
};

std::shared_ptr<IDependencyContainer> Services::CurrentContainer() {
    const Services* services = Instance();
    if (services == nullptr || !services->m_generation) {
        return nullptr;
    }
    return {services->m_generation, &services->m_generation->container};
}

void Services::Install(std::shared_ptr<IInstaller> installer) {
    Install(std::vector{std::move(installer)});
}

void Services::Install(const std::vector<std::shared_ptr<IInstaller>>& installers) {
    CheckInitialization();
    const auto generation = m_generation;
    generation->container.OnPhaseStart(InstallationPhase::Install);
    generation->container.Install(installers);
    generation->container.OnPhaseEnd();
}

void Services::Initialize() {
    CheckInitialization();
    const auto generation = m_generation;
    generation->container.OnPhaseStart(InstallationPhase::Initialization);
    generation->initializables.Initialize();
    generation->container.OnPhaseEnd();
}

void Services::CheckInitialization() {
    if (m_requiresGlobalInstall || !m_generation) {
        Dispose();
        InstallGlobalDependencies();
    }
}

void Services::InstallGlobalDependencies() {
    DisposeContainer();
    const auto generation = m_generation = std::make_shared<Generation>();
    DependencyContainer& container = generation->container;

    container.OnPhaseStart(InstallationPhase::Global);
    container.Bind<Host::SceneObject>().ToInstance(&Owner());
    container.Bind<Host::Transform>().ToGetter<Host::SceneObject>(&Host::SceneObject::GetTransform);
    container.Bind<IDependencyGraphBuilder>().ToInstance(container.DependencyGraphBuilder());
    container.Install(GlobalDependencyConfigurer::Load());
    container.OnPhaseEnd();

    m_requiresGlobalInstall = false;
    Host::GetWorld().SceneLoaded.Add(this, &Services::OnSceneLoaded);
}

void Services::Dispose() {
    DisposeContainer();
    for (const auto& component : std::vector(Owner().Components())) {
        if (component.get() != this && component.get() != &GetTransform()) {
            Host::Destroy(component.get());
        }
    }
    Base::RemoveChildren(Owner(), Host::Inactive::Include);
}

void Services::DisposeContainer() {
    if (const auto generation = m_generation) {
        generation->container.Dispose();
        m_generation = nullptr;
        Host::GetWorld().SceneLoaded.Remove(this, &Services::OnSceneLoaded);
    }
}

void Services::OnSceneLoaded(const Host::Scene&, Host::LoadSceneMode) {
    if (!m_requiresGlobalInstall) {
        Initialize();
    }
}

GlobalDependencyConfigurer::GlobalDependencyConfigurer() : Installer(ModuleType::Configurer) {
    SetIsGlobal(true);
}

std::shared_ptr<GlobalDependencyConfigurer> GlobalDependencyConfigurer::Load() {
    return Host::GetResources().Load<GlobalDependencyConfigurer>(ResourcePath);
}

void GlobalDependencyConfigurer::Describe(Host::Fields& fields) {
    Installer::Describe(fields);
    fields("installers", Installers);
}

void GlobalDependencyConfigurer::InstallBindings(IBindingContainer& container) {
    for (const auto& installer : Installers) {
        if (installer && installer->IsGlobal()) {
            container.Install(installer);
        }
    }
}

void DependencyConfigurer::Describe(Host::Fields& fields) {
    fields("installers", Installers);
}

void DependencyConfigurer::Awake() {
    if (Services* services = Services::Instance()) {
        services->Install(std::vector<std::shared_ptr<IInstaller>>(Installers.begin(), Installers.end()));
    }
}

void DependencyConfigurer::Start() {
    if (Services* services = Services::Instance()) {
        services->Initialize();
    }
}

} // namespace Orvane::Dependency
