#pragma once

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {

/// Makes trees of scene objects, from content or from another tree. Every object and component exists before any field
/// is filled, so references may point anywhere in the tree. The result belongs to no scene and has not awoken.
class ObjectBuilder {
public:
    explicit ObjectBuilder(std::string origin) : m_reader(FieldReader::Mode::Content, std::move(origin)) {}

    std::shared_ptr<SceneObject> BuildTemplate(std::string path, std::string name, const Json& json);
    /// Fills the components of what was built.
    void ReadFields();

    static std::shared_ptr<SceneObject> Clone(const SceneObject& original);
    /// Puts a loose tree under a parent, or into the active scene, and awakes it.
    static void Place(SceneObject& root, Transform* parent, Keep keep = Keep::Local);
    /// Makes the children of a loose root the roots of a scene, and awakes them.
    static void PlaceChildren(SceneObject& root, Scene& scene);
    static void Discard(SceneObject& root) { root.Release(); }

private:
    struct Unread {
        Component* component;
        std::string key;
        Json fields;
    };

    using Twins = std::vector<std::pair<Component*, const Component*>>;

    void Build(SceneObject& object, const Json& json, const std::string& place);
    void AddComponent(SceneObject& object, const Json::Member& member, const std::string& place);
    static std::shared_ptr<SceneObject> CloneShape(const SceneObject& original, FieldCopier& copier, Twins& twins);

    FieldReader m_reader;
    std::vector<Unread> m_unread;
};

} // namespace Host
