#pragma once

#include "game/widgets/Buttons.h"
#include "host/Math.h"
#include "host/scene/Component.h"

#include <string>
#include <vector>

namespace Host {
class Animator;
class Renderer;
class Image;
class Slider;
class Text;
} // namespace Host

namespace M3Core {

/// A sorting layer and an order within it.
struct SortingLayerAndOrder {
    int layerID = 0;
    int order = 0;

    void Describe(Host::Fields& fields);
};

/// A slider with an optional label.
class ProgressBar : public Host::Component {
public:
    [[nodiscard]] bool UseText() const { return m_useText; }
    /// Shows the label exactly while it is set.
    void SetUseText(bool useText);
    [[nodiscard]] std::string ProgressBarLabel() const;
    void SetProgressBarLabel(const std::string& text);
    [[nodiscard]] float Value() const;
    void SetValue(float value);

    void Describe(Host::Fields& fields) override;

private:
    bool m_useText = false;
    Host::Ref<Host::Text> m_progressBarLabel;
    Host::Ref<Host::Slider> m_slider;
};

/// The progress of an upgrade: a slider, shown only while the progress lies between 0 and 1, and a label.
class UpgradeSliderController : public Host::Component {
public:
    /// Hides it until there is progress to show.
    void Init(Host::SceneObject* owner);
    void SetUpdateProgress(float progress, const std::string& text);
    /// Labelled with whole per cents.
    void UpdateProgress(float progress);
    void UpdateRemainingTime(std::int64_t remainingSeconds, std::int64_t totalSeconds);

    void Awake() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Text> m_text;
    Host::Ref<Host::Slider> m_slider;
};

/// Turns about its z axis, clockwise, by `kTimeRotation` degrees a second.
class Spinner : public Host::Component {
public:
    float kTimeRotation = 5;

    void Update() override;
    void Describe(Host::Fields& fields) override;
};

namespace UI {

/// A tab: its background takes its own colour when selected, and a given one otherwise.
class TabBarButton : public PPButton {
public:
    void InitDefaultColor();
    void SelectedState();
    void UnselectedState(Host::Color color);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Image> m_backgroundImage;
    Host::Color m_defaultColor;
};

} // namespace UI

/// A row of tabs of which one is selected.
class TabBar : public Host::Component {
public:
    /// Selects the first.
    void Init();
    void SelectTab(int index);

    void Describe(Host::Fields& fields) override;

private:
    std::vector<Host::Ref<UI::TabBarButton>> m_tabButtons;
    Host::Color m_unselectedColor;
};

/// Starts its animator's state at a random moment, so that copies of one animation do not move in step.
class AnimationDelay : public Host::Component {
public:
    void Awake() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Animator> m_animator;
};

/// Gives a renderer of its object a sorting layer and order.
class SetSortingLayer : public Host::Component {
public:
    enum class SortingLayerType { Mesh, Particle, Trail, Sprite };
    friend std::string_view EnumNames(SortingLayerType) { return "Mesh Particle Trail Sprite"; }

    SortingLayerType type = SortingLayerType::Mesh;
    SortingLayerAndOrder sorting;

    void Start() override { Refresh(); }
    void Refresh();
    void Describe(Host::Fields& fields) override;
};

/// Keeps a renderer on a sorting layer and order, every frame.
class XtestScript : public Host::Component {
public:
    std::string SortingLayerName;
    int SortingOrder = 0;
    /// Not consulted.
    int SortingLayerId = 0;

    void Update() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Renderer> m_renderer;
};

/// A list of records to edit in a scene.
class CustomList : public Host::Component {
public:
    struct MyClass {
        Host::Ref<Host::SceneObject> AnObject;
        int AnInt = 0;
        float AnFloat = 0;
        Host::Vector3 AnVector3;
        std::vector<int> AnIntArray;

        void Describe(Host::Fields& fields);
    };

    std::vector<MyClass> MyList;

    void AddNew() { MyList.emplace_back(); }
    void Remove(int index);

    void Describe(Host::Fields& fields) override;
};

} // namespace M3Core
