/*
 * Keeps the tree of timed steps: their windows, the children of groups, and how subtrees are
 * copied, inverted and removed. A step stores its start and end as fractions of its parent's
 * window, while a root's are absolute; global times are computed through the chain of parents, so
 * they need the links that Init sets. The children of a group are the step components on its items
 * root object. The list of them is only a cache that is refilled when empty, so code that adds or
 * removes components must have it cleared, usually through RefreshAnimation.
 */
#include "framework/ui/stepanimation/Step.h"

#include "framework/ui/stepanimation/AnchorUtility.h"
#include "framework/ui/stepanimation/Animation.h"
#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "host/platform/Platform.h"
#include "host/ui/RectTransform.h"

#include <algorithm>

namespace Orvane::GUIAnimation {

bool IsRunTime() {
    return Host::GetPlatform().kind != Host::PlatformKind::Editor;
}

// A kind that is not registered and a registered one that is no step end in the same exception, so
// callers need not check for null.
std::shared_ptr<Step> CreateStep(std::type_index type) {
    const Host::TypeRegistry::Entry* entry = Host::GetTypes().Find(type);
    auto step = entry != nullptr ? std::dynamic_pointer_cast<Step>(entry->create()) : nullptr;
    if (!step) {
        throw Support::ArgumentException("'" + Host::QualifiedName(type) + "' is no registered kind of step.");
    }
    return step;
}

// With a root group from 2 to 6, a stored start of 0.5 is the global time 2 + 0.5 * 4 = 4.
float Step::GetStartTime(AnimTimeMode mode) const {
    const Group* parent = GetParent();
    return mode == AnimTimeMode::Global && parent != nullptr ? parent->NormalizedToAbsoluteTime(m_startTime)
                                                             : m_startTime;
}

// The end stays where it is, so moving the start changes the duration.
void Step::SetStartTime(float time, AnimTimeMode mode) {
    m_startTime = mode == AnimTimeMode::Global ? AbsoluteToNormalizedTime(time) : time;
}

float Step::GetEndTime(AnimTimeMode mode) const {
    const Group* parent = GetParent();
    return mode == AnimTimeMode::Global && parent != nullptr ? parent->NormalizedToAbsoluteTime(m_endTime) : m_endTime;
}

void Step::SetEndTime(float time, AnimTimeMode mode) {
    m_endTime = mode == AnimTimeMode::Global ? AbsoluteToNormalizedTime(time) : time;
}

float Step::GetDuration(AnimTimeMode mode) const {
    return mode == AnimTimeMode::Local ? m_endTime - m_startTime
                                       : GetEndTime(AnimTimeMode::Global) - GetStartTime(AnimTimeMode::Global);
}

// Keeps the start and moves the end. A global duration is only a length, so dividing by the
// parent's length is enough: 2 in a group of length 4 becomes 0.5.
void Step::SetDuration(float duration, AnimTimeMode mode) {
    if (const Group* parent = GetParent(); parent != nullptr && mode == AnimTimeMode::Global) {
        duration /= parent->GetDuration(AnimTimeMode::Global);
    }
    m_endTime = m_startTime + duration;
}

// Mirrors the window within the parent's 0..1: from 0.2 to 0.5 becomes from 0.5 to 0.8. A root is
// left alone, since its times are not fractions.
void Step::Invert(bool invertTime) {
    if (invertTime && GetParent() != nullptr) {
        const float duration = GetDuration(AnimTimeMode::Local);
        m_startTime = 1 - m_endTime;
        m_endTime = m_startTime + duration;
    }
}

// The reverse of Group::NormalizedToAbsoluteTime. The result is not clamped: in a group from 2 to
// 6, time 7 gives 1.25.
float Step::AbsoluteToNormalizedTime(float absoluteTime) const {
    const Group* parent = GetParent();
    if (parent == nullptr) {
        return absoluteTime;
    }
    const float start = parent->GetStartTime(AnimTimeMode::Global);
    return (absoluteTime - start) / (parent->GetEndTime(AnimTimeMode::Global) - start);
}

void Step::SetAnimation(Animation* animation) {
    m_animation = animation;
}

Group* Step::GetParent() const {
    return m_parent.Get();
}

void Step::SetParent(Group* parent) {
    m_parent = parent;
}

bool Step::IsEnabledInHierarchy() const {
    for (const Step* step = this; step != nullptr; step = step->GetParent()) {
        if (!step->m_isEnabled) {
            return false;
        }
    }
    return true;
}

void Step::ScaleTime(float scale) {
    m_startTime *= scale;
    m_endTime *= scale;
}

void Step::SaveValues() {
    SaveValuesAt(0);
    SaveValuesAt(1);
}

void Step::OnCreated() {
    m_editorColor = {};
}

// The parent is not copied, so the copy has to be linked into its own group by Init. The animation
// does come from the other step.
void Step::Copy(const Step& other) {
    m_startTime = other.m_startTime;
    m_endTime = other.m_endTime;
    m_slot = other.m_slot;
    m_stepName = other.m_stepName;
    m_isEnabled = other.m_isEnabled;
    m_animation = other.m_animation;
    m_editorColor = other.m_editorColor;
}

void Step::Init(Animation* animation, Group* parent) {
    m_animation = animation;
    m_parent = parent;
}

// The animation and the parent are not described here; Init sets both.
void Step::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("startTime", m_startTime);
    fields("endTime", m_endTime);
    fields("slot", m_slot);
    fields("stepName", m_stepName);
    fields("isEnabled", m_isEnabled);
    fields("editorColor", m_editorColor);
}

Host::Transform& Group::ItemsRoot() {
    EnsureItemsRoot();
    return *m_itemsRoot;
}

void Group::EnsureItemsRoot() {
    if (!m_itemsRoot) {
        Host::RectTransform& root = AnchorUtility::CreatePivotTransform(StepName() + "_Group");
        AnchorUtility::SetStretchedAnchors(root);
        m_itemsRoot = root;
    }
    // Attached again only when it hangs elsewhere, so that siblings keep their order.
    if (m_itemsRoot->Parent() != &GetTransform()) {
        m_itemsRoot->SetParent(&GetTransform(), Host::Keep::Local);
    }
    // Set on every call, so the object's name follows a renamed step.
    m_itemsRoot->Owner().SetName(StepName() + "Effects");
}

// Filled only while empty. Refreshing clears this same list, so loops whose body may refresh go
// over a copy of it.
const std::vector<Host::Ref<Step>>& Group::AnimItems() {
    if (m_animItems.empty()) {
        for (Step* step : ItemsRoot().Owner().GetComponents<Step>()) {
            m_animItems.emplace_back(step);
        }
    }
    return m_animItems;
}

// Each turn maps the time from one group's window into that of its parent. In a root from 0 to 10
// and a group from 0.2 to 0.6, time 0.5 becomes 0.4 and then 4.
float Group::NormalizedToAbsoluteTime(float time) const {
    for (const Group* group = this; group != nullptr; group = group->GetParent()) {
        time = group->StartTime() + time * (group->EndTime() - group->StartTime());
    }
    return time;
}

// Fits the root's window to the animation's ending time and keeps the children's absolute times.
// With a root from 0 to 2 stretched to 4, a child from 0.5 to 1 becomes 0.25 to 0.5, which is
// still 1 to 2. Deeper steps are fractions of those children and need no scaling.
void Group::OnAnimationStartPlaying() {
    if (GetParent() != nullptr) {
        return;
    }
    const float newEnd = GetAnimation()->GetEndingTime();
    // A tree that ends at 0 has nothing to stretch, and scaling by it would spoil every time below.
    if (newEnd == 0) {
        return;
    }
    const float oldEnd = EndTime();
    SetEndTime(newEnd, AnimTimeMode::Global);
    for (const auto& child : AnimItems()) {
        child->ScaleTime(oldEnd / newEnd);
    }
}

Step& Group::AddAnimationItem(std::type_index type, std::string name) {
    if (name.empty()) {
        name = Host::QualifiedName(type);
    }
    auto& step = static_cast<Step&>(ItemsRoot().Owner().AddComponent(CreateStep(type)));
    step.SetStepName(std::move(name));
    step.OnCreated();
    RefreshAnimation();
    return step;
}

Step& Group::AddAndCopyAnimationItem(const Step& animItem, Group* newParent) {
    auto& copy = static_cast<Step&>(ItemsRoot().Owner().AddComponent(CreateStep(typeid(animItem))));
    copy.SetAnimation(GetAnimation());
    copy.Copy(animItem);
    // Has to follow Copy, which overwrites the animation with that of the source.
    if (newParent != nullptr) {
        copy.Init(GetAnimation(), newParent);
    }
    RefreshAnimation();
    return copy;
}

void Group::AddAndCopyAnimationItems(std::vector<Step*> animItems, bool calculateContainerTime) {
    float start = 999999, end = 0;
    for (const Step* step : animItems) {
        start = std::min(start, step->GetStartTime(AnimTimeMode::Global));
        end = std::max(end, step->GetEndTime(AnimTimeMode::Global));
    }
    // The container's window comes first, because the global times of the copies are converted
    // against it below.
    if (calculateContainerTime) {
        SetStartTime(start, AnimTimeMode::Global);
        SetEndTime(end, AnimTimeMode::Global);
    }
    // Earlier steps choose their slots first; steps with equal starts keep their given order.
    std::ranges::stable_sort(animItems, {}, [](const Step* step) { return step->GetStartTime(AnimTimeMode::Global); });
    for (const Step* step : animItems) {
        // Looked up before the copy is added, since the copy arrives with the slot of its source
        // and would count as taking it.
        const int slot = GetFirstFreeSlot(0, 999);
        Step& copy = AddAndCopyAnimationItem(*step, this);
        copy.SetStartTime(step->GetStartTime(AnimTimeMode::Global), AnimTimeMode::Global);
        copy.SetEndTime(step->GetEndTime(AnimTimeMode::Global), AnimTimeMode::Global);
        copy.SetSlot(slot);
    }
    RefreshAnimation();
}

// The first refresh brings the list in line with the components, and the last drops the destroyed
// item from it. An item of another group is left untouched.
void Group::RemoveAnimItem(Step& item) {
    RefreshAnimation();
    if (std::ranges::find(AnimItems(), Host::Ref<Step>(item)) != AnimItems().end()) {
        item.OnRemoved();
        Host::DestroyImmediate(&item);
    }
    RefreshAnimation();
}

// Does not touch this group's own list, so the caller must have emptied it for the copies to be
// found. A child that is a group copies its own children in turn.
void Group::CopyCollection(Group& other) {
    for (const auto& child : std::vector(other.AnimItems())) {
        const Step& original = *child;
        auto& copy = static_cast<Step&>(ItemsRoot().Owner().AddComponent(CreateStep(typeid(original))));
        copy.Copy(*child);
    }
}

// With slots 0, 1 and 3 taken, a search from 0 gives 2. When all below max are taken, max is
// returned without being checked.
int Group::GetFirstFreeSlot(int min, int max) {
    if (min >= max) {
        return min;
    }
    for (int slot = min; slot < max; ++slot) {
        if (std::ranges::none_of(AnimItems(), [&](const Host::Ref<Step>& child) { return child->Slot() == slot; })) {
            return slot;
        }
    }
    return max;
}

// Null when the item is not in the source group. Times are copied as fractions, so in a target of
// another length the copy has other global times.
Step* Group::CopyItem(Group& target, Group& source, Step& sourceItem, bool /*isRecursive*/) {
    if (std::ranges::find(source.AnimItems(), Host::Ref<Step>(sourceItem)) == source.AnimItems().end()) {
        return nullptr;
    }
    Step& copy = target.AddAnimationItem(typeid(sourceItem), {});
    copy.Copy(sourceItem);
    return &copy;
}

// On success the source item is destroyed, so callers must go on with the returned step.
Step* Group::MoveItem(Group& target, Group& source, Step& sourceItem) {
    Step* copy = CopyItem(target, source, sourceItem, false);
    if (copy != nullptr) {
        source.RemoveAnimItem(sourceItem);
    }
    return copy;
}

void Group::Refresh() {
    EnsureItemsRoot();
    // AnimItems reads the components again only when the list is empty.
    m_animItems.clear();
    for (const auto& child : std::vector(AnimItems())) {
        child->Refresh();
    }
}

void Group::OnRemoved() {
    for (const auto& child : std::vector(AnimItems())) {
        child->OnRemoved();
    }
    for (const auto& child : std::vector(m_animItems)) {
        if (child) {
            child->OnRemoved();
            Host::DestroyImmediate(child.Get());
        }
    }
    m_animItems.clear();
    if (m_itemsRoot) {
        Host::DestroyImmediate(&m_itemsRoot->Owner());
    }
    // Lets a later call of ItemsRoot make a new object.
    m_itemsRoot = nullptr;
}

// Children receive the time unchanged, not converted to their own windows.
void Group::SaveValuesAt(float localTimeNormalized) {
    for (const auto& child : std::vector(AnimItems())) {
        child->SaveValuesAt(localTimeNormalized);
    }
}

void Group::Copy(const Step& other) {
    Step::Copy(Expect<Group>(other));
    // Forgotten before the children are copied, so that they go under a new root and not the
    // former one. Step::Copy has run by then, so the new root is named after the copied step name.
    m_itemsRoot = nullptr;
    m_animItems.clear();
    EnsureItemsRoot();
    // The source cannot be const here, as AnimItems may fill its list and create its root.
    CopyCollection(const_cast<Group&>(static_cast<const Group&>(other)));
}

// Children mirror their times even when the group keeps its own window, as that is what reverses
// their order within it.
void Group::Invert(bool invertTime) {
    Step::Invert(invertTime);
    for (const auto& child : std::vector(AnimItems())) {
        child->Invert(true);
    }
}

void Group::Init(Animation* animation, Group* parent) {
    Step::Init(animation, parent);
    EnsureItemsRoot();
    for (const auto& child : std::vector(AnimItems())) {
        child->Init(animation, this);
    }
}

void Group::Describe(Host::Fields& fields) {
    Step::Describe(fields);
    fields("itemsRoot", m_itemsRoot);
}

// Without an animation only this group and the steps below it are refreshed.
void Group::RefreshAnimation() {
    if (Animation* animation = GetAnimation()) {
        animation->RefreshAndInit();
    } else {
        Refresh();
    }
}

} // namespace Orvane::GUIAnimation
