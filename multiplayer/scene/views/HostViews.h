#pragma once

#include "host/scene/Component.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/model/Behaviours.h"
#include "support/OrderedMap.h"

#include <functional>
#include <memory>
#include <string>

namespace Orvane::Multiplayer {

/// Loads view templates once by name and spawns and recycles their views through the engine's object pool, below the
/// object tagged as their parent.
class HostViewPool : public virtual Support::Object {
public:
    explicit HostViewPool(std::string parentTag = {}) : m_parentTag(std::move(parentTag)) {}

    /// Null for a template that cannot be loaded, which is not tried again.
    Host::SceneObject* Spawn(const std::string& templateName, Host::Vector3 position, Host::Quaternion rotation);
    void Recycle(Host::SceneObject* view);
    /// Null when no object carries the tag; views then go to the root.
    [[nodiscard]] Host::Transform* ParentTransform();
    /// Forgets the templates; views are left alone.
    void Clear() { m_templates.Clear(); }

private:
    Support::OrderedMap<std::string, Support::Ref<Host::SceneObject>> m_templates;
    std::string m_parentTag;
    Support::Ref<Host::SceneObject> m_parent;
};

/// Put on every view: shows its network object's transform, at start and in every frame.
class NetworkSceneComponent : public Host::Component {
public:
    void Init(std::weak_ptr<NetworkSceneObject> go) { m_go = std::move(go); }
    void Start() override { SyncTransform(); }
    void Update() override { SyncTransform(); }
    void SyncTransform();

private:
    std::weak_ptr<NetworkSceneObject> m_go;
};

/// Owns the view of its object, made on demand from a template.
class HostViewBehaviour : public NetworkBehaviour {
public:
    using ObtainTemplateName = std::function<std::string(NetworkSceneObject& go)>;
    static constexpr const char* kTemplatesBasePath = "Templates/";

    HostViewBehaviour& Init(ObtainTemplateName obtainTemplateNameCallback, std::shared_ptr<HostViewPool> viewPool);
    HostViewBehaviour& Init(std::string templateName, std::shared_ptr<HostViewPool> viewPool);

    [[nodiscard]] Host::SceneObject* View() const { return m_view.Get(); }
    void SetView(Host::SceneObject* view) { m_view = view; }
    [[nodiscard]] const std::string& TemplateName() const { return m_templateName; }
    /// "Templates/" and the type in lower case.
    void SetHeroViewType(const std::string& heroType);

    /// Makes the view when there is none; null while it cannot be made.
    Host::SceneObject* GetOrInstantiateView();
    void InstantiateSceneObject();
    void InstantiateSceneObject(const std::string& name);

    void OnStart() override { GetOrInstantiateView(); }
    void OnDestroy() override { DestroyView(); }
    void DestroyView();
    void Dispose() override;
    std::shared_ptr<INetworkBehaviour> Clone() override;

private:
    Support::Ref<Host::SceneObject> m_view;
    std::string m_templateName;
    std::shared_ptr<HostViewPool> m_viewPool;
    ObtainTemplateName m_obtainTemplateNameCallback;
};

/// The client controller that the installer binds, with the look-up of views by object id.
class HostNetworkClientSceneController : public NetworkClientSceneController {
public:
    HostNetworkClientSceneController(std::shared_ptr<Network::INetworkClient> client,
                                     std::shared_ptr<NetworkSceneContext> context)
        : NetworkClientSceneController(std::move(client), std::move(context), false) {}

    /// Null for an id without an object or without a view behaviour.
    Host::SceneObject* FindObjectViewById(int id);
    void OnError(const Base::Error& err) override;
};

} // namespace Orvane::Multiplayer
