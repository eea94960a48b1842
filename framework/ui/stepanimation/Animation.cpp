/*
 * Plays a tree of steps as one animation. Init walks the tree from the root and gathers its
 * effects into m_actions, sorted by when they end; resetting, updating and the ending time all
 * rely on that list. Play prepares the tree and restarts the clock, after which Update moves the
 * time on each frame until the ending time, where the play mode decides between stopping and
 * another pass. The free functions below find animations by name under an object and manage its
 * components.
 */
#include "framework/ui/stepanimation/Animation.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/ui/stepanimation/Effect.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"

#include <algorithm>

namespace Orvane::GUIAnimation {

Step* Animation::Root() {
    // Looked up on first use and kept. While no step is found the result is null and the next call
    // looks again.
    if (!m_root) {
        m_root = Owner().GetComponent<Step>();
    }
    return m_root.Get();
}

const std::string& Animation::AnimationName() const {
    return Owner().Name();
}

void Animation::SetAnimationName(std::string name) {
    Owner().SetName(std::move(name));
}

void Animation::Prepare() {
    if (!Owner().ActiveSelf()) {
        Owner().SetActive(true);
    }
    Refresh();
    Init();
    // The root hears of the start only once in this component's life, and only at run time; later
    // plays skip the block.
    if (IsRunTime() && !m_hasStartPlaying) {
        m_hasStartPlaying = true;
        auto* root = dynamic_cast<Group*>(Root());
        if (root == nullptr) {
            throw Support::InvalidCastException("The root step of animation '" + AnimationName() +
                                                "' must be a group.");
        }
        root->OnAnimationStartPlaying();
    }
}

void Animation::Play() {
    Prepare();
    Restart();
}

void Animation::PlayBackwards() {
    Prepare();
    Invert();
    Restart();
}

void Animation::Restart() {
    m_playTime = Clock();
    // Both times go back to zero before the effects are reset, so effects that read them see the
    // start of the pass.
    m_currentTime = 0;
    m_prevTime = 0;
    ResetEffects();
    m_state = State::Playing;
}

void Animation::ResetEffects() {
    Refresh();
    Init();
    // The effect that ends first is reset last, so that where two drive one value its start value remains.
    for (const auto& action : std::vector(m_actions) | std::views::reverse) {
        // The loop walks a copy of the list, so it holds even if a reset changes m_actions.
        // Effects destroyed since Init are skipped.
        if (action) {
            action->OnReset();
        }
    }
}

void Animation::Invert() {
    if (Step* root = Root()) {
        // A toggle: a second call undoes the first, and m_isInverted tells which way the tree now
        // stands.
        m_isInverted = !m_isInverted;
        root->Invert(false);
    }
}

// Shows the animation as it is at one moment. The effects are reset and then updated once, with a
// previous time of 0. The state isn't touched, so an idle animation stays idle.
void Animation::PlayAt(float time) {
    ResetEffects();
    m_currentTime = time;
    m_prevTime = 0;
    UpdateEffects();
}

void Animation::UpdateEffects() {
    // By index: an effect's action may restart this animation, which rebuilds the list.
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (Effect* action = m_actions[i].Get()) {
            action->OnUpdate();
        }
    }
}

// With invert, the tree is also turned back to its forward direction and the effects are reset.
// Without it, the list is only rebuilt and playing ends, leaving the values where they are.
void Animation::RevertToOriginal(bool invert) {
    if (invert && m_isInverted) {
        Invert();
    }
    Refresh();
    Init();
    if (invert) {
        ResetEffects();
    }
    m_state = State::Idle;
}

bool Animation::HasFinished() {
    if (Root() == nullptr || m_state == State::Idle) {
        return true;
    }
    // The looping modes never finish by time, only by going idle. The time compared is that of the
    // latest update, not the clock's.
    return m_playMode == PlayMode::Once && m_currentTime >= GetEndingTime();
}

float Animation::GetEndingTime() const {
    // The list is sorted by ending time, so the last effect still alive ends latest; an empty list
    // gives 0. If that effect ends at 2 and the delay is 0.5, Once gives 2.5 and the other modes
    // 2.
    const auto last =
        std::ranges::find_if(m_actions | std::views::reverse, [](const auto& action) { return bool(action); });
    const float end = last != m_actions.rend() ? (*last)->GetEndTime(AnimTimeMode::Global) : 0;
    return m_playMode == PlayMode::Once ? end + m_endDelayTime : end;
}

void Animation::Refresh() {
    if (Step* root = Root()) {
        root->Refresh();
    }
}

void Animation::Init() {
    Step* root = Root();
    if (root == nullptr) {
        throw Support::NullReferenceException("The animation '" + AnimationName() + "' has no root step.");
    }
    // Emptied first, because AddAction only appends and a repeated Init would otherwise list
    // effects twice.
    m_actions.clear();
    root->Init(this, nullptr);
    // Stable, so effects that end together keep the order in which they were added.
    std::ranges::stable_sort(m_actions, {},
                             [](const Host::Ref<Effect>& action) { return action->GetEndTime(AnimTimeMode::Global); });
}

void Animation::AddAction(Effect& action) {
    m_actions.emplace_back(action);
}

void Animation::RefreshAndInit() {
    Refresh();
    Init();
}

std::vector<Effect*> Animation::FindEffectsByName(const std::string& name) {
    // The list is rebuilt before the search, so steps added or removed since the last Init are
    // taken into account. The matches come in order of ending time.
    RefreshAndInit();
    std::vector<Effect*> found;
    for (const auto& action : m_actions) {
        if (action && action->StepName() == name) {
            found.push_back(action.Get());
        }
    }
    return found;
}

Effect* Animation::FindEffectByName(const std::string& name) {
    const std::vector<Effect*> found = FindEffectsByName(name);
    // Of several effects with this name, the one that ends first.
    return found.empty() ? nullptr : found.front();
}

void Animation::Copy(Animation& other) {
    SetAnimationName(other.AnimationName());
    m_playOnStart = other.m_playOnStart;
    m_playMode = other.m_playMode;
    // The steps are copied only when both animations have a root; name and play settings are taken
    // over either way.
    if (Step* root = Root(); root != nullptr && other.Root() != nullptr) {
        root->Copy(*other.Root());
    }
}

void Animation::TriggerOnEndCallback() const {
    if (m_onEndCallback) {
        m_onEndCallback();
    }
}

void Animation::ChangeState(State state) {
    if (state == State::Playing) {
        // Unlike Play, this neither switches the object on nor tells the root that playing starts.
        Restart();
    }
    m_state = state;
}

// m_playTime and the current time must come from the same clock, as only their difference counts.
// The editor's time is used only outside run time and when a getter is set.
float Animation::Clock() const {
    if (!IsRunTime() && m_editorTimeGetter) {
        return m_editorTimeGetter->Get();
    }
    return m_ignoreTimeScale ? Host::GetClock().UnscaledTime() : Host::GetClock().Time();
}

void Animation::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("root", m_root);
    fields("hideSerializedObjects", m_hideSerializedObjects);
    fields("playOnStart", m_playOnStart);
    fields("playMode", m_playMode);
    fields("enableWarnings", m_enableWarnings);
    fields("ignoreTimeScale", m_ignoreTimeScale);
    fields("endDelayTime", m_endDelayTime);
}

void Animation::Start() {
    if (m_playOnStart) {
        Play();
    }
}

void Animation::Update() {
    if (m_state != State::Playing) {
        return;
    }
    // Measured from the start instead of adding up frames, so rounding errors don't build up over
    // a long animation.
    m_currentTime = Clock() - m_playTime;
    UpdateEffects();
    // Moved on only after the effects ran, so during an update they can see the span since the
    // last one. If one of them restarted the animation, both times are 0 here and the new pass
    // goes on.
    m_prevTime = m_currentTime;
    if (Root() == nullptr || m_currentTime < GetEndingTime()) {
        return;
    }
    // Outside run time, every mode stops after one pass.
    if (!IsRunTime() || m_playMode == PlayMode::Once) {
        m_state = State::Idle;
    } else {
        if (m_playMode == PlayMode::PingPong) {
            // Turned round before the restart, so that the effects are reset for the direction
            // about to play.
            Invert();
        }
        Restart();
    }
    // Comes last, so a callback that plays the animation again isn't undone by the state set
    // above. In the looping modes it runs after each pass.
    TriggerOnEndCallback();
}

namespace GUIAnimationUtility {

Animation* GetAnimation(Host::SceneObject& object, const std::string& animationName) {
    // Looking up one animation switches on the objects of all animations below this object, a side
    // effect shared by the functions that call this. The result is null if the path or the
    // component isn't there.
    SetActiveAllAnimations(object, true);
    const Host::Transform* found = object.GetTransform().Find(std::string(kBaseAnimationsName) + "/" + animationName);
    return found != nullptr ? found->Owner().GetComponent<Animation>() : nullptr;
}

bool Play(Host::SceneObject& object, const std::string& animationName, std::function<void()> onEndCallback) {
    Animation* animation = GetAnimation(object, animationName);
    if (animation == nullptr) {
        // With nothing to play the callback runs at once, so a caller waiting for the end isn't
        // left hanging.
        TriggerCallback(onEndCallback);
        return false;
    }
    animation->Play();
    animation->SetOnEndCallback(std::move(onEndCallback));
    return true;
}

void Reset(Host::SceneObject& object, const std::string& animationName) {
    if (Animation* animation = GetAnimation(object, animationName)) {
        animation->RevertToOriginal(true);
    }
}

bool ResetAndPlay(Host::SceneObject& object, const std::string& animationName, std::function<void()> onEndCallback) {
    // The reset takes back an inversion left by an earlier backwards or ping-pong run, so this
    // play starts forwards.
    Reset(object, animationName);
    return Play(object, animationName, std::move(onEndCallback));
}

void Stop(Host::SceneObject& object, const std::string& animationName) {
    if (Animation* animation = GetAnimation(object, animationName)) {
        animation->Stop();
    }
}

namespace {

std::vector<Animation*> AnimationsBelow(const Host::SceneObject& object) {
    const Host::Transform* animations = object.GetTransform().Find(kBaseAnimationsName);
    // Inactive objects are included, since SetActiveAllAnimations must find those it is to switch
    // on.
    return animations != nullptr ? animations->Owner().GetComponentsInChildren<Animation>(Host::Inactive::Include)
                                 : std::vector<Animation*>();
}

} // namespace

void StopAllAnimations(Host::SceneObject& object) {
    SetActiveAllAnimations(object, true);
    for (Animation* animation : AnimationsBelow(object)) {
        animation->Stop();
    }
}

void SetActiveAllAnimations(Host::SceneObject& object, bool isActive) {
    for (Animation* animation : AnimationsBelow(object)) {
        // Looks at the object's own flag, so an inactive parent is left as it is.
        if (animation->Owner().ActiveSelf() != isActive) {
            animation->Owner().SetActive(isActive);
        }
    }
}

void TriggerCallback(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

void SetLayerRecursively(Host::SceneObject& object, int layer) {
    Base::SetLayerRecursively(object, layer);
}

} // namespace GUIAnimationUtility

namespace SceneObjectUtility {

void SetLayerRecursively(Host::SceneObject& object, int layer) {
    Base::SetLayerRecursively(object, layer);
}

// A plain sum that ignores rotation and scale: a child at x = 1 under a root at x = 10 with scale
// 2 gives 11, though its world position is 12. Null gives zero.
Host::Vector3 GetAccumulatedLocalPosition(const Host::Transform* transform) {
    Host::Vector3 sum{};
    for (; transform != nullptr; transform = transform->Parent()) {
        sum += transform->LocalPosition();
    }
    return sum;
}

namespace {

std::shared_ptr<Host::Component> NewOfKind(const Host::Component& component) {
    // Looked up by the dynamic type, so a base reference still yields the derived kind. The new
    // component has its default values.
    const Host::TypeRegistry::Entry* entry = Host::GetTypes().Find(typeid(component));
    auto made = entry != nullptr ? std::dynamic_pointer_cast<Host::Component>(entry->create()) : nullptr;
    if (!made) {
        throw Support::ArgumentException("'" + component.TypeName() + "' is no registered kind of component.");
    }
    return made;
}

} // namespace

Host::SceneObject& CopySceneObject(Host::SceneObject& target, const Host::SceneObject& source) {
    // Walks a copy of the list, so it still ends if target and source are the same object. The new
    // components match in kind only and take over no field values. The transform is left out.
    for (const auto& component : std::vector(source.Components())) {
        if (component.get() != &source.GetTransform()) {
            target.AddComponent(NewOfKind(*component));
        }
    }
    return target;
}

Host::Component* GetCopyOf(Host::Component& dest, const Host::Component& src) {
    // The types must match exactly; a derived class doesn't count, and dest is then left
    // unchanged.
    if (typeid(dest) != typeid(src)) {
        return nullptr;
    }
    Host::FieldCopier().CopyStored(dest, src);
    return &dest;
}

// Puts a new component at a chosen place, though components can only be added at the end. With T,
// A, B, C, an offset of 1 and a position of 1, A to C are remade and removed, then A, the new one,
// B and C are added, and the component at 1 + 1 is returned. Pointers to the old A to C must not
// be used afterwards.
Host::Component& AddComponent(Host::SceneObject& object, std::type_index type, int offsetStartPos,
                              int positionFromOffset) {
    const Host::TypeRegistry::Entry* entry = Host::GetTypes().Find(type);
    auto added = entry != nullptr ? std::dynamic_pointer_cast<Host::Component>(entry->create()) : nullptr;
    if (!added) {
        throw Support::ArgumentException("'" + Host::QualifiedName(type) + "' is no registered kind of component.");
    }
    const auto& all = object.Components();
    // At least 1, so the first component is never taken off and remade.
    const auto first = std::clamp(offsetStartPos, 1, static_cast<int>(all.size()));
    std::vector<std::shared_ptr<Host::Component>> moved(all.begin() + first, all.end());
    // The components behind the new one are made again, carrying their values over.
    std::vector<std::shared_ptr<Host::Component>> remade;
    for (const auto& component : moved) {
        remade.push_back(NewOfKind(*component));
        Host::FieldCopier().CopyStored(*remade.back(), *component);
    }
    // Removed only after all copies exist, so a kind that isn't registered throws while the object
    // is still whole.
    for (const auto& component : moved) {
        Host::DestroyImmediate(component.get());
    }
    remade.insert(remade.begin() + std::clamp(positionFromOffset, 0, static_cast<int>(remade.size())), added);
    for (const auto& component : remade) {
        object.AddComponent(component);
    }
    return *object.Components().at(first + std::clamp(positionFromOffset, 0, static_cast<int>(remade.size()) - 1));
}

} // namespace SceneObjectUtility

} // namespace Orvane::GUIAnimation
