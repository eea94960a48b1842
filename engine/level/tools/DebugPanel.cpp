/*
 * Lists the levels as buttons and plays the one that is clicked, with a smoothed frame time beside
 * them. `DebugScene::Start` creates one level and gives it to a new panel; a click builds the
 * chosen data into that same level, and the scene updates it once it has a board. `ResizeRect`
 * stands apart and refits one rectangle to another in each update.
 */
#include "engine/level/tools/DebugPanel.h"

#include "engine/data/LevelData.h"
#include "engine/level/Level.h"
#include "engine/level/LevelFactories.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Controls.h"
#include "support/Format.h"

namespace Vesk {

void DebugPanel::Initialize(Level& level, Host::SceneObject& boardParent) {
    FillButtons(level, boardParent);
}

void DebugPanel::FillButtons(Level& level, Host::SceneObject& boardParent) {
    for (const auto& data : Host::GetResources().LoadAll<Data::LevelData>("Levels")) {
        Host::SceneObject& button = Host::Instantiate(*m_buttonTemplate, m_content.Get());
        button.SetName(data->Name());
        button.GetComponentInChildren<Host::Text>()->SetText(data->Name());
        // The handler keeps `data` itself but refers to the level and the parent through `Ref`,
        // and it stays connected only while `m_clicks` holds the subscription.
        m_clicks.push_back(button.RequireComponent<Host::Button>().Clicked.Subscribe(
            [data, played = Host::Ref<Level>(level), parent = Host::Ref<Host::SceneObject>(boardParent)] {
                played->Build(data, parent.Get());
                played->Play();
            }));
    }
}

void DebugPanel::OnPanelButton() {
    m_panelOpened = !m_panelOpened;
    const Host::Vector2 size = m_scrollRect->SizeDelta();
    // An open panel sits at 0 along x; a closed one is pushed aside by its size delta, so 300
    // there moves it by 300.
    m_scrollRect->SetAnchoredPosition({m_panelOpened ? 0 : size.x, size.y});
}

void DebugPanel::Describe(Host::Fields& fields) {
    fields("content", m_content);
    fields("scrollRect", m_scrollRect);
    fields("buttonTemplate", m_buttonTemplate);
    fields("frameTime", m_frameTime);
}

void DebugPanel::DescribeMessages(Host::Messages& messages) {
    messages("OnPanelButton", this, &DebugPanel::OnPanelButton);
}

void DebugPanel::Update() {
    constexpr float kSmoothing = 0.1f;
    // Each frame moves the average a tenth of the way: from 0.016, a frame of 0.026 gives 0.017.
    // It starts at 0, so the first readings climb from there.
    m_deltaTime = std::lerp(m_deltaTime, Host::GetClock().UnscaledDeltaTime(), kSmoothing);
    m_frameTime->SetText(Support::Format("{0:0.0} ms ({1:0.} fps)", m_deltaTime * 1000, 1 / m_deltaTime));
}

void DebugScene::Describe(Host::Fields& fields) {
    fields("panelTemplate", m_panelTemplate);
}

void DebugScene::Start() {
    Host::GetClock().SetTargetFrameRate(60);
    m_currentLevel = Match3Factory::CreateLevel();
    Host::Instantiate(*m_panelTemplate, &GetTransform()).Initialize(*m_currentLevel, Owner());
}

void DebugScene::Update() {
    if (m_currentLevel && m_currentLevel->CurrentBoard() != nullptr) {
        m_currentLevel->Update();
    }
}

void ResizeRect::Describe(Host::Fields& fields) {
    fields("originRect", m_originRect);
    fields("targetRect", m_targetRect);
}

void ResizeRect::Update() {
    if (!m_originRect || !m_targetRect) {
        return;
    }
    Host::Transform* parent = m_originRect->Parent();
    const int siblingIndex = m_originRect->SiblingIndex();
    // Under the target, the zero position and the size delta are measured against it. The old
    // parent and place are restored at the end, so nothing may return in between.
    m_originRect->SetParent(m_targetRect.Get());
    m_originRect->SetLocalScale(Host::Vector3(1));
    m_originRect->SetAnchoredPosition({});

    const Host::Vector2 size = m_targetRect->Size();
    const float aspect = std::clamp(size.y > 0 ? size.x / size.y : 0, 0.001f, 1000.0f);
    const Host::Vector2 spanned = size * (m_originRect->AnchorMax() - m_originRect->AnchorMin());
    m_originRect->SetSizeDelta(size.x > aspect * size.y ? Host::Vector2(0, size.x / aspect - spanned.y)
                                                        : Host::Vector2(aspect * size.y - spanned.x, 0));

    m_originRect->SetParent(parent);
    m_originRect->SetSiblingIndex(siblingIndex);
}

} // namespace Vesk
