#pragma once

#include "engine/view/ITransform.h"

namespace Host {
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TrailRenderer;
} // namespace Host

namespace Vesk::View {

/// The view node of a scene object. Whoever shares it beyond its destruction reads the placement that it last knew.
class ViewTransform final : public Host::Component, public ITransform {
public:
    /// The object's node, which is added when it has none. Works on an inactive object too.
    static ViewTransform& Of(Host::SceneObject& object);

    [[nodiscard]] Host::Vector3 LocalPosition() const override;
    void SetLocalPosition(Host::Vector3 position) override;
    [[nodiscard]] Host::Vector3 Position() const override;
    void SetPosition(Host::Vector3 position) override;
    [[nodiscard]] Host::Vector3 Scale() const override;
    void SetScale(Host::Vector3 scale) override;
    [[nodiscard]] Host::Vector3 LossyScale() const override;
    [[nodiscard]] Host::Quaternion Rotation() const override;
    void SetRotation(Host::Quaternion rotation) override;
    void Rotate(float x, float y, float z) override;

    [[nodiscard]] Host::Vector2 Size() const override;
    void SetSize(Host::Vector2 size) override;
    void FlipSprite(bool x, bool y) override;
    [[nodiscard]] int SortingOrder() const override;
    void SetSortingOrder(int order) override;

    [[nodiscard]] std::string Name() const override;
    void SetName(std::string name) override;
    [[nodiscard]] bool IsActive() const override;
    void Hide() override;
    void Show() override;
    [[nodiscard]] Support::Coroutine Fade(float target, bool showBeforeFade, bool hideWhenFadeEnds, Host::Curve easing,
                                          float duration) override;

    [[nodiscard]] ViewRef Parent() const override { return m_parent; }
    void SetParent(ViewRef parent) override;
    [[nodiscard]] int ChildCount() const override;
    [[nodiscard]] ViewRef GetChild(int index) override;
    ViewRef AddChild(const Host::SceneObject* viewTemplate = nullptr) override;

    [[nodiscard]] Host::SceneObject* GetSceneObject() const override { return IsValid() ? &Owner() : nullptr; }
    void Dispose() override;

    void Awake() override { Bind(); }
    void OnDestroy() override;

private:
    [[nodiscard]] bool IsValid() const { return !IsExpired(); }
    void Bind();
    void AssignParent(ViewRef parent);
    void OnReparent();
    void SetActive(bool active);

    Host::Ref<Host::Renderer> m_renderer;
    Host::Ref<Host::SpriteRenderer> m_spriteRenderer;
    ViewRef m_parent;
    int m_sortingOrder = 0;
    bool m_isBound = false;
    /// Made without a template, so there is no pool that could miss it.
    bool m_isEmptyNode = false;

    mutable Host::Vector3 m_localPosition, m_position, m_scale{1}, m_lossyScale{1};
    mutable Host::Quaternion m_rotation;
};

/// Puts a pooled object back as it first was when it returns to its pool.
class ViewReset final : public Host::Component {
public:
    /// The object's own, which is added when it has none. Works on an inactive object too.
    static ViewReset& Of(Host::SceneObject& object);

    /// Resets the object and its descendants, but only while it lies directly under a pool.
    void ResetRecursively();
    void Reset();

    void Awake() override { Capture(); }
    void OnParentChanged() override { ResetRecursively(); }

private:
    void Capture();

    Host::Vector3 m_originalLocalPosition, m_originalScale{1};
    Host::Quaternion m_originalRotation;
    Host::Ref<Host::ParticleSystem> m_particleSystem;
    Host::Ref<Host::TrailRenderer> m_trailRenderer;
    Host::Ref<Host::SpriteRenderer> m_spriteRenderer;
    float m_originalAlpha = 1;
    bool m_hasCaptured = false;
};

} // namespace Vesk::View
