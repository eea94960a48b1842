/*
 * Turns the server's attribute dictionary into the typed promotion that the manager works from.
 * Parse reads the flat fields, flattens the nested dictionaries into lists with Values, and builds
 * one banner per entry, filed under its uid. The caller gets either a whole promotion or an error,
 * as the object stays local to the call until the last check has passed.
 */
#include "framework/services/crosspromotion/CrossPromotionData.h"

#include "support/Format.h"

#include <cmath>

namespace Orvane::CrossPromotion {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;

constexpr std::string_view kAssetBundleExtension = ".assetBundle";

/// The values of a dictionary, in order; its keys mean nothing.
std::vector<Attr> Values(const Attr& dictionary) {
    std::vector<Attr> values;
    for (const auto& [key, value] : dictionary.AsDic()) {
        values.push_back(value);
    }
    return values;
}

bool IsUsableSize(float value, float most) {
    return std::isfinite(value) && value > 0 && value <= most;
}

} // namespace

// AppId is copied from StoreId, so StoreId must stay declared before it in the class: members are
// initialised in the order of their declaration.
CrossPromotionBannerData::CrossPromotionBannerData(const AttrDic& data)
    : Uid(data["id"].ToInt()), StoreId(data["app_id"].ToString()), AppId(StoreId),
      ButtonTextImage(data["button"].ToString()), BgImage(data["background"].ToString()),
      IconImage(data["icon"].ToString()), Game(data["game"].ToString()), CurrentGame(data["current"].ToBool()),
      ShowRibbon(data["ribbon"].ToBool()) {}

std::variant<CrossPromotionData, Base::Error> CrossPromotionData::Parse(const AttrDic& config) {
    CrossPromotionData data;
    data.Id = config["id"].ToString();
    data.IconImage = config["icon_src"].ToString();
    data.PopupTitleImage = config["popup_title"].ToString();
    data.AspectRatio = config["aspect_ratio"].ToFloat();
    data.PopupHeightFactor = config["popup_height_factor"].ToFloat();
    data.PopupFrequency = config["popup_freq"].ToInt();
    data.PopupTimeout = config["popup_timeout"].ToInt();
    data.TrackTimeout = config["track_timeout"].ToInt();
    data.IconId = config["icon_id"].ToInt();
    data.ShowPopup = config["show_popup"].ToBool();
    data.ShowIcon = config["show_icon"].ToBool();
    for (const Attr& app : Values(config["check_apps"])) {
        data.AppsToCheck.push_back(app.ToString());
    }
    const std::vector<Attr> banners = Values(config["banners"]);
    if (banners.size() > MaxBanners) {
        return Base::Error(
            Support::Format("A promotion has at most {0} banners, not {1}.", MaxBanners, banners.size()));
    }
    // The test of all banners also passes for an empty list, so a plain value in place of the
    // dictionary needs its own test. An absent or empty entry is accepted as a promotion without
    // banners.
    const std::optional<Attr> listed = config.TryGet("banners");
    const bool plainValue = listed && listed->IsValue() && !listed->IsEmptyValue();
    if (plainValue || !std::ranges::all_of(banners, &Attr::IsDic)) {
        return Base::Error("A promotion's banners are no dictionaries.");
    }
    for (const Attr& banner : banners) {
        CrossPromotionBannerData parsed(banner.AsDic());
        data.BannerInfo.TryAdd(parsed.Uid, std::move(parsed));
    }
    // NaN, infinity, zero and negative sizes are refused, while the limits themselves pass: a
    // height factor of 16 is accepted, 16.5 is not.
    if (!IsUsableSize(data.AspectRatio, 1000) || !IsUsableSize(data.PopupHeightFactor, MaxPopupHeightFactor)) {
        return Base::Error(Support::Format("A promotion's aspect ratio {0} or height factor {1} is out of range.",
                                           data.AspectRatio, data.PopupHeightFactor));
    }
    return data;
}

bool CrossPromotionData::IsAssetBundle(const std::string& url) {
    return url.ends_with(kAssetBundleExtension);
}

} // namespace Orvane::CrossPromotion
