#pragma once

#include "framework/ui/controllers/UIViewController.h"

#include <memory>
#include <vector>

namespace Orvane::GUIControl {

/// One item of a recycling list.
class UIScrollRectCellData {
public:
    /// Differs from item to item, unless the class has its own `HashCode` and calls `CreateUID`.
    int UID;
    /// Which of the list's templates shows it.
    int TemplateIndex = 0;
    /// The list sets these two. The second reaches, along the list's axis, to where the next item starts.
    Host::Vector2 Size, AccumulatedSize;

    UIScrollRectCellData();
    virtual ~UIScrollRectCellData() = default;

    void CreateUID() { UID = HashCode(); }

protected:
    [[nodiscard]] virtual int HashCode() const { return m_identity; }

private:
    int m_identity;
};

/// What a list knows of a cell, whatever its data.
class UIScrollRectCell : public UIViewController {
public:
    [[nodiscard]] virtual int UID() const = 0;
};

/// The component on the root of a cell's template.
template <std::derived_from<UIScrollRectCellData> TData>
class UIScrollRectCellItem : public UIScrollRectCell {
public:
    int UID() const final { return m_data ? m_data->UID : 0; }

    /// Ignores null.
    void UpdateData(std::shared_ptr<TData> data) {
        if (data) {
            m_data = std::move(data);
            ShowData();
        }
    }

protected:
    virtual void ShowData() = 0;

    std::shared_ptr<TData> m_data;
};

/// Where a list gets its items.
template <std::derived_from<UIScrollRectCellData> TData>
class UIScrollRectBaseDataSource : public Host::Component {
public:
    std::vector<std::shared_ptr<TData>> Data;

    /// Fills `Data`. An empty routine means that it is filled already.
    virtual Support::Coroutine Load() = 0;
    virtual std::shared_ptr<TData> CreateCellData() = 0;
};

/// A source of items that are at hand.
template <std::derived_from<UIScrollRectCellData> TData>
class UIScrollRectDataSource : public UIScrollRectBaseDataSource<TData> {
public:
    UIScrollRectDataSource() = default;
    explicit UIScrollRectDataSource(std::vector<std::shared_ptr<TData>> data) { this->Data = std::move(data); }

    Support::Coroutine Load() override { return {}; }
    std::shared_ptr<TData> CreateCellData() override { return nullptr; }
};

} // namespace Orvane::GUIControl
