/*
 * Gives a row and a column that can each lay out their children backwards. The shared base takes
 * the axis, while each subclass keeps its own direction and reports it to the host through
 * IsReversed. The default directions are the ones that are not reversed.
 */
#pragma once

#include "host/ui/Layout.h"

#include <string_view>

namespace Orvane::GUIControl {

/// A row or column that can also run backwards. Unlike the host's, it sizes and spreads its children by default.
class QZHorizontalOrVerticalLayoutGroup : public Host::HorizontalOrVerticalLayoutGroup {
protected:
    // Protected, so that a group is made through a subclass, which passes the axis that it stands
    // for.
    explicit QZHorizontalOrVerticalLayoutGroup(int ownAxis);
};

class QZHorizontalLayoutGroup : public QZHorizontalOrVerticalLayoutGroup {
public:
    enum class Direction { LeftToRight, RightToLeft };
    // The names stand in the order of the enumerators; a new direction belongs in both lists.
    friend std::string_view EnumNames(Direction) { return "LeftToRight RightToLeft"; }

    QZHorizontalLayoutGroup() : QZHorizontalOrVerticalLayoutGroup(Host::kHorizontal) {}

    [[nodiscard]] Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction) { SetLayoutProperty(m_direction, direction); }

    void Describe(Host::Fields& fields) override;

protected:
    bool IsReversed() const override { return m_direction == Direction::RightToLeft; }

private:
    Direction m_direction = Direction::LeftToRight;
};

class QZVerticalLayoutGroup : public QZHorizontalOrVerticalLayoutGroup {
public:
    // A type of its own, so the compiler refuses a row's direction for a column.
    enum class Direction { TopToBottom, BottomToTop };
    friend std::string_view EnumNames(Direction) { return "TopToBottom BottomToTop"; }

    QZVerticalLayoutGroup() : QZHorizontalOrVerticalLayoutGroup(Host::kVertical) {}

    [[nodiscard]] Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction) { SetLayoutProperty(m_direction, direction); }

    void Describe(Host::Fields& fields) override;

protected:
    bool IsReversed() const override { return m_direction == Direction::BottomToTop; }

private:
    Direction m_direction = Direction::TopToBottom;
};

} // namespace Orvane::GUIControl
