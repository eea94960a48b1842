/*
 * Checks the sizes of the quad tree's geometry types, so that a negative width or height ends in
 * an exception. Zero is allowed, so a rectangle may shrink to a line or a point.
 */
#include "framework/core/collections/QuadTreeRect.h"

#include "support/Exceptions.h"

namespace Orvane::Utils {

namespace {

void RefuseIf(bool negative, const char* message) {
    if (negative) {
        throw Support::ArgumentException(message);
    }
}

} // namespace

QuadTreeSize::QuadTreeSize(double width, double height) : m_width(width), m_height(height) {
    RefuseIf(width < 0 || height < 0, "Width and Height must be non-negative.");
}

void QuadTreeSize::SetWidth(double width) {
    // Tested before the assignment, so a refused width leaves the old one in place.
    RefuseIf(width < 0, "width must be non-negative.");
    m_width = width;
}

void QuadTreeSize::SetHeight(double height) {
    RefuseIf(height < 0, "height must be non-negative.");
    m_height = height;
}

QuadTreeRect::QuadTreeRect(double x, double y, double width, double height) : m_location{x, y} {
    RefuseIf(width < 0 || height < 0, "width and height must be non-negative.");
    m_size = {width, height};
}

} // namespace Orvane::Utils
