#pragma once

#include "game/store/StoreItemCell.h"
#include "host/ui/ListAdapter.h"

namespace M3Core {

/// One row of the full list: a bundle, or one or two coin packs.
struct StoreScrollViewCellItemModel {
    bool IsBundle = false;
    StoreItems Items;
};

/// Shows one row.
class StoreScrollViewCell : public Host::Component {
public:
    void UpdateView(const StoreScrollViewCellItemModel& row, const GameManager& game,
                    const PurchaseHandler& onPurchase);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SceneObject> m_containerBundle, m_containerStoreGold, m_bundleGoldTemplate, m_bundleTemplate;
    Host::Ref<Host::LayoutElement> m_layoutElement;
    float m_widthBigBundle = 262.2f;
    float m_widthGoldBundle = 220;
};

/// The list of every offer.
class StoreScrollView : public Host::ListAdapter {
public:
    /// Leaves out disabled items. A coin pack shares the row of a lone coin pack just before it.
    [[nodiscard]] static std::vector<StoreScrollViewCellItemModel> MakeRows(const StoreItems& items);

    PurchaseHandler OnPurchasePressed;

    void InitData(const GameManager& game);
    void RefreshScrollView();

    void Describe(Host::Fields& fields) override;

protected:
    void UpdateViewsHolder(Host::ViewsHolder& holder) override;

private:
    Support::Coroutine FillOnceLaidOut();

    /// Used on the widest screens, to keep clear of their notch.
    int m_leftPadding = 100, m_rightPadding = 100;
    Host::Ref<const GameManager> m_gameManager;
    std::vector<StoreScrollViewCellItemModel> m_rows;
};

} // namespace M3Core
