/*
 * Keeps a goal header on each matching area of the board. The container creates headers from the
 * templates mapped to goal types and passes on the area controller's resize and removal events;
 * each header then follows its own area every frame. A resize only restarts a glide share from 0
 * to 1, and the per-frame positioning blends from the old place and width to the area's current
 * bounds.
 */
#include "game/level/hud/HUDAreaGoal.h"

#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/modifiers/GoalAreaController.h"
#include "engine/modifiers/TaggedGoalArea.h"
#include "host/animation/Tween.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace M3Core {
namespace {

using Vesk::Modifiers::TaggedGoalArea;

constexpr float kCompletionDelay = 0.1f;

} // namespace

void HUDAreaGoal::Initialize(Vesk::Goals::IGoal& goal, TaggedGoalArea& area) {
    LevelGoal::SetupTaggedGoal(&area.GetData(), goal);
    if (auto* placeholder = m_goalObjectParent->Owner().GetComponent<Host::Image>()) {
        placeholder->SetEnabled(false);
    }
    m_areaModifier = area;
    // Places the header at once. The glide share starts at 1, so the zero starting place and width
    // have no effect.
    CalculatePosition();
}

// Starts from where the header is now, so a resize during a glide goes on from that point without
// a jump. The older tween is killed first, or two would write the same share.
void HUDAreaGoal::OnResize() {
    m_fromX = GetTransform().Position().x;
    // Kept in world units, like the area's bounds that it is blended with.
    m_fromWidth = m_headerBG->Size().x * m_headerBG->LossyScale().x;
    m_glide = 0;
    Host::KillTweens(*this);
    Host::TweenValue(*this, 0, 1, m_resizeDuration, [this](float share) { m_glide = share; });
}

void HUDAreaGoal::Describe(Host::Fields& fields) {
    HUDGoal::Describe(fields);
    fields("headerBG", m_headerBG);
    fields("resizeDuration", m_resizeDuration);
}

void HUDAreaGoal::LateUpdate() {
    CalculatePosition();
}

void HUDAreaGoal::CalculatePosition() {
    if (!m_areaModifier || !m_areaModifier->MainView()) {
        return;
    }
    const Host::Rect bounds = m_areaModifier->GetAreaBounds();
    // Only x and the width glide; y follows the area at once. Going from x 2 to an area at x 4
    // with width 6, the target is the middle, 7, and halfway the header is at 4.5.
    GetTransform().SetPosition({std::lerp(m_fromX, bounds.x + bounds.width / 2, m_glide), bounds.y, 0});
    const float width = std::lerp(m_fromWidth, bounds.width, m_glide);
    // Dividing by the scale turns world width into the rectangle's own units: a width of 5 at
    // scale 0.01 gives 500.
    m_headerBG->SetSizeDelta({width / m_headerBG->LossyScale().x, m_headerBG->SizeDelta().y});
}

void HUDAreaGoal::OnGoalCompleted(Vesk::Goals::IGoal&) {
    StartCoroutine(CompleteAfter(kCompletionDelay));
}

void HUDElementMapping::Describe(Host::Fields& fields) {
    fields("key", Key);
    fields("value", Value);
}

// Adds to the headers already held, so call Reset before setting up another board.
void HUDAreaGoalContainer::Setup(Vesk::Modifiers::GoalAreaController& areaController,
                                 const Vesk::Goals::LevelGoals& goals) {
    m_onResized = areaController.GoalAreasResized.Subscribe([this] { OnResized(); });
    m_onRemoved = areaController.GoalAreaRemoved.Subscribe([this](TaggedGoalArea& area) { OnRemoved(area); });
    Owner().SetActive(true);
    for (const auto& area : areaController.GoalAreas()) {
        AddAreaGoalHUD(*area, goals);
    }
}

void HUDAreaGoalContainer::Reset() {
    m_onResized.Reset();
    m_onRemoved.Reset();
    // Both events are already off here, and the list is emptied first, so no handler can reach a
    // header that is being destroyed.
    for (const Header& header : std::exchange(m_instances, {})) {
        Host::Destroy(&header.view->Owner());
    }
}

void HUDAreaGoalContainer::Describe(Host::Fields& fields) {
    fields("hudGoalMappings", m_hudGoalMappings);
}

void HUDAreaGoalContainer::AddAreaGoalHUD(TaggedGoalArea& area, const Vesk::Goals::LevelGoals& goals) {
    Vesk::Goals::IGoal* goal = GetGoalByTag(goals, area.Tag());
    const HUDAreaGoal* headerTemplate = GetTemplateForGoal(area.GoalType());
    // An area without a goal of its tag, or whose goal type has no template, gets no header and is
    // passed over.
    if (goal != nullptr && headerTemplate != nullptr) {
        HUDAreaGoal& header = Host::Instantiate(*headerTemplate, &GetTransform());
        header.Initialize(*goal, area);
        m_instances.push_back({&area, header});
    }
}

Vesk::Goals::IGoal* HUDAreaGoalContainer::GetGoalByTag(const Vesk::Goals::LevelGoals& goals, const std::string& tag) {
    const auto goal = std::ranges::find_if(
        goals.Goals(), [&](const auto& each) { return Match3LevelUtils::TryGetCompositeGoalTag(*each) == tag; });
    return goal != goals.Goals().end() ? goal->get() : nullptr;
}

HUDAreaGoal* HUDAreaGoalContainer::GetTemplateForGoal(const Vesk::Data::Goals::GoalTypeData* goalType) const {
    // Keys match by address, so the mapping must hold the very goal type object that the area
    // refers to. The first match wins.
    const auto mapping =
        std::ranges::find_if(m_hudGoalMappings, [&](const auto& each) { return each.Key.get() == goalType; });
    return mapping != m_hudGoalMappings.end() ? mapping->Value.Get() : nullptr;
}

void HUDAreaGoalContainer::OnRemoved(const TaggedGoalArea& area) {
    // The area serves only as an identity here. One that never got a header is not found, and
    // nothing happens.
    if (const auto header = std::ranges::find(m_instances, &area, &Header::area); header != m_instances.end()) {
        Host::Destroy(&header->view->Owner());
        m_instances.erase(header);
    }
}

void HUDAreaGoalContainer::OnResized() {
    for (const Header& header : m_instances) {
        header.view->OnResize();
    }
}

} // namespace M3Core
