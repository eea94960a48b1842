/*
 * Holds the asset version list and declares the two parsers that build it from server attributes,
 * one for a single item and one for the whole list.
 */
#pragma once

#include "framework/core/attributes/AttrCodec.h"

#include <string>
#include <vector>

namespace M3Core {

// The item parser fills this by position, so the order of the fields must match the order of the
// values there.
struct AssetVersioningItemTypeModel {
    int Id = 0;
    std::string Name;
    int Client = 0;
    int Version = 0;
    bool IsLocal = false;
    std::string Parent;
};

/// The server's list of asset versions.
struct AssetVersioningTypeModel {
    std::vector<AssetVersioningItemTypeModel> AssetVersioningItems;

    // Replaces the whole list, which ends the use of pointers got from GetItemModelById.
    void Init(std::vector<AssetVersioningItemTypeModel> items) { AssetVersioningItems = std::move(items); }
    void Dispose() { AssetVersioningItems.clear(); }
    [[nodiscard]] auto begin() const { return AssetVersioningItems.begin(); }
    [[nodiscard]] auto end() const { return AssetVersioningItems.end(); }

    /// The first item of that name, or null.
    [[nodiscard]] const AssetVersioningItemTypeModel* GetItemModelById(std::string_view name) const;
};

class AssetVersioningTypeModelParser : public Orvane::Attributes::IAttrObjParser<AssetVersioningItemTypeModel> {
public:
    AssetVersioningItemTypeModel Parse(const Orvane::Attributes::Attr& data) override;
};

// Takes the object that contains the list, where the parser above takes one element of it.
class AssetVersioningsTypeModelParser : public Orvane::Attributes::IAttrObjParser<AssetVersioningTypeModel> {
public:
    AssetVersioningTypeModel Parse(const Orvane::Attributes::Attr& data) override;
};

} // namespace M3Core
