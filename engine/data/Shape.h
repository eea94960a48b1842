#pragma once

#include "engine/board/Direction.h"

#include <vector>

namespace Host {
class Fields;
} // namespace Host

namespace Vesk {

/// A pattern of cells: how many lie in a straight line beyond an origin, in each direction.
struct Shape {
    int Up = 0, Right = 0, Down = 0, Left = 0, UpRight = 0, DownRight = 0, DownLeft = 0, UpLeft = 0;

    /// Anything but a single direction stands for `Up`.
    [[nodiscard]] int& operator[](Direction direction) { return this->*Count(direction); }
    [[nodiscard]] int operator[](Direction direction) const { return this->*Count(direction); }
    [[nodiscard]] static constexpr int Length() { return static_cast<int>(kClockwise.size()); }

    /// Whether it reaches at least as far as the other in every direction.
    [[nodiscard]] bool Contains(const Shape& other) const {
        return Up >= other.Up && Right >= other.Right && Down >= other.Down && Left >= other.Left &&
               UpRight >= other.UpRight && DownRight >= other.DownRight && DownLeft >= other.DownLeft &&
               UpLeft >= other.UpLeft;
    }
    /// The origin, then each arm outwards, clockwise from `Up`.
    [[nodiscard]] std::vector<Vector2Int> GetCoords(Vector2Int position) const;
    /// The cells of `GetCoords`, in its order, without a list.
    template <class Visit>
    void ForEachCoord(Vector2Int position, Visit visit) const {
        visit(position);
        for (const Direction direction : kClockwise) {
            for (int step = 1; step <= (*this)[direction]; ++step) {
                visit(position + AsVector2Int(direction) * step);
            }
        }
    }
    [[nodiscard]] int CellCount() const {
        return 1 + Up + Right + Down + Left + UpRight + DownRight + DownLeft + UpLeft;
    }

    bool operator==(const Shape&) const = default;
    void Describe(Host::Fields& fields);

private:
    static constexpr int Shape::* Count(Direction direction) {
        switch (direction) {
        case Direction::Right: return &Shape::Right;
        case Direction::Down: return &Shape::Down;
        case Direction::Left: return &Shape::Left;
        case Direction::UpRight: return &Shape::UpRight;
        case Direction::DownRight: return &Shape::DownRight;
        case Direction::DownLeft: return &Shape::DownLeft;
        case Direction::UpLeft: return &Shape::UpLeft;
        default: return &Shape::Up;
        }
    }
};

} // namespace Vesk
