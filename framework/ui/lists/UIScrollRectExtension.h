/*
 * Adapts a recycling list, which knows items and cells only by their base classes, to one item
 * class and one cell class. The items live in the data source, and the private overrides give the
 * base list its count, items, loading and cell filling. AddData changes the data first and then
 * tells the base list.
 */
#pragma once

#include "framework/ui/lists/RecyclingList.h"
#include "host/assets/Fields.h"

#include <memory>
#include <vector>

namespace Orvane::GUIControl {

/// A recycling list of one class of items, shown by one class of cells.
template <class TData, std::derived_from<UIScrollRectCellItem<TData>> TCell>
class UIScrollRectExtension : public RecyclingList {
public:
    Host::Ref<UIScrollRectBaseDataSource<TData>> DataSource;

    /// Null without a source.
    [[nodiscard]] const std::vector<std::shared_ptr<TData>>* Data() const {
        return DataSource ? &DataSource->Data : nullptr;
    }
    int ItemCount() const final { return DataSource ? static_cast<int>(DataSource->Data.size()) : 0; }
    [[nodiscard]] TCell* GetVisibleCellByUID(int uid) const { return static_cast<TCell*>(FindVisibleCell(uid)); }

    /// Ignores null.
    void AddData(std::shared_ptr<TData> data, bool atEnd = true) {
        if (data && !CenterOnCell) {
            // With three items, an append gets index 3, where At gives the end, a valid place to
            // insert; otherwise index 0 puts it first.
            const int index = atEnd ? ItemCount() : 0;
            DataSource->Data.insert(At(index), std::move(data));
            OnItemInserted(index);
        }
    }

    void Describe(Host::Fields& fields) override {
        RecyclingList::Describe(fields);
        fields("dataSource", DataSource);
    }

private:
    auto At(int index) const { return DataSource->Data.begin() + index; }

    // The second dereference goes through the shared pointer, so the data must hold no null item.
    UIScrollRectCellData& ItemAt(int index) const final { return **At(index); }
    void EraseItem(int index) final { DataSource->Data.erase(At(index)); }
    Support::Coroutine LoadItems() final { return DataSource->Load(); }
    UIScrollRectCell* CellOn(const Host::SceneObject& object) const final { return object.GetComponent<TCell>(); }
    // The cast is unchecked and holds only for a TCell, the class that CellOn looks up.
    void Fill(UIScrollRectCell& cell, int index) final { static_cast<TCell&>(cell).UpdateData(*At(index)); }
};

} // namespace Orvane::GUIControl
