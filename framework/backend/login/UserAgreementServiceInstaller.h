#pragma once

#include "framework/core/dependency/Installer.h"
#include "host/scene/SceneObject.h"
#include "support/Event.h"

#include <functional>

namespace Orvane::Login {

/// Shows the user agreement.
class IUserAgreementPopup : public virtual Support::Object {
public:
    using AcceptEvent = Support::Event<int /*age*/, std::function<void(bool)> /*completion*/>;

    virtual void Show(bool skippable) = 0;
    [[nodiscard]] virtual AcceptEvent& AcceptUserAgreementCallback() = 0;
};

/// Instantiates a view where its template places it, and not on a stack.
class UserAgreementPopup : public IUserAgreementPopup {
public:
    Host::Ref<Host::SceneObject> ViewTemplate;

    void Show(bool skippable) override;
    AcceptEvent& AcceptUserAgreementCallback() override { return m_accepted; }

private:
    AcceptEvent m_accepted;
};

/// Binds the agreement's service and its popup, if they are enabled.
class UserAgreementServiceInstaller : public Dependency::SubInstaller {
public:
    struct SettingsData {
        bool Enable = false;
        Host::Ref<Host::SceneObject> PopupTemplate;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    std::shared_ptr<UserAgreementPopup> CreatePopup(Dependency::IResolutionContainer& container) const;
};

} // namespace Orvane::Login
