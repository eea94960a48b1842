#pragma once

#include "engine/board/Forward.h"
#include "engine/goals/IGoal.h"
#include "host/ui/Graphic.h"

namespace Vesk::Data::Modifiers {
class TaggedGoalAreaData;
}

namespace M3Core {

/// A goal's text as its kind writes it ("5 / 8,000"), its numbers in the form of the player's language.
[[nodiscard]] std::string GoalCountText(const Vesk::Goals::IGoal& goal);

/// Shows a goal as it stands: its icon and what remains of it.
class LevelGoal : public Host::Component {
public:
    virtual void Setup(Vesk::Goals::IGoal& goal);
    /// Also shows the icon of the area's own goal, on top. The area may be null.
    virtual void SetupTaggedGoal(const Vesk::Data::Modifiers::TaggedGoalAreaData* area, Vesk::Goals::IGoal& goal);

    void Describe(Host::Fields& fields) override;

protected:
    void OnCompleted();

    Host::Ref<Host::Text> m_countText;
    Host::Ref<Host::Transform> m_goalObjectParent;

    void SetupCounter(int amount);

private:
    /// Fills the parent with a copy of the template.
    static Host::SceneObject& SpawnAt(const Host::SceneObject& goalTemplate, Host::Transform& parent);

    Host::Ref<Host::SceneObject> m_tick;
};

/// Follows its goal, a second late, so that the counter changes when the collected piece has arrived.
class HUDGoal : public LevelGoal {
public:
    void Setup(Vesk::Goals::IGoal& goal) override;
    void SetupTaggedGoal(const Vesk::Data::Modifiers::TaggedGoalAreaData* area, Vesk::Goals::IGoal& goal) override;
    /// Moves the counter into that label.
    void SetAmountText(Host::Text& label);
    /// Whether a count that the goal has reached is still to be shown.
    [[nodiscard]] bool IsCounting() const { return m_countsToShow > 0; }

    void OnDisable() override { m_subscriptions.clear(); }

protected:
    virtual void OnGoalCompleted(Vesk::Goals::IGoal& goal);
    Support::Coroutine CompleteAfter(float seconds);

private:
    /// Shows the goal's count a second late.
    void UpdateGoal(Vesk::Goals::IGoal& goal);
    Support::Coroutine ShowCountLater(std::string text);

    std::vector<Support::Subscription> m_subscriptions;
    int m_countsToShow = 0;
};

/// What the level popups and the HUD read off a level's goals.
class Match3LevelUtils {
public:
    /// The tag of the first area that the goal is bound to.
    [[nodiscard]] static std::optional<std::string> TryGetCompositeGoalTag(const Vesk::Goals::IGoal& goal);
};

} // namespace M3Core
