/*
 * Turns a key such as "Arm:rotation" into a function that sets that property from a float. The
 * part before the colon picks a transform below the root, and the name after it is tried as a
 * placement, then as a colour channel, then as a stored field. A binder that does not know the
 * name returns an empty setter, and only `BindAnimatedProperty` makes that an error. Names are
 * resolved once, at binding, so the setters keep references, tied to their owners with
 * `Support::Weakly`.
 */
#include "host/animation/AnimatedProperty.h"

#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"
#include "support/Algorithms.h"
#include "support/Text.h"

namespace Host {

namespace {

using Setter = std::function<void(float)>;
using Names = std::initializer_list<std::string_view>;

template <class Vector>
Vector With(Vector vector, int axis, float value) {
    vector[axis] = value;
    return vector;
}

// `variable` must live inside `owner`, because the setter keeps a bare reference to it and is tied
// to `owner` alone.
Setter BindVariable(const Component& owner, float& variable) {
    return Support::Weakly(&owner, [&variable](float value) { variable = value; });
}

// These setters hold the transform by bare reference; `Bind` is what ties them to its lifetime.
Setter BindPlacement(Transform& transform, std::string_view name) {
    if (const int axis = Support::IndexOf(Names{"x", "y", "z"}, name); axis >= 0) {
        return [&transform, axis](float value) {
            // The position is read anew at each call, so curves for x and y can run side by side
            // without undoing each other.
            transform.SetLocalPosition(With(transform.LocalPosition(), axis, value));
        };
    }
    if (const int axis = Support::IndexOf(Names{"scaleX", "scaleY"}, name); axis >= 0) {
        return [&transform, axis](float value) { transform.SetLocalScale(With(transform.LocalScale(), axis, value)); };
    }
    if (name == "scale") {
        return [&transform](float value) { transform.SetLocalScale(Vector3(value)); };
    }
    if (name == "rotation") {
        // Sets the whole rotation: x and y go back to 0.
        return [&transform](float value) { transform.SetLocalEulerAngles({0, 0, value}); };
    }
    if (name == "active") {
        // A curve between 0 and 1 switches at the middle: 0.5 activates, 0.49 deactivates.
        return [&transform](float value) { transform.Owner().SetActive(value >= 0.5f); };
    }
    return nullptr;
}

Setter BindRectangle(RectTransform& rect, std::string_view name) {
    if (const int axis = Support::IndexOf(Names{"x", "y"}, name); axis >= 0) {
        return [&rect, axis](float value) { rect.SetAnchoredPosition(With(rect.AnchoredPosition(), axis, value)); };
    }
    if (const int axis = Support::IndexOf(Names{"width", "height"}, name); axis >= 0) {
        return [&rect, axis](float value) { rect.SetSizeWithCurrentAnchors(axis, value); };
    }
    // "z", the scales, "rotation" and "active" mean the same on a rectangle as on a plain
    // transform.
    return BindPlacement(rect, name);
}

template <class Colored>
Setter BindChannel(const SceneObject& object, float Color::* channel) {
    auto* component = object.GetComponent<Colored>();
    return component != nullptr ? BindVariable(*component, component->color.*channel) : nullptr;
}

Setter BindColor(const SceneObject& object, float Color::* channel) {
    // A group takes over alpha alone; red, green and blue go on to the coloured components below.
    if (auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && channel == &Color::a) {
        return BindVariable(*group, group->alpha);
    }
    // The order decides when an object has several of these: the first one found is animated and
    // the others stay as they are.
    for (const auto bind : {BindChannel<Graphic>, BindChannel<SpriteRenderer>, BindChannel<TextRenderer>}) {
        if (Setter setter = bind(object, channel)) {
            return setter;
        }
    }
    return nullptr;
}

/// Goes through the field's JSON form, which is what makes any stored number reachable. `part` is empty for a plain
/// one.
Setter BindField(const Component& component, const Fields::Field& field, const std::string& part) {
    // Checked while binding, so that a misspelt part is reported as an error and not added to the
    // JSON at every call.
    if (!part.empty() && field.operations->write(field.value).Find(part) == nullptr) {
        return nullptr;
    }
    // `field` is captured by copy because the `Fields` that it comes from is a local of
    // `BindStoredField`.
    return Support::Weakly(&component, [field, part](float value) {
        // Written out afresh each time to keep the other parts current: with {"x": 1, "y": 2},
        // setting "y" to 3 reads back {"x": 1, "y": 3}.
        Json json = field.operations->write(field.value);
        (part.empty() ? json : json[part]) = Json(double{value});
        FieldReader reader(FieldReader::Mode::Content, "animation");
        field.operations->read(field.value, json, reader);
    });
}

/// "Class.field" or "Class.field.x".
Setter BindStoredField(const SceneObject& object, std::string_view name) {
    const std::vector<std::string> steps = Support::Split(name, '.');
    if (steps.size() != 2 && steps.size() != 3) {
        return nullptr;
    }
    for (const auto& pointer : object.Components()) {
        const Component& component = *pointer;
        if (ShortName(typeid(component)) != steps[0]) {
            continue;
        }
        const Fields fields = Fields::Of(component);
        // A component of the right class without this field does not end the search; the next one
        // is tried.
        if (const auto field = std::ranges::find(fields.All(), steps[1], &Fields::Field::key);
            field != fields.All().end()) {
            return BindField(component, *field, steps.size() == 3 ? steps[2] : "");
        }
    }
    return nullptr;
}

Setter Bind(Transform& transform, std::string_view name) {
    RectTransform* rect = RectTransform::Of(&transform);
    // Rectangle names come first, so "x" on a `RectTransform` moves its anchored position, not its
    // local one.
    if (Setter setter = rect != nullptr ? BindRectangle(*rect, name) : BindPlacement(transform, name)) {
        return Support::Weakly(&transform, std::move(setter));
    }
    if (const int channel = Support::IndexOf(Names{"red", "green", "blue", "alpha"}, name); channel >= 0) {
        return BindColor(transform.Owner(), std::array{&Color::r, &Color::g, &Color::b, &Color::a}[channel]);
    }
    return BindStoredField(transform.Owner(), name);
}

} // namespace

std::function<void(float)> BindAnimatedProperty(SceneObject& root, const std::string& key) {
    // The last colon splits the key: "a:b:x" is property "x" of child "a:b". Without a colon, the
    // whole key names a property of the root.
    const std::size_t colon = key.rfind(':');
    const bool onRoot = colon == std::string::npos;
    Transform* transform = onRoot ? &root.GetTransform() : root.GetTransform().Find(key.substr(0, colon));
    Setter setter = transform != nullptr ? Bind(*transform, onRoot ? key : key.substr(colon + 1)) : nullptr;
    if (!setter) {
        throw ContentError(key, "'" + root.Name() + "' has no such child or property to animate");
    }
    return setter;
}

} // namespace Host
