/*
 * Builds loose trees of scene objects in two passes and then hands them to a scene or a parent.
 * The first pass makes the objects and components, and the second fills the component fields, so
 * that a reference can point to something later in the tree. From content, the passes are
 * BuildTemplate and ReadFields, with the unread fields kept in between; Clone runs both itself.
 * Nothing awakes until Place or PlaceChildren links the tree and refreshes it.
 */
#include "host/scene/ObjectBuilder.h"

#include "host/assets/TypeRegistry.h"
#include "host/scene/World.h"
#include "host/ui/UIComponent.h"

namespace Host {
namespace {

/// The keys of one object in a template or a scene.
struct ObjectContent {
    // Kept optional so that Build can leave the transform's position alone when the content gives
    // none.
    std::optional<Vector3> position;
    Quaternion rotation;
    Vector3 scale{1};
    bool active = true;
    std::string tag;
    std::optional<std::string> layer;
    Json anchor, size, pivot, margins;
    Json components = Json::Object();
    Json children = Json::Object();

    void Describe(Fields& fields) {
        fields("position", position);
        fields("rotation", rotation);
        fields("scale", scale);
        fields("active", active);
        fields("tag", tag);
        fields("layer", layer);
        fields("anchor", anchor);
        fields("size", size);
        fields("pivot", pivot);
        fields("margins", margins);
        fields("components", components);
        fields("children", children);
    }
};

/// An object is a rectangle when it is placed like one, has a UI component or lies in another rectangle.
void PlaceRectangle(SceneObject& object, const ObjectContent& content, FieldReader& reader) {
    Json placement = Json::Object();
    placement.Merge(Json::Object{
        {"anchor", content.anchor}, {"size", content.size}, {"pivot", content.pivot}, {"margins", content.margins}});
    // This relies on the components being attached and the object being linked to its parent
    // already; otherwise neither rectangle would be found.
    if (placement.As<Json::Object>()->empty() && RectTransform::Of(object) == nullptr &&
        RectTransform::Of(object.GetTransform().Parent()) == nullptr) {
        return;
    }
    placement["position"] = FieldTraits<Vector2>::Write(content.position.value_or(Vector3()));
    reader.ReadStored(EnsureRectTransform(object), placement);
}

/// "Cell#2" is another "Cell".
std::string WithoutSuffix(const std::string& key) {
    // Without a '#' the search gives npos, and substr returns the whole key.
    return key.substr(0, key.find('#'));
}

} // namespace

std::shared_ptr<SceneObject> ObjectBuilder::BuildTemplate(std::string path, std::string name, const Json& json) {
    auto root = SceneObject::MakeLoose(std::move(name));
    root->m_templatePath = std::move(path);
    Build(*root, json, "");
    return root;
}

void ObjectBuilder::Build(SceneObject& object, const Json& json, const std::string& place) {
    ObjectContent content;
    m_reader.ReadFields(Fields::Of(content), json);
    // Written straight to the field, since the tree is in no scene yet; the effective state is
    // worked out when it is placed.
    object.m_activeSelf = content.active;
    object.m_tag = content.tag;
    // Without a layer of its own the object keeps the one that its parent's Build gave it.
    if (content.layer) {
        object.m_layer = LayerNamed(*content.layer);
    }
    {
        const FieldReader::Step step(m_reader, "components");
        for (const Json::Member& member : m_reader.ReadObject(content.components)) {
            AddComponent(object, member, place + "components.");
        }
    }
    if (content.position) {
        object.GetTransform().SetLocalPosition(*content.position);
    }
    PlaceRectangle(object, content, m_reader);
    // The transform is fetched anew, because becoming a rectangle may have replaced it.
    object.GetTransform().SetLocalRotation(content.rotation);
    object.GetTransform().SetLocalScale(content.scale);

    const FieldReader::Step children(m_reader, "children");
    for (const auto& [key, value] : m_reader.ReadObject(content.children)) {
        const FieldReader::Step step(m_reader, key);
        const auto child = SceneObject::MakeLoose(WithoutSuffix(key));
        child->m_layer = object.m_layer;
        // Linked before it is built, so that PlaceRectangle can see whether the parent is a
        // rectangle.
        child->Link(&object.GetTransform(), nullptr);
        Build(*child, value, place + "children." + key + ".");
    }
}

void ObjectBuilder::AddComponent(SceneObject& object, const Json::Member& member, const std::string& place) {
    const FieldReader::Step step(m_reader, member.key);
    const auto* entry = GetTypes().Find(WithoutSuffix(member.key));
    // An unknown name and a type that is not a component both end up null here and fail below.
    const auto component = entry != nullptr ? std::dynamic_pointer_cast<Component>(entry->create()) : nullptr;
    if (!component) {
        m_reader.Fail("expected the unambiguous name of a component type");
    }
    // A copy, from which "enabled" is taken out because it is set on the component here and not
    // read with the other fields.
    Json fields = member.value;
    bool enabled = true;
    if (fields.Find("enabled") != nullptr) {
        m_reader.Read("enabled", enabled, fields.Take("enabled"));
    }
    object.Attach(component);
    // The component has not awoken, so this sets the flag and calls nothing.
    component->SetEnabled(enabled);
    m_unread.push_back({component.get(), place + member.key, std::move(fields)});
}

void ObjectBuilder::ReadFields() {
    for (const Unread& unread : m_unread) {
        const FieldReader::Step step(m_reader, unread.key);
        m_reader.SetScope(&unread.component->Owner());
        m_reader.ReadStored(*unread.component, unread.fields);
    }
}

// The copier learns every pair of original and copy before the first field is copied, so fields of
// one component can be matched to objects copied later.
std::shared_ptr<SceneObject> ObjectBuilder::Clone(const SceneObject& original) {
    FieldCopier copier;
    Twins twins;
    auto root = CloneShape(original, copier, twins);
    for (const auto& [copy, source] : twins) {
        copier.CopyStored(*copy, *source);
    }
    return root;
}

std::shared_ptr<SceneObject> ObjectBuilder::CloneShape(const SceneObject& original, FieldCopier& copier, Twins& twins) {
    // Made without MakeLoose, because the transform is copied along with the other components and
    // would otherwise be attached twice.
    auto copy = std::make_shared<SceneObject>();
    copy->m_name = original.m_name;
    copy->m_tag = original.m_tag;
    copy->m_layer = original.m_layer;
    copy->m_activeSelf = original.m_activeSelf;
    copier.Map(original, *copy);

    copy->m_components.reserve(original.m_components.size());
    for (const auto& source : original.m_components) {
        // The kind creates the same class as the source, though only the base class is known here.
        const std::shared_ptr<Component> component = source->m_kind->create();
        component->m_enabled = source->m_enabled;
        copy->Attach(component);
        copier.Map(*source, *component);
        twins.emplace_back(component.get(), source.get());
    }
    copy->m_transform->CopyPlacement(*original.m_transform);

    for (const Transform* childTransform : original.m_transform->m_children) {
        // Children already marked for destruction are left out of the copy.
        if (const SceneObject* child = childTransform->m_owner; !child->m_doomed) {
            const auto clone = CloneShape(*child, copier, twins);
            clone->Link(copy->m_transform, nullptr, clone);
        }
    }
    return copy;
}

void ObjectBuilder::Place(SceneObject& root, Transform* parent, Keep keep) {
    root.Link(parent, &GetWorld().ActiveScene());
    if (keep == Keep::World) {
        // A rectangle would otherwise keep its distance from its anchors.
        root.GetTransform().SetLocalPosition(root.GetTransform().LocalPosition());
    }
    // The transform hears of its parent before the tree awakes, and the parent's components hear
    // of the new child only after that.
    root.GetTransform().OnParentChanged();
    root.UpdateActive();
    if (SceneObject* owner = root.Parent()) {
        owner->NotifyChildrenChanged();
    }
}

void ObjectBuilder::PlaceChildren(SceneObject& root, Scene& scene) {
    // Owning pointers in a list of their own, since unlinking shortens the root's list and a
    // callback below may destroy a sibling.
    std::vector<std::shared_ptr<SceneObject>> children;
    for (Transform* child : root.m_transform->m_children) {
        children.push_back(Support::Shared(&child->Owner()));
    }
    for (const auto& child : children) {
        // Unlink runs before the body of Link and hands over the owning pointer, which then goes
        // into the scene's roots.
        child->Link(nullptr, &scene, child->Unlink());
        child->SetActiveFlags(true);
    }
    // A second pass, so that the first component to awake already finds the later roots linked and
    // active.
    for (const auto& child : children) {
        child->RefreshTree();
    }
}

} // namespace Host
