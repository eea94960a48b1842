/*
 * Draws a text of activation counts and a column of booster buttons on a canvas built in code.
 * `CreateObject` makes the canvas, `Awake` adds the text, and `DrawDebugOverlay` rewrites that
 * text on each call but rebuilds the buttons only when the boosters manager has changed or gone. A
 * click leads to `ArmForOneRun` for as long as `m_clicks` holds its subscription.
 */
#include "engine/level/tools/DebugOverlay.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/PieceTypeData.h"
#include "engine/level/Level.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/matching/BoardResourcesInfo.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/Controls.h"
#include "host/ui/RectTransform.h"

#include <fmt/format.h>

namespace Vesk {

namespace {

using Host::RectTransform;

constexpr Host::Color kBoxColor{0, 0, 0, 0.55f};
constexpr float kFontSize = 20;
constexpr std::size_t kShownResources = 4;

/// `place` is in shares of the parent, from its top left corner.
RectTransform& AddBox(std::string name, Host::Transform& parent, Host::Rect place) {
    RectTransform& box = RectTransform::CreateObject(std::move(name), &parent);
    // Anchors count from the bottom, so the vertical shares are flipped: a `place` of {0.02, 0.5,
    // 0.1, 0.3} spans 0.02 to 0.12 across and 0.2 to 0.5 upwards.
    box.SetAnchors({place.x, 1 - place.y - place.height}, {place.x + place.width, 1 - place.y});
    box.SetOffsets({}, {});
    box.Owner().AddComponent<Host::Image>().color = kBoxColor;
    return box;
}

Host::Text& AddLabel(RectTransform& box, const std::string& text) {
    RectTransform& rect = RectTransform::CreateObject("Label", &box);
    rect.Stretch();
    auto& label = rect.Owner().AddComponent<Host::Text>();
    label.SetFontSize(kFontSize);
    label.SetText(text);
    return label;
}

std::string ResourcesText(const BoardResourcesInfo* info) {
    std::string text = "Resources collected";
    // Without an `info` the loop is never entered and only the heading remains.
    for (std::size_t index = 0; info != nullptr && index < std::min(info->GetResources().size(), kShownResources);
         ++index) {
        const auto& [piece, count] = info->GetResources()[index];
        text += fmt::format("\n\nCollected: {} {}: {}", piece->Type() != nullptr ? piece->Type()->Name() : "none",
                            piece->Color(), count);
    }
    return text;
}

void ArmForOneRun(Level& level, const Data::Boosters::BoosterTypeData& type) {
    Boosters::BoostersManager* boosters = level.GetBoostersManager();
    if (boosters != nullptr && level.CurrentBoard()->IsIdling() && !boosters->IsBoosterRunning()) {
        // The callback selects the same kind again with false, so the booster does not stay armed;
        // `Weakly` ties it to the manager.
        boosters->SelectBooster(type, true, nullptr, Support::Weakly(boosters, [boosters](Boosters::IBooster& booster) {
                                    boosters->SelectBooster(booster.Type(), false);
                                }));
    }
}

} // namespace

DebugOverlay& DebugOverlay::CreateObject() {
    Host::SceneObject& object = RectTransform::CreateObject("DebugOverlay").Owner();
    object.AddComponent<Host::Canvas>();
    return object.AddComponent<DebugOverlay>();
}

void DebugOverlay::Awake() {
    m_resources = AddLabel(AddBox("Resources", GetTransform(), {0.02f, 0.5f, 0.1f, 0.3f}), ResourcesText(nullptr));
}

void DebugOverlay::DrawDebugOverlay(Level& level) {
    m_resources->SetText(ResourcesText(level.BoardResources()));
    // A manager that is gone and a level without one compare equal, so the second test catches
    // buttons that have outlived their manager.
    if (m_boosters != level.GetBoostersManager() || (m_boostersBox && !m_boosters)) {
        RebuildBoosterButtons(level);
    }
}

void DebugOverlay::RebuildBoosterButtons(Level& level) {
    // The subscriptions go before the buttons they listen to.
    m_clicks.clear();
    if (m_boostersBox) {
        Host::DestroyImmediate(&m_boostersBox->Owner());
    }
    m_boosters = level.GetBoostersManager();
    if (!m_boosters) {
        return;
    }
    m_boostersBox = AddBox("Boosters", GetTransform(), {0.02f, 0.82f, 0.1f, 0.175f});
    const auto count = static_cast<float>(m_boosters->Boosters().size());
    float row = 0;
    for (const auto& booster : m_boosters->Boosters()) {
        const auto& type = booster->Type();
        // Four boosters get a quarter of the height each, starting at 0, 0.25, 0.5 and 0.75. With
        // none the loop does not run, so nothing is divided by zero.
        RectTransform& box = AddBox(type.Name(), *m_boostersBox, {0.05f, row++ / count, 0.9f, 1 / count});
        AddLabel(box, type.Name());
        m_clicks.push_back(box.Owner().AddComponent<Host::Button>().Clicked.Subscribe(
            Support::Weakly(&level, [&level, &type] { ArmForOneRun(level, type); })));
    }
}

} // namespace Vesk
