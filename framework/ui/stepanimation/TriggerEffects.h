#pragma once

#include "framework/ui/stepanimation/Effect.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {
class AnimationClip;
}

// The effects that do one thing when the clock reaches their start.
namespace Orvane::GUIAnimation {

/// Sends a message to the target and its ancestors.
class CallbackEffect : public TriggerEffect {
public:
    [[nodiscard]] const std::string& Method() const { return m_method; }
    void SetMethod(std::string method) { m_method = std::move(method); }
    /// Empty sends the message without an argument.
    [[nodiscard]] const std::string& Parameters() const { return m_parameters; }
    void SetParameters(std::string parameters) { m_parameters = std::move(parameters); }

    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    void DoAction() override;
    void Describe(Host::Fields& fields) override;

private:
    std::string m_method = "OnEvent";
    std::string m_parameters = "OnEvent";
};

/// Plays a state of the first animator at or below the target.
class AnimatorEffect : public TriggerEffect {
public:
    static constexpr const char* kOnAnimationTriggeredMessage = "OnAnimationTriggered";

    [[nodiscard]] const std::string& StateName() const { return m_stateName; }
    void SetStateName(std::string name) { m_stateName = std::move(name); }

    /// The kind's name, with the clip that plays the state when one does. Reading it stores it as the step's name.
    [[nodiscard]] std::string StepName() override;
    void SetStepName(std::string name) override { Step::SetStepName(std::move(name)); }
    /// The length of that clip, else a quarter of a second.
    [[nodiscard]] float GetFixedDuration() override;
    /// The clip that plays the state now; null without one, or without a target.
    [[nodiscard]] const Host::AnimationClip* GetCurrentAnimationClip() const;
    void PlayAnimation(Host::SceneObject& object) const;

    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    void DoAction() override;
    void Describe(Host::Fields& fields) override;

private:
    std::string m_stateName = "Main";
};

/// Switches the target on or off: at each start of a pass to the start value, at its time to the end value.
class SceneObjectEnablerEffect : public TriggerEffect {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        bool WasEnabled = false;

        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    [[nodiscard]] bool StartValue() const { return m_startValue; }
    void SetStartValue(bool value) { m_startValue = value; }
    [[nodiscard]] bool EndValue() const { return m_endValue; }
    void SetEndValue(bool value) { m_endValue = value; }

    void Invert(bool invertTime) override;
    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    [[nodiscard]] std::unique_ptr<StepMonitor> CreateTargetMonitor() override;
    void SetOrCreateDefaultValues() override;
    void OnReset() override;
    void DoAction() override;
    void Describe(Host::Fields& fields) override;

private:
    /// With `m_disableAfterPlay`, it acts in the first pass of its life only.
    [[nodiscard]] bool IsSpent() const { return m_disableAfterPlay && m_hasBeenPlayed; }

    bool m_startValue = true;
    bool m_endValue = true;
    bool m_disableAfterPlay = true;
    bool m_hasBeenPlayed = false;
};

/// Makes the objects that the particle effects start.
class IParticleSpawner {
public:
    virtual ~IParticleSpawner() = default;
    virtual Host::SceneObject& Spawn(const Host::SceneObject& original) = 0;
};

/// A new instance of the template.
class DefaultSpawner : public IParticleSpawner {
public:
    Host::SceneObject& Spawn(const Host::SceneObject& original) override;
};

/// Spawns particle templates below the target and starts them.
class ParticleSpawnerEffect : public TriggerEffect {
public:
    using ISpawner = IParticleSpawner;
    static constexpr const char* kOnAnimationTriggeredMessage = "OnAnimationTriggered";
    static constexpr const char* kDefaultLayer = "UI";

    /// Replaces the spawner of every spawner effect.
    static void SetSpawner(std::shared_ptr<ISpawner> spawner);

    /// An empty layer becomes "UI".
    [[nodiscard]] const std::string& Layer();
    [[nodiscard]] std::vector<Host::Ref<Host::SceneObject>>& ParticlesTemplates() { return m_particlesTemplates; }

    Host::SceneObject& DoSpawnParticle(const Host::SceneObject& original);
    void SetLayer(Host::SceneObject& object);
    /// Undoes the scale of the animated hierarchy on the spawned object.
    void FixScale(Host::SceneObject& object) const;

    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    void DoAction() override;
    void Describe(Host::Fields& fields) override;

private:
    std::string m_layer = kDefaultLayer;
    bool m_keepScale = true;
    std::vector<Host::Ref<Host::SceneObject>> m_particlesTemplates;
};

/// Starts the first particle system at or below each of its objects.
class ParticlePlayerEffect : public TriggerEffect {
public:
    using ISpawner = IParticleSpawner;
    static constexpr const char* kOnAnimationTriggeredMessage = "OnAnimationTriggered";

    [[nodiscard]] static ISpawner& Spawner();
    static void PlayParticle(const Host::SceneObject& object);
    [[nodiscard]] std::vector<Host::Ref<Host::SceneObject>>& Particles() { return m_particles; }

    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    void DoAction() override;
    void Describe(Host::Fields& fields) override;

private:
    std::vector<Host::Ref<Host::SceneObject>> m_particles;
};

/// Stops the first particle system at or below each of its objects.
class ParticleStopperEffect : public TriggerEffect {
public:
    static constexpr const char* kOnAnimationTriggeredMessage = "OnAnimationTriggered";

    static void StopParticle(const Host::SceneObject& object);
    [[nodiscard]] std::vector<Host::Ref<Host::SceneObject>>& Particles() { return m_particles; }

    /// Logs that there is nothing to record.
    void SaveValuesAt(float) override;
    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    void DoAction() override;
    void Describe(Host::Fields& fields) override;

private:
    std::vector<Host::Ref<Host::SceneObject>> m_particles;
};

} // namespace Orvane::GUIAnimation
