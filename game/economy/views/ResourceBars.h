#pragma once

#include "game/economy/ResourcePool.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

#include <map>

namespace M3Core {

/// A resource counter for a popup, with or without room for a button.
class ResourceBarComponent : public Host::Component {
public:
    void Init(bool showButtonResource);

    void Describe(Host::Fields& fields) override;

private:
    float m_widthWithNoButton = 180;
    Host::Ref<Host::RectTransform> m_background;
};

/// The coins and the stars along the top of the screen, on a canvas of their own.
class ResourceTopBarComponent : public Host::Component {
public:
    Host::Ref<Host::SceneObject> CoinsResource, StarsResource;

    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    Host::Ref<Host::Canvas> m_resourceCanvas, m_parentCanvas;
};

/// Marks the object that holds a row of resource counters.
class ResourcesBar : public Host::Component {};

namespace ResourceBarComponentUtils {

ResourceBarComponent& CreateResourceBar(Host::Transform& parent);
ResourceTopBarComponent& CreateResourceTopBar();
/// Eleven points that leave the straight line by `up` on a half sine, or by its opposite on the left side.
[[nodiscard]] std::vector<Host::Vector3> GetPointsResourceParticleAnimation(Host::Vector3 start, Host::Vector3 end,
                                                                            Host::Vector3 up, bool leftSide);

} // namespace ResourceBarComponentUtils

/// A counter that may take its time to reach a new amount.
class IResourceView : public virtual Support::Object {
public:
    ResourceType Type;

    [[nodiscard]] virtual std::int64_t Amount() const = 0;
    virtual void SetAmount(std::int64_t amount) = 0;
    virtual void SetAmountImmediate(std::int64_t amount) = 0;
};

namespace IResourceViewExtensions {

/// By the name of their resource.
using Views = std::map<std::string, Host::Ref<IResourceView>>;

/// Sets, at once, the views of the resources that the pool has.
void InitPlayerResources(const Views& views, const ResourcePool& resources);
/// Sends every view towards the pool's amount.
void UpdatePlayerResources(const Views& views, const ResourcePool& resources);

} // namespace IResourceViewExtensions
} // namespace M3Core
