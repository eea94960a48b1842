/*
 * Declares a named, ordered list of entities that is itself an `Entity`. The list is read through
 * `GetContent` and changed only through the editing methods or `Describe`, and its order is the
 * one in which entries were added or inserted.
 */
#pragma once

#include "engine/data/Assets.h"

namespace Vesk::Data {

/// A named collection of kinds, for keeping content in order.
class SortingGroupData : public Entity {
public:
    SortingGroupData() = default;
    explicit SortingGroupData(std::string name) : m_groupName(std::move(name)) {}
    // A group built from its content alone keeps the initial name "New Group".
    explicit SortingGroupData(AssetList<Entity> content) : m_content(std::move(content)) {}
    SortingGroupData(AssetList<Entity> content, std::string name)
        : m_content(std::move(content)), m_groupName(std::move(name)) {}

    [[nodiscard]] const AssetList<Entity>& GetContent() const { return m_content; }
    [[nodiscard]] const std::string& Name() const { return m_groupName; }
    void SetName(std::string value) { m_groupName = std::move(value); }
    void Rename(std::string name) { SetName(std::move(name)); }

    // Nothing checks for duplicates, so an entity may stand in the list twice, and it then takes
    // two calls of `RemoveItem` to be rid of it.
    void AddItem(Host::AssetPtr<Entity> entity) { m_content.push_back(std::move(entity)); }
    void AddRange(const AssetList<Entity>& entities);
    void InsertAt(Host::AssetPtr<Entity> entity, int index);
    /// Removes its first occurrence, if any.
    void RemoveItem(const Host::AssetPtr<Entity>& entity);

    void Describe(Host::Fields& fields) override;

private:
    AssetList<Entity> m_content;
    std::string m_groupName = "New Group";
};

} // namespace Vesk::Data
