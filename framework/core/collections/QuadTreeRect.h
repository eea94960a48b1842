#pragma once

// x grows to the right and y downwards.
namespace Orvane::Utils {

struct QuadTreePoint {
    double X = 0, Y = 0;

    bool operator==(const QuadTreePoint&) const = default;
};

/// A size that is never negative.
class QuadTreeSize {
public:
    QuadTreeSize() = default;
    QuadTreeSize(double width, double height);

    [[nodiscard]] double Width() const { return m_width; }
    [[nodiscard]] double Height() const { return m_height; }
    void SetWidth(double width);
    void SetHeight(double height);

    bool operator==(const QuadTreeSize&) const = default;

private:
    double m_width = 0, m_height = 0;
};

/// A rectangle by its top left corner and its size.
class QuadTreeRect {
public:
    QuadTreeRect() = default;
    QuadTreeRect(double x, double y, double width, double height);
    QuadTreeRect(QuadTreePoint location, QuadTreeSize size) : m_location(location), m_size(size) {}

    [[nodiscard]] double X() const { return m_location.X; }
    [[nodiscard]] double Y() const { return m_location.Y; }
    [[nodiscard]] double Width() const { return m_size.Width(); }
    [[nodiscard]] double Height() const { return m_size.Height(); }
    void SetX(double x) { m_location.X = x; }
    void SetY(double y) { m_location.Y = y; }
    void SetWidth(double width) { m_size.SetWidth(width); }
    void SetHeight(double height) { m_size.SetHeight(height); }

    [[nodiscard]] double Left() const { return X(); }
    [[nodiscard]] double Top() const { return Y(); }
    [[nodiscard]] double Right() const { return X() + Width(); }
    [[nodiscard]] double Bottom() const { return Y() + Height(); }
    [[nodiscard]] QuadTreePoint TopLeft() const { return m_location; }
    [[nodiscard]] QuadTreePoint TopRight() const { return {Right(), Top()}; }
    [[nodiscard]] QuadTreePoint BottomLeft() const { return {Left(), Bottom()}; }
    [[nodiscard]] QuadTreePoint BottomRight() const { return {Right(), Bottom()}; }

    /// The edges are inside.
    [[nodiscard]] bool Contains(double x, double y) const {
        return Left() <= x && x <= Right() && Top() <= y && y <= Bottom();
    }
    [[nodiscard]] bool Contains(QuadTreePoint point) const { return Contains(point.X, point.Y); }
    [[nodiscard]] bool Contains(const QuadTreeRect& other) const {
        return Contains(other.TopLeft()) && Contains(other.BottomRight());
    }
    /// Rectangles that only touch do not intersect.
    [[nodiscard]] bool IntersectsWith(const QuadTreeRect& other) const {
        return Left() < other.Right() && Right() > other.Left() && Top() < other.Bottom() && Bottom() > other.Top();
    }

    bool operator==(const QuadTreeRect&) const = default;

private:
    QuadTreePoint m_location;
    QuadTreeSize m_size;
};

} // namespace Orvane::Utils
