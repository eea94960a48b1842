#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/OrderedMap.h"

#include <variant>

namespace Orvane::CrossPromotion {

/// One promoted game of the popup.
class CrossPromotionBannerData {
public:
    explicit CrossPromotionBannerData(const Attributes::AttrDic& data);

    int Uid = 0;
    /// The same value: the store page's id, and the id that is tested for installation and opened.
    std::string StoreId, AppId;
    std::string ButtonTextImage, BgImage, IconImage;
    std::string Game;
    /// It promotes this very game.
    bool CurrentGame = false;
    bool ShowRibbon = false;
};

/// A promotion, as the server configures it.
class CrossPromotionData {
public:
    /// More than this many banners is no promotion that a popup can show.
    static constexpr int MaxBanners = 64;
    /// Banners that the popup shows at once.
    static constexpr float MaxPopupHeightFactor = 16;

    /// An error for a configuration that is malformed, or whose sizes the views cannot lay out.
    [[nodiscard]] static std::variant<CrossPromotionData, Base::Error> Parse(const Attributes::AttrDic& config);

    std::string Id;
    std::string IconImage, PopupTitleImage;
    /// Banner width over height.
    float AspectRatio = 1;
    float PopupHeightFactor = 1;
    /// In seconds.
    int PopupFrequency = 0, PopupTimeout = 0, TrackTimeout = 0;
    int IconId = 0;
    std::vector<std::string> AppsToCheck;
    /// By uid, in configuration order.
    Support::OrderedMap<int, CrossPromotionBannerData> BannerInfo;
    bool ShowPopup = false, ShowIcon = false;

    [[nodiscard]] static bool IsAssetBundle(const std::string& url);

private:
    CrossPromotionData() = default;
};

} // namespace Orvane::CrossPromotion
