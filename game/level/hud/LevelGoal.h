#pragma once

#include "engine/goals/IGoal.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"

namespace Vesk {
class Level;
}

namespace Vesk::Data::Modifiers {
class TaggedGoalAreaData;
}

namespace M3Core {

/// Shows one goal: its icon, a counter, and a tick once it is met.
class LevelGoal : public Host::Component {
public:
    virtual void Setup(Vesk::Goals::IGoal& goal);
    /// The icon of the area's own goal goes on top.
    virtual void SetupTaggedGoal(const Vesk::Data::Modifiers::TaggedGoalAreaData* area, Vesk::Goals::IGoal& goal);
    void OnCompleted();

    void Describe(Host::Fields& fields) override;

protected:
    Host::Ref<Host::Text> m_countText;

private:
    void SpawnIcon(const Host::SceneObject* icon);

    Host::Ref<Host::Transform> m_goalObjectParent;
    Host::Ref<Host::SceneObject> m_tick;
};

/// A goal view that follows its goal. It lags a second, the time that a collected piece takes to fly to it.
class HUDGoal : public LevelGoal {
public:
    void Setup(Vesk::Goals::IGoal& goal) override;
    void SetupTaggedGoal(const Vesk::Data::Modifiers::TaggedGoalAreaData* area, Vesk::Goals::IGoal& goal) override;
    /// Hides the view's own counter, for a list item that has one.
    void HideCounter() { m_countText->Owner().SetActive(false); }

    void OnDisable() override { m_subscriptions.clear(); }

private:
    Support::Coroutine WriteLater(std::string text);
    Support::Coroutine CompleteLater();

    std::vector<Support::Subscription> m_subscriptions;
};

/// Makes a view of `goal` under `parent`, as a plain goal or as one that is bound to an area.
LevelGoal& SetupLevelGoal(const Host::SceneObject& viewTemplate, const Vesk::Level& level, Vesk::Goals::IGoal& goal, Host::Transform& parent);

/// Lays the level's goals out in rows, each after the first with one goal more. Those that do not fit are not shown.
void SetupGoalRows(const Host::SceneObject& viewTemplate, const Vesk::Level& level, const std::vector<Host::Ref<Host::Transform>>& rows, int goalsPerRow);

} // namespace M3Core
