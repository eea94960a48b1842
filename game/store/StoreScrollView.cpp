/*
 * Turns the store's offers into rows of a list and builds each row's cells from templates.
 * InitData must come first, since the later fill reads the store through the game manager it
 * keeps. RefreshScrollView empties the list, waits a frame and then groups the items into m_rows.
 * UpdateViewsHolder picks a row by its index and lets the cell component rebuild its contents.
 */
#include "game/store/StoreScrollView.h"

#include "game/core/GameManager.h"
#include "game/store/StoreManager.h"
#include "game/widgets/DeviceInfoUtils.h"
#include "host/assets/Fields.h"

namespace M3Core {

void StoreScrollViewCell::UpdateView(const StoreScrollViewCellItemModel& row, const GameManager& game,
                                     const PurchaseHandler& onPurchase) {
    // The same view may have shown a row of the other kind before, so both containers are emptied,
    // not just the one about to be filled.
    DestroyCells(*m_containerBundle);
    DestroyCells(*m_containerStoreGold);
    m_layoutElement->SetMinSize(Host::kHorizontal, row.IsBundle ? m_widthBigBundle : m_widthGoldBundle);
    const Host::SceneObject& cellTemplate = row.IsBundle ? *m_bundleTemplate : *m_bundleGoldTemplate;
    const Host::SceneObject& container = row.IsBundle ? *m_containerBundle : *m_containerStoreGold;
    for (const StoreItem& item : row.Items) {
        StoreItemCell::Create(cellTemplate, container.GetTransform(), *item, game, onPurchase);
    }
}

void StoreScrollViewCell::Describe(Host::Fields& fields) {
    fields("containerBundle", m_containerBundle);
    fields("containerStoreGold", m_containerStoreGold);
    fields("bundleGoldTemplate", m_bundleGoldTemplate);
    fields("bundleTemplate", m_bundleTemplate);
    fields("layoutElement", m_layoutElement);
    fields("widthBigBundle", m_widthBigBundle);
    fields("widthGoldBundle", m_widthGoldBundle);
}

std::vector<StoreScrollViewCellItemModel> StoreScrollView::MakeRows(const StoreItems& items) {
    std::vector<StoreScrollViewCellItemModel> rows;
    for (const StoreItem& item : items) {
        if (!item->IsEnabled) {
            continue;
        }
        // A new row starts with a bundle, at the very start, after a bundle or after a full pair;
        // rows.empty() has to be tested before back() is read. Coin packs A, B, C, bundle D and
        // coin pack E give {A, B}, {C}, {D}, {E}. A disabled item between A and B does not part
        // them.
        if (item->IsBundle || rows.empty() || rows.back().IsBundle || rows.back().Items.size() == 2) {
            rows.push_back({.IsBundle = item->IsBundle});
        }
        rows.back().Items.push_back(item);
    }
    return rows;
}

void StoreScrollView::InitData(const GameManager& game) {
    m_gameManager = game;
    if (DeviceInfoUtils::IsIphoneXResolution()) {
        padding.left = static_cast<float>(m_leftPadding);
        padding.right = static_cast<float>(m_rightPadding);
    }
}

void StoreScrollView::RefreshScrollView() {
    // With a count of zero no row is asked for while the fill waits for the next frame.
    ResetItems(0);
    StartCoroutine(FillOnceLaidOut());
}

Support::Coroutine StoreScrollView::FillOnceLaidOut() {
    co_yield Support::NextFrame{};
    // The rows are replaced before the count is set, because UpdateViewsHolder indexes m_rows with
    // whatever the list asks for.
    m_rows = MakeRows(m_gameManager->StoreManager->GetStoreItems());
    ResetItems(static_cast<int>(m_rows.size()));
    ScrollTo(0);
}

void StoreScrollView::UpdateViewsHolder(Host::ViewsHolder& holder) {
    holder.Root().Owner().RequireComponent<StoreScrollViewCell>().UpdateView(m_rows[holder.ItemIndex()], *m_gameManager,
                                                                             OnPurchasePressed);
}

void StoreScrollView::Describe(Host::Fields& fields) {
    ListAdapter::Describe(fields);
    fields("leftPadding", m_leftPadding);
    fields("rightPadding", m_rightPadding);
}

} // namespace M3Core
