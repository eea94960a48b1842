#pragma once

#include "framework/ui/stepanimation/Step.h"
#include "host/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Orvane::GUIAnimation {

class Effect;

/// A clock for previews outside the running game.
class ITimeGetter {
public:
    virtual ~ITimeGetter() = default;
    [[nodiscard]] virtual float Get() = 0;
};

/// Plays a tree of steps on its own clock, once, looped or back and forth, forwards or inverted. The root group sits on
/// the same object.
class Animation : public Host::Component {
public:
    enum class State { Idle, Playing };
    friend std::string_view EnumNames(State) { return "Idle Playing"; }
    enum class PlayMode { Once, Loop, PingPong };
    friend std::string_view EnumNames(PlayMode) { return "Once Loop PingPong"; }

    /// The first step on this object unless one was set.
    [[nodiscard]] Step* Root();
    [[nodiscard]] bool HideSerializedObjects() const { return m_hideSerializedObjects; }
    [[nodiscard]] bool PlayOnStart() const { return m_playOnStart; }
    void SetPlayOnStart(bool play) { m_playOnStart = play; }
    [[nodiscard]] PlayMode Mode() const { return m_playMode; }
    void SetMode(PlayMode mode) { m_playMode = mode; }
    [[nodiscard]] float CurrentTime() const { return m_currentTime; }
    [[nodiscard]] float PrevTime() const { return m_prevTime; }
    [[nodiscard]] float DeltaTime() const { return m_currentTime - m_prevTime; }
    [[nodiscard]] bool EnableWarnings() const { return m_enableWarnings; }
    [[nodiscard]] bool IsInverted() const { return m_isInverted; }
    [[nodiscard]] bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    [[nodiscard]] const std::function<void()>& OnEndCallback() const { return m_onEndCallback; }
    void SetOnEndCallback(std::function<void()> callback) { m_onEndCallback = std::move(callback); }
    [[nodiscard]] float EndDelayTime() const { return m_endDelayTime; }
    void SetEndDelayTime(float seconds) { m_endDelayTime = std::max(seconds, 0.0f); }
    /// The name of its object.
    [[nodiscard]] const std::string& AnimationName() const;
    void SetAnimationName(std::string name);
    [[nodiscard]] State GetState() const { return m_state; }
    [[nodiscard]] const std::vector<Host::Ref<Effect>>& Actions() const { return m_actions; }

    /// A new pass from time 0.
    void Play();
    /// Inverts, then plays; on an inverted animation this plays forwards again.
    void PlayBackwards();
    /// The targets keep their present values.
    void Stop() { m_state = State::Idle; }
    void Invert();
    /// Shows the moment `time` without changing the state.
    void PlayAt(float time);
    /// Back to idle; with `invert` also forwards again and at the start values.
    void RevertToOriginal(bool invert);
    [[nodiscard]] bool HasFinished();
    [[nodiscard]] bool IsPlaying() const { return m_state != State::Idle; }
    /// The end of the effect that ends last, and in `Once` mode the end delay.
    [[nodiscard]] float GetEndingTime() const;

    void Refresh();
    /// Throws without a root.
    void Init();
    void RefreshAndInit();

    /// In the order of their end times.
    [[nodiscard]] std::vector<Effect*> FindEffectsByName(const std::string& name);
    [[nodiscard]] Effect* FindEffectByName(const std::string& name);
    template <class T>
    [[nodiscard]] std::vector<T*> FindEffectsByType() {
        RefreshAndInit();
        std::vector<T*> found;
        for (const auto& action : m_actions) {
            if (auto* typed = dynamic_cast<T*>(action.Get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <class T>
    [[nodiscard]] T* FindEffectByType() {
        const std::vector<T*> found = FindEffectsByType<T>();
        return found.empty() ? nullptr : found.front();
    }

    /// Called by each effect of the tree as it is initialised.
    void AddAction(Effect& action);
    /// Puts a new root of that kind on this object.
    template <std::derived_from<Step> T>
    T& SetRootAnimationItem() {
        T& root = Owner().AddComponent<T>();
        m_root = root;
        RefreshAndInit();
        return root;
    }
    void Copy(Animation& other);
    void SetEditorTimeGetter(std::shared_ptr<ITimeGetter> timeGetter) { m_editorTimeGetter = std::move(timeGetter); }
    void TriggerOnEndCallback() const;
    void ChangeState(State state);

    void Describe(Host::Fields& fields) override;
    /// A negative end delay read from content is none, as the setter makes it.
    void OnLoaded() override { SetEndDelayTime(m_endDelayTime); }
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] float Clock() const;
    void Prepare();
    void Restart();
    void ResetEffects();
    void UpdateEffects();

    Host::Ref<Step> m_root;
    /// An effect destroyed with its object drops out at the next refresh.
    std::vector<Host::Ref<Effect>> m_actions;
    bool m_hideSerializedObjects = true;
    bool m_playOnStart = false;
    PlayMode m_playMode = PlayMode::Once;
    bool m_hasStartPlaying = false;
    State m_state = State::Idle;
    float m_playTime = 0;
    float m_currentTime = 0;
    float m_prevTime = 0;
    bool m_enableWarnings = false;
    bool m_isInverted = false;
    bool m_ignoreTimeScale = true;
    std::shared_ptr<ITimeGetter> m_editorTimeGetter;
    std::function<void()> m_onEndCallback;
    float m_endDelayTime = 0;
};

/// How views find and play the step animations under their child "Animations".
namespace GUIAnimationUtility {

inline constexpr const char* kBaseAnimationsName = "Animations";

/// The animation at "Animations/<name>" below the object, after waking every animation there; null without one.
[[nodiscard]] Animation* GetAnimation(Host::SceneObject& object, const std::string& animationName);
/// Without the animation, calls the callback at once and returns false.
bool Play(Host::SceneObject& object, const std::string& animationName, std::function<void()> onEndCallback = {});
void Reset(Host::SceneObject& object, const std::string& animationName);
bool ResetAndPlay(Host::SceneObject& object, const std::string& animationName,
                  std::function<void()> onEndCallback = {});
void Stop(Host::SceneObject& object, const std::string& animationName);
void StopAllAnimations(Host::SceneObject& object);
void SetActiveAllAnimations(Host::SceneObject& object, bool isActive);
void TriggerCallback(const std::function<void()>& callback);
void SetLayerRecursively(Host::SceneObject& object, int layer);

/// The object's own `T`, else the first one depth first below it.
template <class T>
[[nodiscard]] T* GetComponentRecursiveDown(const Host::SceneObject& object) {
    return object.GetComponentInChildren<T>(Host::Inactive::Include);
}

} // namespace GUIAnimationUtility

/// Helpers of the tools that edit step trees.
namespace SceneObjectUtility {

void SetLayerRecursively(Host::SceneObject& object, int layer);
/// The sum of the local positions up to the root.
[[nodiscard]] Host::Vector3 GetAccumulatedLocalPosition(const Host::Transform* transform);
/// Adds to `target` a new component of each kind that `source` carries, in order, without their values.
Host::SceneObject& CopySceneObject(Host::SceneObject& target, const Host::SceneObject& source);
/// Copies the stored values of a component of the same kind; null when the kinds differ.
Host::Component* GetCopyOf(Host::Component& dest, const Host::Component& src);
/// Puts a new component at index `offsetStartPos + positionFromOffset`; the components from `offsetStartPos` on are
/// made again behind it with their values.
Host::Component& AddComponent(Host::SceneObject& object, std::type_index type, int offsetStartPos,
                              int positionFromOffset);

} // namespace SceneObjectUtility

} // namespace Orvane::GUIAnimation
