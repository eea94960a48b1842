/*
 * Reads the server's "asset_versioning" list into plain items and looks one up by name. The list
 * parser passes each element to the item parser and keeps the server's order, which decides the
 * match when a name occurs twice.
 */
#include "game/core/assets/AssetVersioning.h"

namespace M3Core {

using Orvane::Attributes::Attr;

const AssetVersioningItemTypeModel* AssetVersioningTypeModel::GetItemModelById(std::string_view name) const {
    const auto item = std::ranges::find(AssetVersioningItems, name, &AssetVersioningItemTypeModel::Name);
    // Points into the vector, so it holds only until the list is changed or cleared.
    return item != AssetVersioningItems.end() ? &*item : nullptr;
}

AssetVersioningItemTypeModel AssetVersioningTypeModelParser::Parse(const Attr& data) {
    return {data["id"].ToInt(),      data["name"].ToValue<std::string>(), data["client"].ToInt(),
            data["version"].ToInt(), data["qz_isLocal"].ToBool(),         data["parent"].ToValue<std::string>()};
}

AssetVersioningTypeModel AssetVersioningsTypeModelParser::Parse(const Attr& data) {
    AssetVersioningTypeModel model;
    for (const Attr& item : data["asset_versioning"].AsList()) {
        model.AssetVersioningItems.push_back(AssetVersioningTypeModelParser().Parse(item));
    }
    return model;
}

} // namespace M3Core
