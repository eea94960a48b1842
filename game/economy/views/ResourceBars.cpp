/*
 * Creates the resource counters from templates, computes the curve that flying icons follow, and
 * passes the amounts of a pool on to the views. The path points are plain data that the particle
 * code hands to its tweens. Views are matched to resources by name, either at once or through a
 * setter that may animate.
 */
#include "game/economy/views/ResourceBars.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/base/TransformExtension.h"
#include "framework/core/dependency/Services.h"
#include "framework/ui/controllers/UILayersController.h"
#include "game/core/scenes/ScreenStacks.h"
#include "host/assets/Fields.h"

#include <numbers>

namespace M3Core {

using Host::Vector3;

// Only the narrow case needs work; with a button the background keeps the width of its template.
void ResourceBarComponent::Init(bool showButtonResource) {
    if (!showButtonResource) {
        m_background->SetSizeWithCurrentAnchors(Host::kHorizontal, m_widthWithNoButton);
    }
}

void ResourceBarComponent::Describe(Host::Fields& fields) {
    fields("widthWithNoButton", m_widthWithNoButton);
    fields("background", m_background);
}

void ResourceTopBarComponent::Describe(Host::Fields& fields) {
    fields("resourceCanvas", m_resourceCanvas);
    fields("parentCanvas", m_parentCanvas);
    fields("coinsResource", CoinsResource);
    fields("starsResource", StarsResource);
}

void ResourceTopBarComponent::Awake() {
    const auto layers = Orvane::Dependency::Services::Resolve<Orvane::GUIControl::UILayersController>();
    // Without the layers service or data for the layer, the canvas keeps the camera it already
    // has.
    if (const auto* data = layers ? layers->GetCameraDataByLayer(Host::LayerNamed("GUILevel1")) : nullptr) {
        m_parentCanvas->SetWorldCamera(data->Camera->GetComponent<Host::Camera>());
    }
    m_parentCanvas->sortingLayer = m_resourceCanvas->sortingLayer = 0;
}

ResourceBarComponent& ResourceBarComponentUtils::CreateResourceBar(Host::Transform& parent) {
    Host::SceneObject& bar = InstantiateTemplate("Components/ResourceBarComponent", &parent);
    Orvane::Base::ResetLocalTransform(bar.GetTransform());
    // The new bar takes its parent's layer, children included, so that the cameras that draw the
    // parent draw it too.
    Orvane::Base::SetLayerRecursively(bar, parent.Owner().Layer());
    return bar.RequireComponent<ResourceBarComponent>();
}

ResourceTopBarComponent& ResourceBarComponentUtils::CreateResourceTopBar() {
    return InstantiateTemplate("Components/ResourceTopBarComponent").RequireComponent<ResourceTopBarComponent>();
}

std::vector<Vector3> ResourceBarComponentUtils::GetPointsResourceParticleAnimation(Vector3 start, Vector3 end,
                                                                                   Vector3 up, bool leftSide) {
    constexpr int kMaxPoints = 10;
    std::vector<Vector3> points;
    for (int i = 0; i < kMaxPoints; ++i) {
        const float t = static_cast<float>(i) / kMaxPoints;
        // The sine is 0 at the start and 1 halfway, so point 5 (t = 0.5) lies off the middle of
        // the line by the whole of `up`.
        points.push_back(start + (end - start) * t + (leftSide ? -up : up) * std::sin(t * std::numbers::pi_v<float>));
    }
    // The loop stops at t = 0.9; adding the end itself makes the path finish exactly there.
    points.push_back(end);
    return points;
}

void IResourceViewExtensions::InitPlayerResources(const Views& views, const ResourcePool& resources) {
    // Goes through the pool, so a view whose resource is not in it keeps what it shows.
    for (const auto& [name, amount] : resources) {
        if (const auto view = views.find(name); view != views.end()) {
            view->second->SetAmountImmediate(amount);
        }
    }
}

void IResourceViewExtensions::UpdatePlayerResources(const Views& views, const ResourcePool& resources) {
    // Goes through the views instead, so resources without a view are passed over.
    for (const auto& [name, view] : views) {
        view->SetAmount(resources[name]);
    }
}

} // namespace M3Core
