#pragma once

#include "engine/data/Assets.h"

namespace Host {
class Sprite;
} // namespace Host

namespace Vesk {

/// Which of the followed pieces the camera frames.
enum class TrackType { Furthest, Closest };

constexpr std::string_view EnumNames(TrackType) {
    return "Furthest Closest";
}

namespace Goals {

/// How a goal's count is printed.
enum class GoalOutputFormat { Current_Over_Total, Current_Hyphen_Total, Current, Remaining };

constexpr std::string_view EnumNames(GoalOutputFormat) {
    return "Current_Over_Total Current_Hyphen_Total Current Remaining";
}

} // namespace Goals
} // namespace Vesk

namespace Vesk::Data {

class ObjectiveTypeData;

namespace Goals {

/// A kind of goal: what counts towards it and how it is shown. Kinds are told apart by identity.
class GoalTypeData : public Host::Asset {
public:
    [[nodiscard]] const AssetList<ObjectiveTypeData>& Objectives() const { return m_goals; }
    void SetObjectives(AssetList<ObjectiveTypeData> value) { m_goals = std::move(value); }
    [[nodiscard]] const Host::AssetPtr<Host::Sprite>& Preview() const { return m_preview; }
    void SetPreview(Host::AssetPtr<Host::Sprite> value) { m_preview = std::move(value); }
    [[nodiscard]] const Host::SceneObject* Template() const { return m_goalTemplate.Get(); }
    void SetTemplate(TemplateRef value) { m_goalTemplate = value; }
    [[nodiscard]] Vesk::Goals::GoalOutputFormat OutputFormat() const { return m_outputFormat; }
    void SetOutputFormat(Vesk::Goals::GoalOutputFormat value) { m_outputFormat = value; }

    void Describe(Host::Fields& fields) override;

private:
    AssetList<ObjectiveTypeData> m_goals;
    Host::AssetPtr<Host::Sprite> m_preview;
    TemplateRef m_goalTemplate;
    Vesk::Goals::GoalOutputFormat m_outputFormat = Vesk::Goals::GoalOutputFormat::Current_Over_Total;
};

} // namespace Goals

/// One goal of a stage or of a blocker.
class GoalData {
public:
    GoalData() = default;
    GoalData(const Goals::GoalTypeData* goal, int counter) : m_goal(Retain(goal)), m_counter(counter) {}

    [[nodiscard]] const Goals::GoalTypeData* Goal() const { return m_goal.get(); }
    void SetGoal(const Goals::GoalTypeData* value) { m_goal = Retain(value); }
    /// The amount to reach.
    [[nodiscard]] int Counter() const { return m_counter; }
    void SetCounter(int value) { m_counter = value; }
    /// The stage's camera follows this goal's pieces.
    [[nodiscard]] bool Follow() const { return m_followCamera; }
    void SetFollow(bool value) { m_followCamera = value; }
    [[nodiscard]] TrackType FollowType() const { return m_followType; }
    void SetFollowType(TrackType value) { m_followType = value; }

    [[nodiscard]] GoalData Clone() const { return *this; }
    void Describe(Host::Fields& fields);

private:
    Host::AssetPtr<Goals::GoalTypeData> m_goal;
    int m_counter = 0;
    bool m_followCamera = false;
    TrackType m_followType = TrackType::Furthest;
};

} // namespace Vesk::Data
