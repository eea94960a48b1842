/*
 * Blends or triggers the steps of an animation and manages groups that apply the same kinds of
 * effect to several targets. On initialisation an effect adds itself to its animation; on update
 * it compares its global time window with the animation's clock, then passes an eased value to
 * `OnBlend` or fires once. A group keeps a hidden-away holder object with one disabled template
 * effect per kind, and creates one effect per kind and target from it. Kinds are identified by
 * their runtime type, and the tables in `StepsManager` map these types to names and monitors. The
 * rest adapts graphics to a common interface and supplies small maths and transform helpers.
 */
#include "framework/ui/stepanimation/Effect.h"

#include "framework/ui/stepanimation/AnchorUtility.h"
#include "framework/ui/stepanimation/AnchorsEffect.h"
#include "framework/ui/stepanimation/Animation.h"
#include "framework/ui/stepanimation/GraphicEffects.h"
#include "framework/ui/stepanimation/TransformEffects.h"
#include "framework/ui/stepanimation/TriggerEffects.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "host/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Orvane::GUIAnimation {

namespace {

// For a class with virtual methods, `typeid` on a reference gives the type of the actual object,
// so an `Effect&` that refers to a `ScaleEffect` yields `ScaleEffect`. Lookups by kind here depend
// on that.
template <class T>
std::type_index KindOf(const T& object) {
    return typeid(object);
}

} // namespace

// Builds one monitor per distinct target, dropping those from an earlier call. An empty list
// leaves no monitors and does not touch the monitor type.
void MultiTargetValueMonitor::Init(const std::vector<Host::Transform*>& targets, std::type_index type,
                                   MonitorFactory create) {
    m_targetMonitors.clear();
    for (Host::Transform* target : targets) {
        // A transform listed twice gets a single monitor. The scan compares against the monitors
        // made so far, so each must know its target before the next one is looked at.
        const bool watched = std::ranges::any_of(
            m_targetMonitors, [&](const std::unique_ptr<StepMonitor>& monitor) { return monitor->Target == target; });
        if (!watched) {
            m_targetMonitors.push_back(create());
            m_targetMonitors.back()->Init(target);
            m_monitorType = type;
        }
    }
}

void MultiTargetValueMonitor::Init(Host::Transform* target, std::unique_ptr<StepMonitor> valueMonitor) {
    m_targetMonitors.clear();
    AddMonitor(target, std::move(valueMonitor));
}

// Replaces the whole set: afterwards there is one monitor, or none when null is passed. The type
// is read before the pointer is moved into the list, since the local pointer is null after the
// move.
void MultiTargetValueMonitor::AddMonitor(Host::Transform* target, std::unique_ptr<StepMonitor> targetMonitor) {
    m_targetMonitors.clear();
    if (targetMonitor) {
        m_monitorType = KindOf(*targetMonitor);
        targetMonitor->Init(target);
        m_targetMonitors.push_back(std::move(targetMonitor));
    }
}

// True if at least one monitor watched the target.
bool MultiTargetValueMonitor::RemoveTarget(const Host::Transform* target) {
    return std::erase_if(m_targetMonitors,
                         [&](const std::unique_ptr<StepMonitor>& monitor) { return monitor->Target == target; }) > 0;
}

void MultiTargetValueMonitor::Backup() {
    for (const auto& monitor : m_targetMonitors) {
        monitor->Backup();
    }
}

// Stops at the first monitor that reports a change, so later ones may not be asked. Without
// monitors the answer is false.
bool MultiTargetValueMonitor::HasChanged() {
    return std::ranges::any_of(m_targetMonitors, [](const auto& monitor) { return monitor->HasChanged(); });
}

// The copy works on the same target as the original; the transform itself is not duplicated.
void Effect::Copy(const Step& other) {
    Step::Copy(Expect<Effect>(other));
    m_target = static_cast<const Effect&>(other).m_target;
}

// `animation` must not be null, as the effect registers itself there. An effect that is never
// initialised this way does not appear among the animation's actions.
void Effect::Init(Animation* animation, Group* parent) {
    Step::Init(animation, parent);
    animation->AddAction(*this);
}

void Effect::Describe(Host::Fields& fields) {
    Step::Describe(fields);
    fields("target", m_target);
}

// A guard for code that reads values from the target: it turns a missing target into an exception
// that names the step.
void Effect::ExpectTargetToRecord() {
    if (Target() == nullptr) {
        throw Support::NullReferenceException("The effect '" + StepName() + "' has no target to record.");
    }
}

// Stores the effect's own copy of the curve points, so inverting the curve of one effect leaves
// the effects that were given the same curve alone.
void BlendEffect::CopyEasing(bool useEaseCustom, const std::vector<Utils::EasePoint>& easeCustom,
                             Utils::EaseType easeType) {
    m_easing = {useEaseCustom, easeCustom, easeType};
}

// Eases `time`, counted from the start of the window, into a value that begins at `start` and
// changes by `deltaVal`. A custom curve takes precedence over the ease type and uses neither
// `start` nor `deltaVal`; `OnUpdate` passes 0 and 1 for them.
float BlendEffect::GetBlendValue(float time, float start, float deltaVal, float duration) const {
    if (duration <= 0) {
        // A window without length is over as soon as it begins.
        time = duration = 1;
    }
    if (m_easing.useEaseCustom) {
        return Utils::Easing::Custom(time, duration, m_easing.easeCustom);
    }
    const Utils::Easing::Function ease = Utils::Easing::ToFunction(m_easing.easeType);
    // An ease type without a function, for instance a value read from content that matches none,
    // ends here instead of in a call through a null pointer.
    if (ease == nullptr) {
        throw Support::ArgumentOutOfRangeException("A blend effect has an unknown ease type.");
    }
    return ease(time, start, deltaVal, duration);
}

void BlendEffect::Copy(const Step& other) {
    Effect::Copy(Expect<BlendEffect>(other));
    const auto& blend = static_cast<const BlendEffect&>(other);
    CopyEasing(blend.UseEaseCustom(), blend.EaseCustom(), blend.GetEaseType());
}

// Mirrors the custom curve even while it is switched off, so it has the right direction if it is
// enabled later. The named ease type stays as it is.
void BlendEffect::Invert(bool invertTime) {
    Step::Invert(invertTime);
    Utils::Easing::InvertCustom(m_easing.easeCustom);
}

// Blends while the step from the previous to the current time touches the window, and does nothing
// for a disabled step.
void BlendEffect::OnUpdate() {
    if (!IsEnabledInHierarchy()) {
        return;
    }
    const float start = GetStartTime(AnimTimeMode::Global), end = GetEndTime(AnimTimeMode::Global);
    const Animation& animation = *GetAnimation();
    // Testing the end against the previous time gives the final value one frame of its own. With a
    // window from 1 to 2 and a frame from 1.9 to 2.1, 2 > 1.9 holds, the time is cut to 2 and the
    // blend gets 1 of 1. The next frame starts at 2.1 and is skipped. Comparing the end with the
    // current time would leave the target just short of its end value.
    if (start <= animation.CurrentTime() && end > animation.PrevTime()) {
        OnBlend(GetBlendValue(std::min(animation.CurrentTime(), end) - start, 0, 1, end - start));
    }
}

void BlendEffect::Describe(Host::Fields& fields) {
    Effect::Describe(fields);
    fields("useEaseCustom", m_easing.useEaseCustom);
    fields("easeCustom", m_easing.easeCustom);
    fields("easeType", m_easing.easeType);
}

// Swapping the two values goes together with the time and curve changes of the base classes.
// Inverting twice puts the start and end values back in place.
template <class Self, class Value>
void ValueEffect<Self, Value>::Invert(bool invertTime) {
    BlendEffect::Invert(invertTime);
    std::swap(m_startValue, m_endValue);
}

// Takes the two values alone; target, times and easing stay those of this effect. `other` has to
// be of the same class, as `SameClass` is asked for `Self`.
template <class Self, class Value>
void ValueEffect<Self, Value>::CopyActionValues(const Effect& other) {
    const ValueEffect& same = SameClass<Self>(other);
    m_startValue = same.m_startValue;
    m_endValue = same.m_endValue;
}

// Each `Self` must declare a nested `TargetValueMonitor`, which is also what `StepsManager` uses
// to fill its monitor table.
template <class Self, class Value>
std::unique_ptr<StepMonitor> ValueEffect<Self, Value>::CreateTargetMonitor() {
    return std::make_unique<typename Self::TargetValueMonitor>();
}

// Saves at both ends of the blend, 0 and 1. `CreateAction` calls this after setting the target,
// because the values to save belong to that target.
template <class Self, class Value>
void ValueEffect<Self, Value>::SetOrCreateDefaultValues() {
    SaveValuesAt(0);
    SaveValuesAt(1);
}

template <class Self, class Value>
void ValueEffect<Self, Value>::Describe(Host::Fields& fields) {
    BlendEffect::Describe(fields);
    fields("startValue", m_startValue);
    fields("endValue", m_endValue);
}

// The bodies of `ValueEffect` are in this source file, so other sources can link just against the
// instantiations listed here. A new effect built on `ValueEffect` needs its own line.
template class ValueEffect<RotationEffect, Host::Quaternion>;
template class ValueEffect<ScaleEffect, Host::Vector3>;
template class ValueEffect<ColorEffect, Host::Color>;
template class ValueEffect<OpacityEffect, float>;
template class ValueEffect<AnchorsEffect, AnchorEffectProps>;

// Fires in the first update at or after the start time, even if the clock jumped far past it,
// since the end time is not considered. The flag is set after the action, so an action that throws
// is tried again on the next update.
void TriggerEffect::OnUpdate() {
    if (!m_wasRun && IsEnabledInHierarchy() && GetStartTime(AnimTimeMode::Global) <= GetAnimation()->CurrentTime()) {
        DoAction();
        m_wasRun = true;
    }
}

// Creates the holder on first use and moves it back under the items root if its parent has
// changed. Even a plain lookup through `GetActionTemplates` can therefore alter the scene.
Host::SceneObject& EffectsGroup::Template() {
    if (!m_template) {
        Host::RectTransform& holder = AnchorUtility::CreatePivotTransform("_Template" + StepName());
        AnchorUtility::SetStretchedAnchors(holder);
        m_template = holder.Owner();
    }
    if (Host::Transform& root = ItemsRoot(); m_template->GetTransform().Parent() != &root) {
        m_template->GetTransform().SetParent(&root, Host::Keep::Local);
    }
    return *m_template;
}

// Adds to the templates already in the holder and does not look for duplicates, so `Copy` gets a
// new holder ready first. The animation is set before the values are copied.
void EffectsGroup::CopyTemplate(EffectsGroup& other) {
    for (Effect* original : other.GetActionTemplates()) {
        auto& copy = static_cast<Step&>(Template().AddComponent(CreateStep(KindOf(*original))));
        copy.SetAnimation(GetAnimation());
        copy.Copy(*original);
    }
}

std::vector<Effect*> EffectsGroup::GetActionTemplates() {
    return Template().GetComponents<Effect>();
}

// Matches the exact type: a template of a derived class is not found under its base class. Null
// when the kind has no template.
Effect* EffectsGroup::GetActionTemplate(std::type_index actionType) {
    for (Effect* action : GetActionTemplates()) {
        if (KindOf(*action) == actionType) {
            return action;
        }
    }
    return nullptr;
}

// Adds the template and then one effect for each living target. Returns null without changing
// anything if the kind is already there, which keeps the templates to one per kind.
Effect* EffectsGroup::AddActionType(std::type_index actionType) {
    if (GetActionTemplate(actionType) != nullptr) {
        return nullptr;
    }
    auto& added = static_cast<Effect&>(Template().AddComponent(CreateStep(actionType)));
    // The template stores values for the effects of its kind and is not meant to play, hence
    // disabled.
    added.SetEnabled(false);
    CreateActionForAllTargets(actionType);
    RefreshAnimation();
    return &added;
}

// Removes the effects of the kind from the targets along with the template, so no effect is left
// behind without its template.
bool EffectsGroup::RemoveActionType(std::type_index actionType) {
    Effect* action = GetActionTemplate(actionType);
    if (action == nullptr) {
        return false;
    }
    RemoveAllActionOfType(actionType);
    Host::DestroyImmediate(action);
    RefreshAnimation();
    return true;
}

// Creates one effect per template for the new target. A group with two targets and three kinds
// holds six effects; a third target adds three, in slots 6, 7 and 8. False if the target is
// already in the group.
bool EffectsGroup::AddTarget(Host::Transform& target) {
    if (ContainsTarget(target)) {
        return false;
    }
    m_targets.emplace_back(target);
    CreateAllActionsForTarget(target);
    RefreshAnimation();
    // Shared values and easing come after creation because both walk the items of the group and
    // have to find the new effects there.
    CopySharedValuesToTarget(target);
    OverrideEasingOfTarget(target);
    return true;
}

// Drops the target together with the effects that work on it. Children that are not effects, or
// that have another target, stay.
bool EffectsGroup::RemoveTarget(const Host::Transform& target) {
    std::erase_if(CachedItems(), [&](const Host::Ref<Step>& child) {
        auto* effect = dynamic_cast<Effect*>(child.Get());
        if (effect == nullptr || effect->Target() != &target) {
            return false;
        }
        // The effect is told before it is destroyed, while it is still intact. `OnRemoved` must
        // not add or remove entries of `CachedItems()`, as `erase_if` is walking that list.
        effect->OnRemoved();
        Host::DestroyImmediate(effect);
        return true;
    });
    std::erase(m_targets, Host::Ref<Host::Transform>(const_cast<Host::Transform&>(target)));
    RefreshAnimation();
    return true;
}

bool EffectsGroup::ContainsTarget(const Host::Transform& target) const {
    return std::ranges::any_of(m_targets,
                               [&](const Host::Ref<Host::Transform>& each) { return each.Get() == &target; });
}

// Makes an effect for one target, named after both: a target "Icon" with a `ScaleEffect` gives
// "Icon - Scale".
Effect& EffectsGroup::CreateAction(std::type_index kind, Host::Transform& target, bool createdTwice) {
    // Counted before the effect is added, so the count equals the index of the new item: the first
    // gets slot 0, the fourth slot 3.
    const int count = static_cast<int>(AnimItems().size());
    auto& action =
        static_cast<Effect&>(AddAnimationItem(kind, target.Name() + " - " + StepsManager::GetStepName(kind)));
    if (createdTwice) {
        action.OnCreated();
    }
    // Times and slot first, then the target, and the default values last, because these are
    // recorded from the target.
    SetupDefaultActionConfig(action, count);
    action.SetTarget(&target);
    action.SetOrCreateDefaultValues();
    return action;
}

void EffectsGroup::CreateAllActionsForTarget(Host::Transform& target) {
    for (Effect* original : GetActionTemplates()) {
        CreateAction(KindOf(*original), target, false);
    }
}

// Walks a copy of the targets, so changes to the list while effects are created do not disturb the
// loop. Targets whose object is gone are passed over.
void EffectsGroup::CreateActionForAllTargets(std::type_index actionType) {
    for (const auto& target : std::vector(m_targets)) {
        if (target) {
            CreateAction(actionType, *target, true);
        }
    }
}

// The new effect spans local time 0 to 1.
void EffectsGroup::SetupDefaultActionConfig(Step& action, int totalAnimItems) {
    action.SetStartTime(0, AnimTimeMode::Local);
    action.SetEndTime(1, AnimTimeMode::Local);
    action.SetSlot(totalAnimItems);
}

void EffectsGroup::RemoveAllActionOfType(std::type_index actionType) {
    std::erase_if(CachedItems(), [&](const Host::Ref<Step>& child) {
        // The null test must come first, as `KindOf` needs a living object. Entries without one
        // are kept here.
        if (!child || KindOf(*child) != actionType) {
            return false;
        }
        child->OnRemoved();
        Host::DestroyImmediate(child.Get());
        return true;
    });
}

// Hands the template's values to each effect of its kind, on all targets. The exact type match
// also meets the demand of `CopyActionValues` for an effect of the same class. False without a
// template of that kind.
bool EffectsGroup::OverrideAnimItemsByTemplate(std::type_index type) {
    Effect* original = GetActionTemplate(type);
    if (original == nullptr) {
        return false;
    }
    for (const auto& child : std::vector(AnimItems())) {
        if (KindOf(*child) == type) {
            static_cast<Effect&>(*child).CopyActionValues(*original);
        }
    }
    return true;
}

// Gives the effects of one target the shared values of their templates. An effect whose kind has
// no template keeps its own.
void EffectsGroup::CopySharedValuesToTarget(const Host::Transform& target) {
    for (const auto& child : std::vector(AnimItems())) {
        auto* effect = dynamic_cast<Effect*>(child.Get());
        if (effect != nullptr && effect->Target() == &target) {
            if (Effect* original = GetActionTemplate(KindOf(*effect))) {
                effect->CopySharedValues(*original);
            }
        }
    }
}

// Imposes the group's easing on its steps, replacing any easing they had. It throws at the first
// step that is not a `BlendEffect`; steps before that one have the new easing by then.
void EffectsGroup::OverrideEasing() {
    for (const auto& child : std::vector(AnimItems())) {
        auto* blend = dynamic_cast<BlendEffect*>(child.Get());
        if (blend == nullptr) {
            throw Support::InvalidCastException("The group '" + StepName() + "' holds a step that does not blend.");
        }
        blend->CopyEasing(m_easing.useEaseCustom, m_easing.easeCustom, m_easing.easeType);
    }
}

// Applies the easing to the whole group, not just to the given target, so an easing set on a
// single effect is also overwritten when `AddTarget` runs.
void EffectsGroup::OverrideEasingOfTarget(const Host::Transform&) {
    OverrideEasing();
}

// Called for its side effect: the holder exists and sits under the items root after each refresh.
void EffectsGroup::Refresh() {
    Group::Refresh();
    (void)Template();
}

void EffectsGroup::OnRemoved() {
    Group::OnRemoved();
    m_targets.clear();
    // Tests the reference directly, because `Template()` would create a holder merely to destroy
    // it.
    if (m_template) {
        Host::DestroyImmediate(m_template.Get());
    }
    ForgetTemplate();
}

// The source loses its `const` because reading its templates goes through `Template()`, which may
// create or move its holder. The targets are shared with the source, not cloned.
void EffectsGroup::Copy(const Step& other) {
    auto& group = const_cast<EffectsGroup&>(Expect<EffectsGroup>(other));
    Group::Copy(group);
    m_targets = group.m_targets;
    // Comes before `Template()` so that the copied effects go into a newly made holder and not
    // next to templates from before.
    ForgetTemplate();
    (void)Template();
    CopyTemplate(group);
    m_easing = group.m_easing;
}

// The group's own curve is mirrored as well, so a later `OverrideEasing` hands out a curve that
// runs in the inverted direction.
void EffectsGroup::Invert(bool invertTime) {
    Group::Invert(invertTime);
    Utils::Easing::InvertCustom(m_easing.easeCustom);
}

void EffectsGroup::Describe(Host::Fields& fields) {
    Group::Describe(fields);
    fields("template", m_template);
    fields("targets", m_targets);
    fields("useEaseCustom", m_easing.useEaseCustom);
    fields("easeCustom", m_easing.easeCustom);
    fields("easeType", m_easing.easeType);
}

namespace StepsManager {

namespace {

// The built-in kinds, to which the `Add...` functions append. Lookups search from the front by
// type, so each type should occur once per list. `UniformEffect` is a blend step without an entry
// among the monitors.
struct Tables {
    std::vector<StepData> blendSteps{{typeid(AnchorsEffect), true}, {typeid(PositionEffect), true},
                                     {typeid(ScaleEffect)},         {typeid(RotationEffect)},
                                     {typeid(ColorEffect)},         {typeid(OpacityEffect)},
                                     {typeid(UniformEffect), true}, {typeid(TransformEffect), true}};
    std::vector<StepMonitorData> blendMonitors{
        Entry<TransformEffect>(), Entry<AnchorsEffect>(), Entry<PositionEffect>(), Entry<ScaleEffect>(),
        Entry<RotationEffect>(),  Entry<ColorEffect>(),   Entry<OpacityEffect>()};
    std::vector<StepData> triggerSteps{{typeid(ParticleSpawnerEffect)}, {typeid(SceneObjectEnablerEffect)},
                                       {typeid(ParticlePlayerEffect)},  {typeid(ParticleStopperEffect)},
                                       {typeid(CallbackEffect)},        {typeid(AnimatorEffect)}};
    std::vector<std::pair<std::type_index, std::string>> names{{typeid(Group), "Group"},
                                                               {typeid(EffectsGroup), "Transition"},
                                                               {typeid(Effect), "Effect"},
                                                               {typeid(BlendEffect), "Blend Effect"},
                                                               {typeid(TriggerEffect), "Trigger Effect"},
                                                               {typeid(AnchorsEffect), "Anchors"},
                                                               {typeid(PositionEffect), "Position"},
                                                               {typeid(ScaleEffect), "Scale"},
                                                               {typeid(RotationEffect), "Rotation"},
                                                               {typeid(TransformEffect), "Transform"},
                                                               {typeid(ColorEffect), "Color"},
                                                               {typeid(OpacityEffect), "Opacity"},
                                                               {typeid(UniformEffect), "Uniform"},
                                                               {typeid(ParticleSpawnerEffect), "Particle Spawner"},
                                                               {typeid(SceneObjectEnablerEffect), "Object Enabler"},
                                                               {typeid(ParticlePlayerEffect), "Particle Player"},
                                                               {typeid(ParticleStopperEffect), "Particle Stopper"},
                                                               {typeid(CallbackEffect), "Callback"},
                                                               {typeid(AnimatorEffect), "Animator"}};

    // Ties a kind to its monitor type and to a function that makes such a monitor, so the three
    // cannot get out of step in the table.
    template <class T>
    static StepMonitorData Entry() {
        return {typeid(T), typeid(typename T::TargetValueMonitor), &MakeMonitor<typename T::TargetValueMonitor>};
    }
};

// The tables come from `Host::PerRuntime` and not from a global variable, so added kinds belong to
// the runtime in which they were registered.
Tables& GetTables() {
    return Host::PerRuntime<Tables>();
}

// The pointer leads into the vector and becomes invalid when a later registration makes the vector
// grow. Use it at once and don't store it.
const StepData* FindStep(const std::vector<StepData>& steps, std::type_index type) {
    const auto found = std::ranges::find(steps, type, &StepData::StepType);
    return found != steps.end() ? &*found : nullptr;
}

// The first registration wins: a kind already in this list is ignored, along with its new name. An
// empty name falls back to the qualified type name.
void AddStepData(std::vector<StepData>& steps, std::type_index stepType, const std::string& visibleName) {
    if (FindStep(steps, stepType) != nullptr) {
        return;
    }
    steps.push_back({stepType});
    auto& names = GetTables().names;
    // Names are shared by all lists, so a kind that already has one, such as a blend step now
    // registered as a trigger step, is refused with an exception.
    if (std::ranges::find(names, stepType, &std::pair<std::type_index, std::string>::first) != names.end()) {
        throw Support::ArgumentException("The step kind '" + Host::QualifiedName(stepType) + "' has a name already.");
    }
    names.emplace_back(stepType, visibleName.empty() ? Host::QualifiedName(stepType) : visibleName);
}

} // namespace

const std::vector<StepData>& BlendStepsData() {
    return GetTables().blendSteps;
}

const std::vector<StepData>& TriggerStepsData() {
    return GetTables().triggerSteps;
}

const std::vector<StepMonitorData>& BlendMonitorsData() {
    return GetTables().blendMonitors;
}

const StepData* GetBlendStepData(std::type_index type) {
    return FindStep(GetTables().blendSteps, type);
}

const StepData* GetInstantStepData(std::type_index type) {
    return FindStep(GetTables().triggerSteps, type);
}

// Searches by the type of the monitor, not of the step. If several steps share a monitor type, the
// first entry is returned. The pointer is valid until the monitor table grows.
const StepMonitorData* GeMonitorData(std::type_index monitorType) {
    const auto& monitors = GetTables().blendMonitors;
    const auto found = std::ranges::find(monitors, monitorType, &StepMonitorData::StepMonitorType);
    return found != monitors.end() ? &*found : nullptr;
}

// Falls back to the qualified type name, so an unregistered kind still gets a usable label.
std::string GetStepName(std::type_index type) {
    const auto& names = GetTables().names;
    const auto found = std::ranges::find(names, type, &std::pair<std::type_index, std::string>::first);
    return found != names.end() ? found->second : Host::QualifiedName(type);
}

void AddBlendingStepData(std::type_index blendingStepType, const std::string& visibleName) {
    AddStepData(GetTables().blendSteps, blendingStepType, visibleName);
}

void AddTriggerStepData(std::type_index triggerStepType, const std::string& visibleName) {
    AddStepData(GetTables().triggerSteps, triggerStepType, visibleName);
}

// At most one monitor per step kind: a second registration for the same step is ignored.
void AddMonitorStepData(std::type_index stepType, std::type_index stepMonitorType, MonitorFactory create) {
    auto& monitors = GetTables().blendMonitors;
    if (std::ranges::find(monitors, stepType, &StepMonitorData::StepType) == monitors.end()) {
        monitors.push_back({stepType, stepMonitorType, create});
    }
}

} // namespace StepsManager

NativeGraphicObject::NativeGraphicObject(Host::Graphic& graphic) : m_graphic(graphic) {}

// With `searchInChild` the object itself is tried first, then its children, including inactive
// ones. Null if no graphic is found, so callers have to check.
std::shared_ptr<IGraphicObject> NativeGraphicObject::Load(const Host::Transform& root, bool searchInChild) {
    Host::Graphic* graphic = searchInChild ? root.Owner().GetComponentInChildren<Host::Graphic>(Host::Inactive::Include)
                                           : root.Owner().GetComponent<Host::Graphic>();
    return graphic != nullptr ? std::make_shared<NativeGraphicObject>(*graphic) : nullptr;
}

Host::Color NativeGraphicObject::GetColor() const {
    return m_graphic->color;
}

// The given alpha scales the present one instead of replacing it: 0.5 on a graphic at 0.8 gives
// 0.4. `SetAlpha` sets it outright.
void NativeGraphicObject::SetColor(Host::Color color) {
    m_graphic->color = {color.r, color.g, color.b, color.a * m_graphic->color.a};
}

float NativeGraphicObject::Alpha() const {
    return m_graphic->color.a;
}

void NativeGraphicObject::SetAlpha(float alpha) {
    m_graphic->color.a = alpha;
}

std::shared_ptr<Host::Material> NativeGraphicObject::GetMaterial() const {
    return m_graphic->material;
}

void NativeGraphicObject::SetMaterial(std::shared_ptr<Host::Material> material) {
    m_graphic->material = std::move(material);
}

namespace GraphicObjectLoader {

std::shared_ptr<IGraphicObject> Load(const Host::Transform& transform, bool recursive) {
    return NativeGraphicObject::Load(transform, recursive);
}

std::shared_ptr<IGraphicObject> LoadNative(const Host::Transform& transform, bool recursive) {
    return NativeGraphicObject::Load(transform, recursive);
}

} // namespace GraphicObjectLoader

namespace AnimationMathUtility {

double Abs(double value) {
    return std::abs(value);
}

// `t` is not clamped, so values beyond the ends extrapolate: from 0 to 10 at 1.2 gives 12, which
// lets an overshooting ease go past its target.
Host::Vector3 Lerp(Host::Vector3 from, Host::Vector3 to, float t) {
    return from * (1 - t) + to * t;
}

float Lerp(float from, float to, float t) {
    return to * t + (1 - t) * from;
}

// The position of `t` between `from` and `to` as a linear share, held within 0 and 1: 3 between 2
// and 6 gives 0.25, and 9 gives 1. `from` and `to` must differ, as their difference is the
// divisor.
float SmoothStep(float from, float to, float t) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}

// An exact comparison without tolerance, unlike `IsEquals`.
bool IsZero(float value) {
    return value == 0;
}

// A difference of exactly `kEpsilon` still counts as equal. The tolerance is absolute and does not
// grow with the size of the values.
bool IsEquals(float a, float b) {
    return std::abs(a - b) <= kEpsilon;
}

} // namespace AnimationMathUtility

namespace AnimationTransformUtility {

Host::RectTransform& CreateRectTransform(const std::string& name) {
    return Host::RectTransform::CreateObject(name);
}

// The cast relies on `ConvertTransformToRectTransform` returning a `RectTransform`. Callers should
// go on with the returned reference, not with the one they passed in.
Host::RectTransform& GetAddRectTransform(Host::Transform& transform) {
    return static_cast<Host::RectTransform&>(AnchorUtility::ConvertTransformToRectTransform(transform));
}

Host::RectTransform& GetAddRectTransform(Host::SceneObject& object) {
    return GetAddRectTransform(object.GetTransform());
}

} // namespace AnimationTransformUtility

} // namespace Orvane::GUIAnimation
