#pragma once

#include "engine/board/Forward.h"
#include "host/ui/Graphic.h"
#include "support/Event.h"

namespace Vesk {

/// A sliding list of every level, which builds and plays the one that is clicked; it also shows the frame time.
class DebugPanel final : public Host::Component {
public:
    /// The boards are built under `boardParent`.
    void Initialize(Level& level, Host::SceneObject& boardParent);
    void OnPanelButton();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Update() override;

private:
    /// One button for each level of the content.
    void FillButtons(Level& level, Host::SceneObject& boardParent);

    Host::Ref<Host::Transform> m_content;
    Host::Ref<Host::RectTransform> m_scrollRect;
    Host::Ref<Host::SceneObject> m_buttonTemplate;
    Host::Ref<Host::Text> m_frameTime;
    std::vector<Support::Subscription> m_clicks;
    bool m_panelOpened = true;
    float m_deltaTime = 0;
};

/// A scene for trying levels without the game around them.
class DebugScene final : public Host::Component {
public:
    /// Null until the scene has started.
    [[nodiscard]] Level* CurrentLevel() const { return m_currentLevel.get(); }

    void Describe(Host::Fields& fields) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { m_currentLevel.reset(); }

private:
    Host::Ref<DebugPanel> m_panelTemplate;
    std::shared_ptr<Level> m_currentLevel;
};

/// Keeps one rectangle fitted to another, wherever that is in the hierarchy.
class ResizeRect final : public Host::Component {
public:
    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    Host::Ref<Host::RectTransform> m_originRect, m_targetRect;
};

} // namespace Vesk
