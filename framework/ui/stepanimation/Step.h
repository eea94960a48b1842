#pragma once

#include "host/Math.h"
#include "host/scene/Transform.h"

#include <string>
#include <typeindex>
#include <vector>

namespace Orvane::GUIAnimation {

class Animation;
class Group;

/// Seconds on the animation's clock, or a share of the parent group's span.
enum class AnimTimeMode { Global, Local };

inline std::string_view EnumNames(AnimTimeMode) {
    return "Global Local";
}

/// The time window of a node of a step tree.
class IStep {
public:
    virtual ~IStep() = default;

    [[nodiscard]] virtual float GetStartTime(AnimTimeMode mode) const = 0;
    virtual void SetStartTime(float time, AnimTimeMode mode) = 0;
    [[nodiscard]] virtual float GetEndTime(AnimTimeMode mode) const = 0;
    virtual void SetEndTime(float time, AnimTimeMode mode) = 0;
    [[nodiscard]] virtual float GetDuration(AnimTimeMode mode) const = 0;
    virtual void SetDuration(float duration, AnimTimeMode mode) = 0;
    virtual void Invert(bool invertTime) = 0;
};

/// A node of a step animation. Its times are shares of its parent's span; only the root, which has no parent, keeps
/// seconds.
class Step : public Host::Component, public IStep {
public:
    [[nodiscard]] float GetStartTime(AnimTimeMode mode) const final;
    void SetStartTime(float time, AnimTimeMode mode) final;
    [[nodiscard]] float GetEndTime(AnimTimeMode mode) const final;
    void SetEndTime(float time, AnimTimeMode mode) final;
    [[nodiscard]] float GetDuration(AnimTimeMode mode) const override;
    void SetDuration(float duration, AnimTimeMode mode) final;
    /// With `invertTime` and a parent, mirrors the window inside the parent's span.
    void Invert(bool invertTime) override;

    [[nodiscard]] float StartTime() const { return m_startTime; }
    [[nodiscard]] float EndTime() const { return m_endTime; }
    [[nodiscard]] int Slot() const { return m_slot; }
    void SetSlot(int timelineIdx) { m_slot = timelineIdx; }
    [[nodiscard]] virtual std::string StepName() { return m_stepName; }
    virtual void SetStepName(std::string name) { m_stepName = std::move(name); }
    [[nodiscard]] bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool enabled) { m_isEnabled = enabled; }
    [[nodiscard]] Host::Color EditorColor() const { return m_editorColor; }
    void SetEditorColor(Host::Color color) { m_editorColor = color; }
    [[nodiscard]] Animation* GetAnimation() const { return m_animation.Get(); }
    void SetAnimation(Animation* animation);
    [[nodiscard]] Group* GetParent() const;
    void SetParent(Group* parent);

    /// True when this step and all its ancestors are enabled.
    [[nodiscard]] bool IsEnabledInHierarchy() const;
    void ScaleTime(float scale);
    /// From a share of the parent's span to seconds; the time itself for the root.
    [[nodiscard]] float AbsoluteToNormalizedTime(float absoluteTime) const;

    virtual void Refresh() = 0;
    /// The step is leaving the tree: it lets go of the objects it made.
    virtual void OnRemoved() = 0;
    /// Records the target's state as the start value below 0.5, else as the end value.
    virtual void SaveValuesAt(float localTimeNormalized) = 0;
    virtual void SaveValues();
    virtual void OnCreated();
    /// Copies the stored values of a step of the same kind, but not its parent.
    virtual void Copy(const Step& other);
    virtual void Init(Animation* animation, Group* parent);

    void Describe(Host::Fields& fields) override;

protected:
    /// Throws unless `other` is a `T`.
    template <class T>
    static const T& Expect(const Step& other) {
        const auto* typed = dynamic_cast<const T*>(&other);
        if (typed == nullptr) {
            throw Support::InvalidCastException("A step can only copy a step of its own kind.");
        }
        return *typed;
    }

private:
    float m_startTime = 0;
    float m_endTime = 1;
    int m_slot = 0;
    std::string m_stepName = "Step";
    bool m_isEnabled = true;
    Host::Color m_editorColor;
    Host::Ref<Animation> m_animation;
    Host::Ref<Group> m_parent;
};

/// A step whose children are the steps carried by its items root, a child object named after it.
class Group : public Step {
public:
    /// Ensures it.
    [[nodiscard]] Host::Transform& ItemsRoot();
    /// The children, read from the items root when the cache is empty.
    [[nodiscard]] const std::vector<Host::Ref<Step>>& AnimItems();

    /// From a share of this group's span to seconds.
    [[nodiscard]] float NormalizedToAbsoluteTime(float time) const;
    /// Stretches the root to the ending time once, keeping its children where they are in seconds.
    void OnAnimationStartPlaying();

    /// An empty name stands for the kind's full name. Refreshes the animation.
    Step& AddAnimationItem(std::type_index type, std::string name);
    template <std::derived_from<Step> T>
    T& AddAnimationItem(std::string name = {}) {
        return static_cast<T&>(AddAnimationItem(typeid(T), std::move(name)));
    }
    Step& AddAndCopyAnimationItem(const Step& animItem, Group* newParent);
    void AddAndCopyAnimationItems(std::vector<Step*> animItems, bool calculateContainerTime);
    /// Ignores a step that is not a child.
    void RemoveAnimItem(Step& item);
    void CopyCollection(Group& other);
    /// The first slot from `min` up to `max` that no child takes; `max` when all are taken.
    [[nodiscard]] int GetFirstFreeSlot(int min, int max);

    /// Null when `sourceItem` is not a child of `source`.
    static Step* CopyItem(Group& target, Group& source, Step& sourceItem, bool isRecursive);
    static Step* MoveItem(Group& target, Group& source, Step& sourceItem);

    void Refresh() override;
    void OnRemoved() override;
    void SaveValuesAt(float localTimeNormalized) override;
    void Copy(const Step& other) override;
    void Invert(bool invertTime) override;
    void Init(Animation* animation, Group* parent) override;
    void Describe(Host::Fields& fields) override;

protected:
    /// The cache as it stands, without reading it again.
    [[nodiscard]] std::vector<Host::Ref<Step>>& CachedItems() { return m_animItems; }
    void RefreshAnimation();

private:
    void EnsureItemsRoot();

    Host::Ref<Host::Transform> m_itemsRoot;
    std::vector<Host::Ref<Step>> m_animItems;
};

/// A new step of a registered kind, not yet on an object.
[[nodiscard]] std::shared_ptr<Step> CreateStep(std::type_index type);

/// Whether the game runs, rather than an editor previewing it.
[[nodiscard]] bool IsRunTime();

} // namespace Orvane::GUIAnimation
