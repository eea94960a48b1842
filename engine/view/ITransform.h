#pragma once

#include "engine/board/Forward.h"
#include "host/Math.h"
#include "host/assets/Curve.h"
#include "host/scene/SceneObject.h"
#include "support/Coroutine.h"
#include "support/Event.h"

#include <string>

namespace Vesk::View {

/// A node of the board's presentation; all that the rules know of the scene. Hold it as a `ViewRef`.
/// `Dispose` gives it back to the pool, which may hand it to someone else: forget it then.
class ITransform : public Support::IDisposable {
public:
    /// It was moved, scaled, turned, hidden or shown.
    Support::Event<> Updated;
    Support::Event<> Disposed;
    /// It or one of its ancestors got another parent.
    Support::Event<> Reparented;

    [[nodiscard]] virtual Host::Vector3 LocalPosition() const = 0;
    virtual void SetLocalPosition(Host::Vector3 position) = 0;
    /// In the world.
    [[nodiscard]] virtual Host::Vector3 Position() const = 0;
    virtual void SetPosition(Host::Vector3 position) = 0;
    /// Relative to the parent.
    [[nodiscard]] virtual Host::Vector3 Scale() const = 0;
    virtual void SetScale(Host::Vector3 scale) = 0;
    [[nodiscard]] virtual Host::Vector3 LossyScale() const = 0;
    /// In the world.
    [[nodiscard]] virtual Host::Quaternion Rotation() const = 0;
    virtual void SetRotation(Host::Quaternion rotation) = 0;
    /// By degrees about its own axes.
    virtual void Rotate(float x, float y, float z) = 0;

    /// The size at which its sprite is drawn; (1, 1) without one.
    [[nodiscard]] virtual Host::Vector2 Size() const = 0;
    virtual void SetSize(Host::Vector2 size) = 0;
    virtual void FlipSprite(bool x, bool y) = 0;
    /// The sum of its own order and its ancestors'.
    [[nodiscard]] virtual int SortingOrder() const = 0;
    /// Sets its own order. Descendants are drawn by it only once they are reparented or given an order.
    virtual void SetSortingOrder(int order) = 0;

    [[nodiscard]] virtual std::string Name() const = 0;
    virtual void SetName(std::string name) = 0;
    [[nodiscard]] virtual bool IsActive() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    /// Fades its sprite to that opacity. A curve with fewer than two keys counts as none.
    [[nodiscard]] virtual Support::Coroutine Fade(float target, bool showBeforeFade, bool hideWhenFadeEnds,
                                                  Host::Curve easing, float duration) = 0;

    [[nodiscard]] virtual ViewRef Parent() const = 0;
    /// Keeps its place in the world. Null makes it a root.
    virtual void SetParent(ViewRef parent) = 0;
    [[nodiscard]] virtual int ChildCount() const = 0;
    /// Null for an index out of range.
    [[nodiscard]] virtual ViewRef GetChild(int index) = 0;
    /// A pooled copy of the template, or without one an empty node.
    virtual ViewRef AddChild(const Host::SceneObject* viewTemplate = nullptr) = 0;

    /// Null once it is destroyed.
    [[nodiscard]] virtual Host::SceneObject* GetSceneObject() const = 0;

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        const Host::SceneObject* object = GetSceneObject();
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const {
        const Host::SceneObject* object = GetSceneObject();
        return object != nullptr ? object->GetComponentInChildren<T>() : nullptr;
    }
};

/// `t` as the curve shapes it. A curve with fewer than two keys leaves it as it is.
[[nodiscard]] inline float Ease(const Host::Curve& curve, float t) {
    return curve.Length() > 1 ? curve.Evaluate(t) : t;
}

} // namespace Vesk::View
