#include "multiplayer/scene/views/HostViews.h"

#include "framework/core/pooling/HostObjectPool.h"
#include "host/Console.h"
#include "host/assets/Resources.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "multiplayer/physics/PhysicsModelExtensions.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"

#include <algorithm>

namespace Orvane::Multiplayer {

using Physics::PhysicsModelExtensions::ToHost;

Host::SceneObject* HostViewPool::Spawn(const std::string& templateName, Host::Vector3 position,
                                       Host::Quaternion rotation) {
    if (!m_templates.Contains(templateName)) {
        m_templates.Set(templateName, Host::GetResources().LoadTemplate(templateName));
    }
    Host::SceneObject* original = m_templates.At(templateName).Get();
    if (original == nullptr) {
        return nullptr;
    }
    return Pooling::HostObjectPool::Spawn(original, ParentTransform(), position, rotation);
}

void HostViewPool::Recycle(Host::SceneObject* view) {
    if (view != nullptr) {
        Pooling::HostObjectPool::Recycle(view);
    }
}

Host::Transform* HostViewPool::ParentTransform() {
    if (!m_parent && !m_parentTag.empty()) {
        m_parent = Host::GetWorld().FindWithTag(m_parentTag);
    }
    return m_parent ? &m_parent->GetTransform() : nullptr;
}

void NetworkSceneComponent::SyncTransform() {
    const auto go = m_go.lock();
    if (!go) {
        return;
    }
    auto& transform = Owner().GetTransform();
    transform.SetPosition(ToHost(go->Transform.Position));
    transform.SetRotation(ToHost(go->Transform.Rotation));
    transform.SetLocalScale(ToHost(go->Transform.Scale));
}

HostViewBehaviour& HostViewBehaviour::Init(ObtainTemplateName obtainTemplateNameCallback,
                                           std::shared_ptr<HostViewPool> viewPool) {
    m_obtainTemplateNameCallback = std::move(obtainTemplateNameCallback);
    m_viewPool = std::move(viewPool);
    return *this;
}

HostViewBehaviour& HostViewBehaviour::Init(std::string templateName, std::shared_ptr<HostViewPool> viewPool) {
    m_templateName = std::move(templateName);
    m_viewPool = std::move(viewPool);
    return *this;
}

void HostViewBehaviour::SetHeroViewType(const std::string& heroType) {
    std::string lower = heroType;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_templateName = kTemplatesBasePath + lower;
}

Host::SceneObject* HostViewBehaviour::GetOrInstantiateView() {
    if (!m_view) {
        InstantiateSceneObject();
    }
    return m_view.Get();
}

void HostViewBehaviour::InstantiateSceneObject() {
    const auto owner = SceneObject();
    InstantiateSceneObject(m_obtainTemplateNameCallback && owner ? m_obtainTemplateNameCallback(*owner)
                                                                 : m_templateName);
}

void HostViewBehaviour::InstantiateSceneObject(const std::string& name) {
    const auto owner = SceneObject();
    if (!owner || !m_viewPool) {
        return;
    }
    m_view = m_viewPool->Spawn(name, ToHost(owner->Transform.Position), ToHost(owner->Transform.Rotation));
    if (!m_view) {
        return;
    }
    m_view->GetOrAddComponent<NetworkSceneComponent>().Init(owner);
}

void HostViewBehaviour::DestroyView() {
    if (m_view && m_viewPool) {
        m_viewPool->Recycle(m_view.Get());
    }
    m_view = nullptr;
}

void HostViewBehaviour::Dispose() {
    DestroyView();
    m_viewPool = nullptr;
    m_obtainTemplateNameCallback = nullptr;
    NetworkBehaviour::Dispose();
}

std::shared_ptr<INetworkBehaviour> HostViewBehaviour::Clone() {
    const auto owner = SceneObject();
    auto clone = owner && owner->Context() ? owner->Context()->Pool().Get<HostViewBehaviour>()
                                           : std::make_shared<HostViewBehaviour>();
    clone->m_templateName = m_templateName;
    clone->m_viewPool = m_viewPool;
    clone->m_obtainTemplateNameCallback = m_obtainTemplateNameCallback;
    clone->m_view = nullptr;
    return clone;
}

Host::SceneObject* HostNetworkClientSceneController::FindObjectViewById(int id) {
    const auto go = Scene() ? Scene()->FindObject(id) : nullptr;
    const auto view = go ? go->Behaviours()->Get<HostViewBehaviour>() : nullptr;
    return view ? view->GetOrInstantiateView() : nullptr;
}

void HostNetworkClientSceneController::OnError(const Base::Error& err) {
    Host::LogError(err.Msg());
}

} // namespace Orvane::Multiplayer
