#pragma once

#include "framework/core/utils/Easing.h"
#include "framework/ui/stepanimation/Step.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace Host {
class Graphic;
class Material;
class RectTransform;
} // namespace Host

namespace Orvane::GUIAnimation {

/// Watches values of a target, to tell whether they changed after they were recorded.
class StepMonitor {
public:
    virtual ~StepMonitor() = default;

    Host::Ref<Host::Transform> Target;

    void Init(Host::Transform* target) { Target = target; }
    virtual void Backup() = 0;
    [[nodiscard]] virtual bool HasChanged() = 0;
};

using MonitorFactory = std::unique_ptr<StepMonitor> (*)();

template <std::derived_from<StepMonitor> T>
std::unique_ptr<StepMonitor> MakeMonitor() {
    return std::make_unique<T>();
}

/// A monitor of one kind for each of several targets.
class MultiTargetValueMonitor : public StepMonitor {
public:
    [[nodiscard]] std::optional<std::type_index> MonitorType() const { return m_monitorType; }

    template <std::derived_from<StepMonitor> T>
    void Init(const std::vector<Host::Transform*>& targets) {
        Init(targets, typeid(T), &MakeMonitor<T>);
    }
    void Init(const std::vector<Host::Transform*>& targets, std::type_index type, MonitorFactory create);
    void Init(Host::Transform* target, std::unique_ptr<StepMonitor> valueMonitor);
    /// Replaces all monitors by this one.
    void AddMonitor(Host::Transform* target, std::unique_ptr<StepMonitor> targetMonitor);
    void Reset() { m_targetMonitors.clear(); }
    bool RemoveTarget(const Host::Transform* target);
    [[nodiscard]] const std::vector<std::unique_ptr<StepMonitor>>& Monitors() const { return m_targetMonitors; }

    void Backup() override;
    [[nodiscard]] bool HasChanged() override;

private:
    std::vector<std::unique_ptr<StepMonitor>> m_targetMonitors;
    std::optional<std::type_index> m_monitorType;
};

/// A leaf of the step tree, acting on its target.
class Effect : public Step {
public:
    [[nodiscard]] Host::Transform* Target() const { return m_target.Get(); }
    void SetTarget(Host::Transform* target) { m_target = target; }

    /// The kind's own values, from an effect of the same kind.
    virtual void CopyActionValues(const Effect& other) = 0;
    /// The values that all effects made from one template share.
    virtual void CopySharedValues(const Effect&) {}
    [[nodiscard]] virtual std::unique_ptr<StepMonitor> CreateTargetMonitor() { return nullptr; }
    /// Applies the effect for the player's present time.
    virtual void OnUpdate() = 0;
    virtual void SetOrCreateDefaultValues() = 0;
    /// Puts the target back as at the effect's start.
    virtual void OnReset() = 0;

    void Refresh() override {}
    void Copy(const Step& other) override;
    void Init(Animation* animation, Group* parent) override;
    void Describe(Host::Fields& fields) override;

protected:
    /// Throws unless there is a target to record values from.
    void ExpectTargetToRecord();

    /// `other` as this effect's own kind, and no kind derived from it.
    template <class T>
    [[nodiscard]] const T& SameClass(const Effect& other) const {
        if (typeid(*this) != typeid(other)) {
            throw Support::InvalidCastException("An effect can only take the values of an effect of its own kind.");
        }
        return static_cast<const T&>(other);
    }

private:
    Host::Ref<Host::Transform> m_target;
};

/// The easing of something that blends.
class IBlendeableEffect {
public:
    virtual ~IBlendeableEffect() = default;

    [[nodiscard]] virtual bool UseEaseCustom() const = 0;
    virtual void SetUseEaseCustom(bool use) = 0;
    [[nodiscard]] virtual const std::vector<Utils::EasePoint>& EaseCustom() const = 0;
    virtual void SetEaseCustom(std::vector<Utils::EasePoint> curve) = 0;
    [[nodiscard]] virtual Utils::EaseType GetEaseType() const = 0;
    virtual void SetEaseType(Utils::EaseType type) = 0;
};

/// The stored easing of a blend effect or a group of effects.
struct Easing {
    bool useEaseCustom = false;
    std::vector<Utils::EasePoint> easeCustom{{0, 0}, {1, 1}};
    Utils::EaseType easeType = Utils::EaseType::Linear;
};

/// An effect that blends a value of its target from a start to an end value over its window.
class BlendEffect : public Effect, public IBlendeableEffect {
public:
    [[nodiscard]] bool UseEaseCustom() const override { return m_easing.useEaseCustom; }
    void SetUseEaseCustom(bool use) override { m_easing.useEaseCustom = use; }
    [[nodiscard]] const std::vector<Utils::EasePoint>& EaseCustom() const override { return m_easing.easeCustom; }
    void SetEaseCustom(std::vector<Utils::EasePoint> curve) override { m_easing.easeCustom = std::move(curve); }
    [[nodiscard]] Utils::EaseType GetEaseType() const override { return m_easing.easeType; }
    void SetEaseType(Utils::EaseType type) override { m_easing.easeType = type; }

    /// Writes the value for blend value `blend`: 0 is the start value and 1 the end value.
    virtual void OnBlend(float blend) = 0;

    void CopyEasing(bool useEaseCustom, const std::vector<Utils::EasePoint>& easeCustom, Utils::EaseType easeType);
    /// A window without length gives the end value at once.
    [[nodiscard]] float GetBlendValue(float time, float start, float deltaVal, float duration) const;
    [[nodiscard]] float GetStartBlendValue() const { return GetBlendValue(0, 0, 1, 1); }
    [[nodiscard]] float GetEndBlendValue() const { return GetBlendValue(1, 0, 1, 1); }

    void Copy(const Step& other) override;
    void Invert(bool invertTime) override;
    void OnUpdate() override;
    void OnReset() override { OnBlend(0); }
    void Describe(Host::Fields& fields) override;

private:
    Easing m_easing;
};

/// A blend effect between a start and an end value of one type: what the value effects share is how they swap, copy,
/// record and store that pair. `Self` names its monitor `Self::TargetValueMonitor`.
template <class Self, class Value>
class ValueEffect : public BlendEffect {
public:
    [[nodiscard]] Value StartValue() const { return m_startValue; }
    void SetStartValue(Value value) { m_startValue = std::move(value); }
    [[nodiscard]] Value EndValue() const { return m_endValue; }
    void SetEndValue(Value value) { m_endValue = std::move(value); }

    void Invert(bool invertTime) override;
    void OnRemoved() override {}
    void CopyActionValues(const Effect& other) override;
    [[nodiscard]] std::unique_ptr<StepMonitor> CreateTargetMonitor() override;
    /// Records both ends from the target as it stands.
    void SetOrCreateDefaultValues() override;
    void Describe(Host::Fields& fields) override;

protected:
    explicit ValueEffect(Value initial = {}) : m_startValue(initial), m_endValue(initial) {}

    /// The value that a recording at this time replaces: the start before the middle, else the end.
    [[nodiscard]] Value& RecordedAt(float localTimeNormalized) {
        return localTimeNormalized < 0.5f ? m_startValue : m_endValue;
    }

    Value m_startValue, m_endValue;
};

/// An effect that acts once in a pass, when the clock first reaches its start.
class TriggerEffect : public Effect {
public:
    virtual void DoAction() = 0;
    /// How long the action takes, for editors.
    [[nodiscard]] virtual float GetFixedDuration() { return 0.25f; }

    void OnUpdate() override;
    void OnReset() override { m_wasRun = false; }
    // An action has no values to record between a start and an end, and leaves nothing behind when removed.
    void OnRemoved() override {}
    void SaveValuesAt(float) override {}
    void SetOrCreateDefaultValues() override {}

private:
    bool m_wasRun = false;
};

/// Shown as "Transition": one template effect of each kind, copied for every target.
class EffectsGroup : public Group, public IBlendeableEffect {
public:
    /// Ensures the hidden object that carries the templates.
    [[nodiscard]] Host::SceneObject& Template();
    [[nodiscard]] const std::vector<Host::Ref<Host::Transform>>& Targets() const { return m_targets; }

    [[nodiscard]] bool UseEaseCustom() const override { return m_easing.useEaseCustom; }
    void SetUseEaseCustom(bool use) override { m_easing.useEaseCustom = use; }
    [[nodiscard]] const std::vector<Utils::EasePoint>& EaseCustom() const override { return m_easing.easeCustom; }
    void SetEaseCustom(std::vector<Utils::EasePoint> curve) override { m_easing.easeCustom = std::move(curve); }
    [[nodiscard]] Utils::EaseType GetEaseType() const override { return m_easing.easeType; }
    void SetEaseType(Utils::EaseType type) override { m_easing.easeType = type; }

    void CopyTemplate(EffectsGroup& other);
    [[nodiscard]] std::vector<Effect*> GetActionTemplates();
    /// The template whose exact kind is `actionType`.
    [[nodiscard]] Effect* GetActionTemplate(std::type_index actionType);
    [[nodiscard]] bool ContainsActionType(std::type_index actionType) { return GetActionTemplate(actionType); }
    /// Null when there is a template of that kind already.
    Effect* AddActionType(std::type_index actionType);
    template <std::derived_from<Effect> T>
    T* AddActionType() {
        return static_cast<T*>(AddActionType(typeid(T)));
    }
    bool RemoveActionType(std::type_index actionType);
    /// False when it is a target already.
    bool AddTarget(Host::Transform& target);
    bool RemoveTarget(const Host::Transform& target);
    [[nodiscard]] bool ContainsTarget(const Host::Transform& target) const;
    void CreateAllActionsForTarget(Host::Transform& target);
    void CreateActionForAllTargets(std::type_index actionType);
    static void SetupDefaultActionConfig(Step& action, int totalAnimItems);
    void RemoveAllActionOfType(std::type_index actionType);
    bool OverrideAnimItemsByTemplate(std::type_index type);
    void CopySharedValuesToTarget(const Host::Transform& target);
    /// Every child must be a blend effect.
    void OverrideEasing();
    void OverrideEasingOfTarget(const Host::Transform& target);

    void Refresh() override;
    void OnRemoved() override;
    void Copy(const Step& other) override;
    void Invert(bool invertTime) override;
    void Describe(Host::Fields& fields) override;

private:
    Effect& CreateAction(std::type_index kind, Host::Transform& target, bool createdTwice);
    void ForgetTemplate() { m_template = nullptr; }

    Host::Ref<Host::SceneObject> m_template;
    std::vector<Host::Ref<Host::Transform>> m_targets;
    Easing m_easing{true};
};

enum class StepType { EffectsGroup, Group, BlendEffect, TriggerEffect };

struct StepData {
    std::type_index StepType;
    bool ConfigurableInEditor = false;
    bool AutoAddOnChange = false;
};

struct StepMonitorData {
    std::type_index StepType;
    std::type_index StepMonitorType;
    MonitorFactory Create;
};

/// The kinds of steps, with their names in editors and the kinds of their monitors.
namespace StepsManager {

[[nodiscard]] const std::vector<StepData>& BlendStepsData();
[[nodiscard]] const std::vector<StepData>& TriggerStepsData();
[[nodiscard]] const std::vector<StepMonitorData>& BlendMonitorsData();

[[nodiscard]] const StepData* GetBlendStepData(std::type_index type);
[[nodiscard]] const StepData* GetInstantStepData(std::type_index type);
[[nodiscard]] const StepMonitorData* GeMonitorData(std::type_index monitorType);
/// The kind's full name when it has no name of its own.
[[nodiscard]] std::string GetStepName(std::type_index type);
void AddBlendingStepData(std::type_index blendingStepType, const std::string& visibleName);
void AddTriggerStepData(std::type_index triggerStepType, const std::string& visibleName);
void AddMonitorStepData(std::type_index stepType, std::type_index stepMonitorType, MonitorFactory create);

} // namespace StepsManager

/// How the colour, opacity and uniform effects reach a UI graphic.
class IGraphicObject {
public:
    virtual ~IGraphicObject() = default;

    [[nodiscard]] virtual Host::Color GetColor() const = 0;
    /// Replaces red, green and blue, and multiplies the alpha by the given one.
    virtual void SetColor(Host::Color color) = 0;
    [[nodiscard]] virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    [[nodiscard]] virtual std::shared_ptr<Host::Material> GetMaterial() const = 0;
    virtual void SetMaterial(std::shared_ptr<Host::Material> material) = 0;
    virtual void Refresh() = 0;
};

class NativeGraphicObject final : public IGraphicObject {
public:
    explicit NativeGraphicObject(Host::Graphic& graphic);

    /// The graphic on the object, or with `searchInChild` the first one at or below it; null without one.
    [[nodiscard]] static std::shared_ptr<IGraphicObject> Load(const Host::Transform& root, bool searchInChild);

    [[nodiscard]] Host::Color GetColor() const override;
    void SetColor(Host::Color color) override;
    [[nodiscard]] float Alpha() const override;
    void SetAlpha(float alpha) override;
    [[nodiscard]] std::shared_ptr<Host::Material> GetMaterial() const override;
    void SetMaterial(std::shared_ptr<Host::Material> material) override;
    void Refresh() override {}

private:
    Host::Ref<Host::Graphic> m_graphic;
};

namespace GraphicObjectLoader {
[[nodiscard]] std::shared_ptr<IGraphicObject> Load(const Host::Transform& transform, bool recursive);
[[nodiscard]] std::shared_ptr<IGraphicObject> LoadNative(const Host::Transform& transform, bool recursive);
} // namespace GraphicObjectLoader

namespace AnimationMathUtility {

inline constexpr float kEpsilon = 0.0001f;

[[nodiscard]] double Abs(double value);
[[nodiscard]] Host::Vector3 Lerp(Host::Vector3 from, Host::Vector3 to, float t);
[[nodiscard]] float Lerp(float from, float to, float t);
/// Where `t` lies from `from` to `to`, clamped to 0..1.
[[nodiscard]] float SmoothStep(float from, float to, float t);
[[nodiscard]] bool IsZero(float value);
[[nodiscard]] bool IsEquals(float a, float b);

} // namespace AnimationMathUtility

namespace AnimationTransformUtility {

[[nodiscard]] Host::RectTransform& CreateRectTransform(const std::string& name);
[[nodiscard]] Host::RectTransform& GetAddRectTransform(Host::Transform& transform);
[[nodiscard]] Host::RectTransform& GetAddRectTransform(Host::SceneObject& object);

} // namespace AnimationTransformUtility

} // namespace Orvane::GUIAnimation
