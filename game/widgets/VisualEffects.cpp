/*
 * Drives visuals from code: a masked full-screen cover, a shader vector, a scrolling background, a
 * material with its renderer's size, and parallax motion. The cover is computed on the CPU in
 * LateUpdate and drawn later, when the camera on the same object reports that it has rendered. The
 * parallax classes share Progress, which turns a transform's height on the screen into a position
 * between start and end; one samples an animation with it, the other blends between two poses.
 * Both need a camera set through SetCamera and stay still without one.
 */
#include "game/widgets/VisualEffects.h"

#include "host/Clock.h"
#include "host/animation/Animator.h"
#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/render/DrawList.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/Text.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/Graphic.h"

#include <cmath>

namespace M3Core {

// Transition effect

void ScreenTransitionImageEffect::SetMask(Host::Color color, std::shared_ptr<const Host::Texture> texture, bool invert,
                                          bool affectAlpha) {
    // These values reach the screen with the next LateUpdate, which rebuilds the overlay from
    // them.
    maskColor = color;
    maskTexture = std::move(texture);
    maskInvert = invert;
    affectedAlphaColor = affectAlpha;
}

// Sets only the words; LateUpdate keeps the label's alpha equal to that of the mask colour.
void ScreenTransitionImageEffect::SetText(const std::string& label, Host::Color) {
    if (text) {
        text->SetText(label);
    }
}

// Made on first use and dropped by OnDisable, so a component that is enabled again gets a fresh
// material with the current shader name.
const std::shared_ptr<Host::Material>& ScreenTransitionImageEffect::GetMaterial() {
    if (!m_Material) {
        m_Material = std::make_shared<Host::Material>();
        m_Material->shader = shader;
    }
    return m_Material;
}

// The effect is drawn here, so its shader is the one name that this code answers to.
void ScreenTransitionImageEffect::Start() {
    if (shader != kShader) {
        SetEnabled(false);
        return;
    }
    // Starts uncovered whatever value was loaded: at 0 no pixel passes the test in UpdateOverlay,
    // inverted or not.
    maskValue = 0;
}

void ScreenTransitionImageEffect::OnEnable() {
    if (auto* camera = Owner().GetComponent<Host::Camera>()) {
        // The callback holds this object, so the subscription is kept in a member and ends with
        // OnDisable. Without a camera here, nothing is drawn.
        m_rendering = camera->Rendered.Subscribe([this](Host::DrawList& list) { OnRenderImage(list); });
    }
}

void ScreenTransitionImageEffect::OnDisable() {
    m_rendering = {};
    m_Material.reset();
    // With no overlay, OnRenderImage draws nothing until a LateUpdate has built a new one.
    m_overlay.reset();
    if (text) {
        text->SetText("");
    }
}

void ScreenTransitionImageEffect::LateUpdate() {
    // Must come before the label and the overlay are updated, as both read this alpha. With a
    // value of 0.4 the cover is also only 40% opaque.
    if (affectedAlphaColor) {
        maskColor.a = maskValue;
    }
    if (text) {
        text->color = text->color.WithAlpha(maskColor.a);
    }
    Host::Material& material = *GetMaterial();
    material.SetColor("_MaskColor", maskColor);
    material.SetFloat("_MaskValue", maskValue);
    if (material.IsKeywordEnabled("INVERT_MASK") != maskInvert) {
        material.SetKeyword("INVERT_MASK", maskInvert);
    }
    const bool hasPixels = maskTexture && !maskTexture->Pixels().empty();
    // A mask without pixels gets an overlay of a single pixel, which the draw stretches over the
    // whole screen as one flat colour.
    UpdateOverlay(hasPixels ? maskTexture->Size() : Host::Vector2Int(1));
}

void ScreenTransitionImageEffect::OnRenderImage(Host::DrawList& list) {
    if (!m_overlay) {
        return;
    }
    const Host::Screen& screen = Host::GetScreen();
    // The matrix and the clip left by earlier drawing are reset, so that the quad is placed in
    // screen pixels and is not cut off.
    list.SetMatrix(Host::Matrix4(1));
    list.SetClip(std::nullopt);
    list.AddQuad(m_overlay.get(), {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)},
                 Host::Color{});
}

// Recolours the overlay for the current mask value. When the mask has pixels, the size must be the
// mask's own, because one index walks through both pixel arrays.
void ScreenTransitionImageEffect::UpdateOverlay(Host::Vector2Int size) {
    // The texture is made anew only when the size changes; otherwise its pixels are overwritten in
    // place.
    if (!m_overlay || m_overlay->Size() != size) {
        m_overlay = Host::Texture::FromSize(size);
    }
    const bool hasPixels = maskTexture && !maskTexture->Pixels().empty();
    const auto toByte = [](float value) { return static_cast<std::uint8_t>(std::lround(Host::Clamp01(value) * 255)); };
    const std::array<std::uint8_t, 4> covered{toByte(maskColor.r), toByte(maskColor.g), toByte(maskColor.b),
                                              toByte(maskColor.a)};
    std::vector<std::uint8_t>& pixels = m_overlay->EditPixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Each pixel takes four bytes, and the first of them serves as the mask.
        const float mask = hasPixels ? maskTexture->Pixels()[i] / 255.0f : 0;
        // With a value of 0.5, a mask byte of 51 is 0.2: below 0.5, so covered. Inverted, it would
        // have to exceed 1 - 0.5, so the pixel is left transparent.
        const bool inside = maskInvert ? mask > 1 - maskValue : mask < maskValue;
        for (std::size_t channel = 0; channel < 4; ++channel) {
            pixels[i + channel] = inside ? covered[channel] : 0;
        }
    }
}

void ScreenTransitionImageEffect::Describe(Host::Fields& fields) {
    fields("shader", shader);
    fields("text", text);
    fields("maskValue", maskValue);
    fields("maskColor", maskColor);
    fields("maskInvert", maskInvert);
    fields("affectedAlphaColor", affectedAlphaColor);
}

void ScreenTransitionImageEffect::DescribeMessages(Host::Messages& messages) {
    // Lets the mask value be changed by a message of this name.
    messages("UpdateMaskValue", this, &ScreenTransitionImageEffect::UpdateMaskValue);
}

// Property drivers

void MaterialVectorExposer::Awake() {
    m_renderer = Owner().GetComponent<Host::Renderer>();
    m_mpb = std::make_shared<Host::Material>();
}

void MaterialVectorExposer::Update() {
    if (!m_renderer) {
        return;
    }
    // Another component may have put its own block on the renderer. Its values are copied so that
    // they survive the replacement below; the comparison skips this when the block is already
    // ours.
    if (m_renderer->propertyBlock && m_renderer->propertyBlock != m_mpb) {
        *m_mpb = *m_renderer->propertyBlock;
    }
    // Set after the copy, which would otherwise overwrite it.
    m_mpb->SetVector(PropertyName, PropertyValue);
    m_renderer->propertyBlock = m_mpb;
}

void MaterialVectorExposer::Describe(Host::Fields& fields) {
    fields("propertyName", PropertyName);
    fields("propertyValue", PropertyValue);
}

void BackgroundScroller::Awake() {
    m_image = Owner().GetComponent<Host::Image>();
    if (m_image && m_image->material) {
        m_image->material->SetTextureOffset(Host::Material::kMainTexture, {0, 0});
    }
    // Places the texture at once instead of waiting for the first frame's update.
    Update();
}

void BackgroundScroller::Update() {
    if (!m_image || !m_image->material) {
        return;
    }
    const float radians = glm::radians(m_scrollAngle);
    // Both parts are negated: at angle 0 the offset runs towards negative x.
    const Host::Vector2 velocity = m_scrollSpeed * Host::Vector2(-std::cos(radians), -std::sin(radians));
    const auto time = static_cast<float>(Host::GetClock().RealTime());
    const auto fraction = [](float value) { return value - std::floor(value); };
    // Computed from the total time rather than added up per frame, so no error builds up. Taking
    // the fraction keeps it from 0 up to 1 even for negative products: -1.2 becomes 0.8.
    m_offset = {fraction(velocity.x * time), fraction(velocity.y * time)};
    m_image->material->SetTextureOffset(Host::Material::kMainTexture, m_offset);
    m_image->color = m_image->color.WithAlpha(m_alpha);
}

// The scrolling edits the image's material in place, so the offset is put back for whatever else
// uses that material.
void BackgroundScroller::OnDestroy() {
    if (m_image && m_image->material) {
        m_image->material->SetTextureOffset(Host::Material::kMainTexture, {0, 0});
    }
}

void BackgroundScroller::Describe(Host::Fields& fields) {
    fields("scrollSpeed", m_scrollSpeed);
    fields("scrollAngle", m_scrollAngle);
    fields("alpha", m_alpha);
}

void VertexAnimationScript::Awake() {
    if (!m_renderer) {
        return;
    }
    // Works on a copy, because the height belongs to this renderer alone and would otherwise reach
    // others that share the material.
    auto own = m_renderer->material ? std::make_shared<Host::Material>(*m_renderer->material)
                                    : std::make_shared<Host::Material>();
    // This is the diagonal of the bounds, not one side: a size of (3, 4, 0) gives 5.
    own->SetFloat("_Height", glm::length(m_renderer->GetBounds().size));
    m_renderer->material = std::move(own);
}

void VertexAnimationScript::Describe(Host::Fields& fields) {
    fields("rend", m_renderer);
}

// Parallax

void ParallaxBase::SetCamera(Host::Camera* camera) {
    parallaxCamera = camera;
}

// With start 0.2 and end 0.8, a point at y 500 on a screen 1000 high is at 0.5 and gives (0.5 -
// 0.2) / 0.6 = 0.5. The result is not clamped, so points beyond either end give values below 0 or
// above 1. Equal ends give 0 before the curve. The camera must be set, which both callers check
// first.
float ParallaxBase::Progress() const {
    const Host::Transform& followed = pivot ? *pivot : GetTransform();
    const float height = static_cast<float>(Host::GetScreen().height);
    const float onScreen = height > 0 ? parallaxCamera->WorldToScreenPoint(followed.Position()).y / height : 0;
    const float progress = end != start ? (onScreen - start) / (end - start) : 0;
    return linear ? progress : curve.Evaluate(progress);
}

void ParallaxBase::Describe(Host::Fields& fields) {
    fields("pivot", pivot);
    fields("start", start);
    fields("end", end);
    fields("linear", linear);
    fields("curve", curve);
}

void ParallaxAnimator::Start() {
    anim = Owner().GetComponent<Host::Animator>();
    if (anim) {
        clipName = anim->DefaultState();
        anim->Play(clipName);
        // Disabled so that it does not play on by itself; from here on, the position on the screen
        // alone decides the frame.
        anim->SetEnabled(false);
    }
}

void ParallaxAnimator::Update() {
    if (!parallaxCamera || !anim) {
        return;
    }
    const float progress = Progress();
    // Enabled just for the sampling and disabled again right after.
    anim->SetEnabled(true);
    anim->Sample(clipName, progress);
    anim->SetEnabled(false);
    _time = progress;
}

void ParallaxAnimator::Describe(Host::Fields& fields) {
    ParallaxBase::Describe(fields);
}

void ParallaxTweenAnimator::Start() {
    spriteRenderer = Owner().GetComponent<Host::SpriteRenderer>();
}

void ParallaxTweenAnimator::LateUpdate() {
    const Host::Transform& followed = pivot ? *pivot : GetTransform();
    if (!parallaxCamera || followed.Position() == lastPosition) {
        return;
    }
    const float progress = Progress();
    // The same progress would give the same pose and colour, so the writes are skipped.
    if (progress == lastTime) {
        return;
    }
    lastTime = progress;
    Pose(progress);
    if (color && spriteRenderer) {
        const float t = Host::Clamp01(progress);
        spriteRenderer->color =
            Host::Color{std::lerp(startColor.r, endColor.r, t), std::lerp(startColor.g, endColor.g, t),
                        std::lerp(startColor.b, endColor.b, t), std::lerp(startColor.a, endColor.a, t)};
    }
}

// Applies only the parts whose switch is on, in local space. Progress is clamped here, so the pose
// rests at its start or end outside the range.
void ParallaxTweenAnimator::Pose(float progress) {
    const float t = Host::Clamp01(progress);
    Host::Transform& transform = GetTransform();
    if (position) {
        transform.SetLocalPosition(Host::Lerp(startPosition, endPosition, t));
    }
    if (rotation) {
        // Takes the shorter way round: from 350 to 10 degrees the difference of -340 becomes 20,
        // so halfway is 360, not 180.
        const float turn = std::remainder(endRotation - startRotation, 360.0f);
        transform.SetLocalEulerAngles({0, 0, startRotation + turn * t});
    }
    if (scale) {
        transform.SetLocalScale(Host::Lerp(startScale, endScale, t));
    }
}

// Changes only the stored ends; the transform follows at the next call of Pose.
void ParallaxTweenAnimator::Inverse() {
    std::swap(startPosition, endPosition);
    std::swap(startScale, endScale);
    std::swap(startRotation, endRotation);
}

// Records the local values that Pose writes, and only for the parts that are switched on; the
// others keep their stored start.
void ParallaxTweenAnimator::GetStartFromCurrent() {
    const Host::Transform& transform = GetTransform();
    if (position) {
        startPosition = transform.LocalPosition();
    }
    if (rotation) {
        startRotation = transform.LocalEulerAngles().z;
    }
    if (scale) {
        startScale = transform.LocalScale();
    }
}

// The counterpart for the end pose, under the same switches.
void ParallaxTweenAnimator::GetEndFromCurrent() {
    const Host::Transform& transform = GetTransform();
    if (position) {
        endPosition = transform.LocalPosition();
    }
    if (rotation) {
        endRotation = transform.LocalEulerAngles().z;
    }
    if (scale) {
        endScale = transform.LocalScale();
    }
}

void ParallaxTweenAnimator::Describe(Host::Fields& fields) {
    ParallaxBase::Describe(fields);
    fields("position", position);
    fields("rotation", rotation);
    fields("scale", scale);
    fields("color", color);
    fields("startPosition", startPosition);
    fields("endPosition", endPosition);
    fields("startRotation", startRotation);
    fields("endRotation", endRotation);
    fields("startScale", startScale);
    fields("endScale", endScale);
    fields("startColor", startColor);
    fields("endColor", endColor);
}

} // namespace M3Core
