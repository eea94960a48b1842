#pragma once

#include "game/economy/views/ResourceViews.h"
#include "game/store/StoreData.h"

#include <functional>

namespace M3Core {

using PurchaseHandler = std::function<void(const std::string& productId)>;

/// Shows a coin pack.
class StoreItemCell : public Host::Component {
public:
    static constexpr char kResourcePacks[] = "Packs/";

    /// Fills a new copy of the template under `parent`.
    static void Create(const Host::SceneObject& cellTemplate, Host::Transform& parent, const StoreItemConfig& item,
                       const GameManager& game, PurchaseHandler onPurchaseSelected);

    void OnPurchaseClick();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

protected:
    virtual void InitExtraData(const StoreItemConfig&, const BoostersManager&) {}

private:
    void OnInit(const StoreItemConfig& item, const std::string& formattedPrice);

    Host::Ref<Host::Text> m_price;
    Host::Ref<Host::Image> m_bundleImage;
    Host::Ref<ResourceLabelComponent> m_goldReward;
    PurchaseHandler m_onPurchaseSelected;
    std::string m_productId;
};

/// Shows a bundle with its name and its contents.
class StoreItemBundleCell : public StoreItemCell {
public:
    void Describe(Host::Fields& fields) override;

protected:
    void InitExtraData(const StoreItemConfig& item, const BoostersManager& boosters) override;

private:
    Host::Ref<Host::SceneObject> m_gridLayoutGroup, m_boosterTemplate, m_semidurableTemplate;
    /// These two show the infinite lives.
    Host::Ref<Host::SceneObject> m_semidurableContainer;
    Host::Ref<Host::Text> m_textSemidurable;
    Host::Ref<Host::Text> m_bundleName;
};

/// Empties a container of cells. They leave its layout at once.
void DestroyCells(Host::SceneObject& container);

} // namespace M3Core
