#pragma once

#include "host/Math.h"
#include "host/assets/Curve.h"
#include "host/scene/Component.h"
#include "support/Event.h"

#include <memory>
#include <string>

namespace Host {
class Animator;
class Camera;
class DrawList;
class Image;
class Material;
class Renderer;
class SpriteRenderer;
class Text;
class Texture;
} // namespace Host

namespace M3Core {

/// Covers what its camera shows with a colour wherever a mask picture is darker than `maskValue`, or lighter when
/// inverted, so that raising the value from 0 to 1 wipes the screen along the mask's gradient. Without a mask of
/// pixels the whole screen is covered as soon as the value is above 0.
class ScreenTransitionImageEffect : public Host::Component {
public:
    static constexpr const char* kShader = "Hidden/ScreenTransitionImageEffect";

    std::string shader = kShader;
    Host::Ref<Host::Text> text;
    float maskValue = 0;
    Host::Color maskColor{0, 0, 0, 1};
    std::shared_ptr<const Host::Texture> maskTexture;
    bool maskInvert = false;
    bool affectedAlphaColor = false;

    void SetMask(Host::Color color, std::shared_ptr<const Host::Texture> texture, bool invert, bool affectAlpha);
    void UpdateMaskValue(float value) { maskValue = value; }
    /// The colour is not used.
    void SetText(const std::string& label, Host::Color color);

    /// The properties that drawing reads, made on first use.
    [[nodiscard]] const std::shared_ptr<Host::Material>& GetMaterial();
    /// The picture drawn over the camera's last frame; null while nothing was drawn.
    [[nodiscard]] const Host::Texture* Overlay() const { return m_overlay.get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Prepares the picture that the camera's frame gets.
    void LateUpdate() override;
    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void OnRenderImage(Host::DrawList& list);
    void UpdateOverlay(Host::Vector2Int size);

    std::shared_ptr<Host::Material> m_Material;
    std::shared_ptr<Host::Texture> m_overlay;
    Support::Subscription m_rendering;
};

/// Drives one vector property of its renderer's own block, so that an animation of `PropertyValue` reaches the
/// renderer without a material of its own.
class MaterialVectorExposer : public Host::Component {
public:
    std::string PropertyName = "_UVscale";
    Host::Vector4 PropertyValue{0};

    void Awake() override;
    void Update() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Renderer> m_renderer;
    std::shared_ptr<Host::Material> m_mpb;
};

/// Scrolls the tiled picture of its image at a speed and an angle, wrapping within one tile.
class BackgroundScroller : public Host::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Host::Fields& fields) override;

    [[nodiscard]] Host::Vector2 Offset() const { return m_offset; }

private:
    float m_scrollSpeed = 0, m_scrollAngle = 0, m_alpha = 1;
    Host::Vector2 m_offset;
    Host::Ref<Host::Image> m_image;
};

/// Tells its renderer's own material how tall the renderer is, as "_Height".
class VertexAnimationScript : public Host::Component {
public:
    void Awake() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Renderer> m_renderer;
};

/// Where its pivot stands on the screen between `start` and `end` of the height, as 0 to 1.
class ParallaxBase : public Host::Component {
public:
    /// The map hands its camera to everything below its locations.
    void SetCamera(Host::Camera* camera);
    void Describe(Host::Fields& fields) override;

protected:
    [[nodiscard]] float Progress() const;

    Host::Ref<Host::Camera> parallaxCamera;
    Host::Ref<Host::Transform> pivot;
    float start = 0, end = 1;
    bool linear = true;
    Host::Curve curve;
};

/// Shows the moment of its animation that matches its height on the screen, so that it moves as the map scrolls.
class ParallaxAnimator : public ParallaxBase {
public:
    void Start() override;
    void Update() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Animator> anim;
    std::string clipName;
    float _time = 0;
};

/// Moves, turns, scales and tints itself by its height on the screen.
class ParallaxTweenAnimator : public ParallaxBase {
public:
    void Start() override;
    void LateUpdate() override;
    void Describe(Host::Fields& fields) override;

    /// Swaps the start and end of position, rotation and scale.
    void Inverse();
    /// Position, rotation and scale only.
    void SetStart() { Pose(0); }
    void SetEnd() { Pose(1); }
    void GetStartFromCurrent();
    void GetEndFromCurrent();

private:
    void Pose(float progress);

    float lastTime = -1000;
    Host::Ref<Host::SpriteRenderer> spriteRenderer;
    Host::Vector3 lastPosition;
    bool position = false, rotation = false, scale = false, color = false;
    Host::Vector3 startPosition, endPosition;
    float startRotation = 0, endRotation = 0;
    Host::Vector3 startScale{1}, endScale{1};
    Host::Color startColor, endColor;
};

} // namespace M3Core
