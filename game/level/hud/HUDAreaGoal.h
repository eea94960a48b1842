#pragma once

#include "engine/data/GoalData.h"
#include "game/level/hud/LevelGoal.h"

namespace Vesk::Goals {
class LevelGoals;
}
namespace Vesk::Modifiers {
class TaggedGoalArea;
}

namespace M3Core {

/// The header on the top edge of a goal area. It belongs on a canvas that the board's camera draws.
class HUDAreaGoal : public HUDGoal {
public:
    void Initialize(Vesk::Goals::IGoal& goal, Vesk::Modifiers::TaggedGoalArea& area);
    /// Glides to the area's new place and width.
    void OnResize();

    void Describe(Host::Fields& fields) override;
    /// Stays on its area when the board or the window moves.
    void LateUpdate() override;

private:
    /// On the middle of the area's top edge, as wide as the area.
    void CalculatePosition();
    void OnGoalCompleted(Vesk::Goals::IGoal& goal) override;

    Host::Ref<Host::RectTransform> m_headerBG;
    float m_resizeDuration = 0.3f;
    Host::Ref<Vesk::Modifiers::TaggedGoalArea> m_areaModifier;
    /// Where it was in the world when the glide began, and the share of that way that it has come.
    float m_fromX = 0, m_fromWidth = 0, m_glide = 1;
};

/// The header for one kind of goal.
struct HUDElementMapping {
    Host::AssetPtr<Vesk::Data::Goals::GoalTypeData> Key;
    Host::Ref<HUDAreaGoal> Value;

    void Describe(Host::Fields& fields);
};

/// Keeps a header on each goal area that has both a goal in the level and a mapping.
class HUDAreaGoalContainer : public Host::Component {
public:
    void Setup(Vesk::Modifiers::GoalAreaController& areaController, const Vesk::Goals::LevelGoals& goals);
    void Reset();

    void Describe(Host::Fields& fields) override;

private:
    struct Header {
        const Vesk::Modifiers::TaggedGoalArea* area;
        Host::Ref<HUDAreaGoal> view;
    };

    void AddAreaGoalHUD(Vesk::Modifiers::TaggedGoalArea& area, const Vesk::Goals::LevelGoals& goals);
    /// The first of the goals that is bound to an area of that tag.
    [[nodiscard]] static Vesk::Goals::IGoal* GetGoalByTag(const Vesk::Goals::LevelGoals& goals, const std::string& tag);
    [[nodiscard]] HUDAreaGoal* GetTemplateForGoal(const Vesk::Data::Goals::GoalTypeData* goalType) const;
    void OnRemoved(const Vesk::Modifiers::TaggedGoalArea& area);
    void OnResized();

    std::vector<HUDElementMapping> m_hudGoalMappings;
    std::vector<Header> m_instances;
    Support::Subscription m_onRemoved, m_onResized;
};

} // namespace M3Core
