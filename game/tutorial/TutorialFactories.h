#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/collections/GenericFactory.h"
#include "host/scene/SceneObject.h"
#include "support/Object.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Orvane::GUIControl {
class UIStackController;
}

namespace Orvane::Locale {
class Localization;
}

namespace Orvane::ScriptEvents {
class IScriptEventProcessor;
}

namespace M3Core {
class GameManager;
class PopupsController;
class SceneTransitionManager;
class ScreensController;
} // namespace M3Core

namespace Tutorial {

using Orvane::Attributes::AttrDic;

/// A type text as a template argument, for the kinds that are nothing but their type.
template <std::size_t N>
struct TypeKey {
    // NOLINTNEXTLINE(google-explicit-constructor): written as a plain literal.
    constexpr TypeKey(const char (&literal)[N]) { std::copy_n(literal, N, text); }
    char text[N];
};

/// What a step does while it runs, as configured.
class IStepActionConfig : public virtual Support::Object {};
/// When a step ends, as configured.
class IStepConditionConfig : public virtual Support::Object {};
/// What must hold for a tutorial to start, as configured.
class ITriggerConditionConfig : public virtual Support::Object {};

/// One thing that a running step does.
class StepActionModel : public virtual Support::Object {
public:
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void End() {}
    /// Whether starting it gives the player something to keep, which a second run of its tutorial would give again.
    [[nodiscard]] virtual bool HandsOut() const { return false; }
};

/// Decides when a step is over. Once it has succeeded it is not asked again, until its tutorial starts over.
class StepConditionModel : public virtual Support::Object {
public:
    [[nodiscard]] bool Success() const { return m_success; }
    virtual void Init() {}
    [[nodiscard]] virtual bool EvaluateSuccess(float dt) = 0;
    virtual void Dispose() = 0;

    void Update(float dt) {
        if (!m_success) {
            m_success = EvaluateSuccess(dt);
        }
    }

    /// Waits again, as when it was built, for a tutorial that starts over in the same load.
    void Rearm() {
        m_success = false;
        ForgetWhatWasSeen();
    }

protected:
    /// Clears what it has seen that its `Init` keeps.
    virtual void ForgetWhatWasSeen() {}

private:
    bool m_success = false;
};

class ITriggerConditionModel : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool Evaluate() = 0;
};

using StepActionsConfigFactory = Orvane::Utils::FamilyGenericFactory<AttrDic, std::shared_ptr<IStepActionConfig>>;
using StepActionsModelFactory =
    Orvane::Utils::FamilyGenericFactory<IStepActionConfig, std::shared_ptr<StepActionModel>>;
using StepConditionsConfigFactory = Orvane::Utils::FamilyGenericFactory<AttrDic, std::shared_ptr<IStepConditionConfig>>;
using StepConditionsModelFactory =
    Orvane::Utils::FamilyGenericFactory<IStepConditionConfig, std::shared_ptr<StepConditionModel>>;
using TriggerConditionsConfigFactory =
    Orvane::Utils::FamilyGenericFactory<AttrDic, std::shared_ptr<ITriggerConditionConfig>>;
using TriggerConditionsModelFactory =
    Orvane::Utils::FamilyGenericFactory<ITriggerConditionConfig, std::shared_ptr<ITriggerConditionModel>>;

using IStepActionModelFactory = Orvane::Utils::IGenericFactory<IStepActionConfig, std::shared_ptr<StepActionModel>>;
using IStepConditionModelFactory =
    Orvane::Utils::IGenericFactory<IStepConditionConfig, std::shared_ptr<StepConditionModel>>;
using ITriggerModelFactory =
    Orvane::Utils::IGenericFactory<ITriggerConditionConfig, std::shared_ptr<ITriggerConditionModel>>;

/// A configuration factory recognises its kind by the "type" text, to the letter.
template <class Config>
class TypedConfigFactory : public Orvane::Utils::IGenericFactory<AttrDic, std::shared_ptr<Config>> {
public:
    [[nodiscard]] virtual std::string Type() const = 0;
    [[nodiscard]] bool SupportsModel(const AttrDic& data) const override {
        return data.Get("type").AsValue().ToString() == Type();
    }
};

using BaseStepActionConfigFactory = TypedConfigFactory<IStepActionConfig>;
using BaseStepConditionConfigFactory = TypedConfigFactory<IStepConditionConfig>;
using BaseTriggerConditionConfigFactory = TypedConfigFactory<ITriggerConditionConfig>;

/// Reads one kind, named by its configuration's `kType`.
template <class Base, class Config>
class ConfigFactoryOf : public TypedConfigFactory<Base> {
public:
    [[nodiscard]] std::string Type() const override { return Config::kType; }
    [[nodiscard]] std::shared_ptr<Base> Create(const AttrDic& data) override { return std::make_shared<Config>(data); }
};

/// What the models of a tutorial may reach. Anything may be null where the game lacks it, as in a test.
struct TutorialServices {
    M3Core::GameManager* Game = nullptr;
    Host::Ref<Host::SceneObject> TutorialRoot;
    Host::Ref<Orvane::GUIControl::UIStackController> UIStack;
    Host::Ref<M3Core::ScreensController> Screens;
    Host::Ref<M3Core::PopupsController> Popups;
    std::shared_ptr<M3Core::SceneTransitionManager> SceneTransitions;
    std::shared_ptr<Orvane::Locale::Localization> Localization;
    std::shared_ptr<Orvane::ScriptEvents::IScriptEventProcessor> ScriptEvents;
    /// For the model families that composite conditions build their children with.
    StepConditionsModelFactory* Conditions = nullptr;
};

/// Builds one kind's model from its configuration class, derived classes included.
template <class ConfigBase, class ProductBase, class Config, class Model>
class ModelFactoryOf : public Orvane::Utils::IGenericFactory<ConfigBase, std::shared_ptr<ProductBase>> {
public:
    explicit ModelFactoryOf(const TutorialServices& services) : m_services(services) {}

    [[nodiscard]] bool SupportsModel(const ConfigBase& config) const override {
        return dynamic_cast<const Config*>(&config) != nullptr;
    }
    [[nodiscard]] std::shared_ptr<ProductBase> Create(const ConfigBase& config) override {
        return std::make_shared<Model>(dynamic_cast<const Config&>(config), m_services);
    }

private:
    TutorialServices m_services;
};

template <class Config, class Model>
using StepActionModelFactoryOf = ModelFactoryOf<IStepActionConfig, StepActionModel, Config, Model>;
template <class Config, class Model>
using StepConditionModelFactoryOf = ModelFactoryOf<IStepConditionConfig, StepConditionModel, Config, Model>;
template <class Config, class Model>
using TriggerConditionModelFactoryOf = ModelFactoryOf<ITriggerConditionConfig, ITriggerConditionModel, Config, Model>;

template <class Config>
using StepActionConfigFactoryOf = ConfigFactoryOf<IStepActionConfig, Config>;
template <class Config>
using StepConditionConfigFactoryOf = ConfigFactoryOf<IStepConditionConfig, Config>;
template <class Config>
using TriggerConditionConfigFactoryOf = ConfigFactoryOf<ITriggerConditionConfig, Config>;

/// Fill the families with every kind that the game knows, in the order in which they are asked.
struct TutorialStepFactoryHelper {
    static void InitStepActionsConfig(StepActionsConfigFactory& family);
    static void InitStepActionsModel(StepActionsModelFactory& family, const TutorialServices& services);
    static void InitStepConditionsConfig(StepConditionsConfigFactory& family);
    static void InitStepConditionsModel(StepConditionsModelFactory& family, TutorialServices services);
};

struct TutorialTriggerConditionFactoryHelper {
    static void InitTriggerConditionsConfig(TriggerConditionsConfigFactory& family);
    static void InitTriggerConditionsModel(TriggerConditionsModelFactory& family, const TutorialServices& services);
};

} // namespace Tutorial
