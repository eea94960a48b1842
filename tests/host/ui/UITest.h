/*
 * Lets UI tests describe a canvas as text, show it through the host fixture and look up its parts
 * by path.
 */
#pragma once

#include "host/render/Screen.h"
#include "host/ui/Canvas.h"
#include "tests/fixtures/host/UI.h"

#include <gmock/gmock.h>

namespace Testing {

class UITest : public HostTest {
protected:
    explicit UITest(Host::IGlyphSource* glyphs = nullptr) : HostTest({"content"}, true, glyphs) {}

    /// The children of an overlay canvas.
    Host::SceneObject& Show(const std::string& children) {
        return ShowUI(*this, R"("components": {"Canvas": {}}, "children": {)" + children + "}");
    }

    static Host::RectTransform& RectOf(std::string_view path) { return FindUI<Host::RectTransform>(path); }

    /// Left, bottom, width and height in whole screen pixels.
    static std::array<int, 4> AreaOf(std::string_view path) {
        // The camera comes from the canvas above the object, so the path must name something
        // inside one.
        const Host::Camera* camera = FindUI(path).GetComponentInParent<Host::Canvas>()->EventCamera();
        const auto corners = RectOf(path).WorldCorners();
        const Host::Vector2 min = WorldToScreenPoint(camera, corners[0]), max = WorldToScreenPoint(camera, corners[2]);
        // The size is rounded from the unrounded corners. Edges at 0.4 and 10.6 therefore give a
        // width of 10, although the rounded edges lie 11 apart.
        const Host::Vector2Int corner = glm::round(min), size = glm::round(max - min);
        return {corner.x, corner.y, size.x, size.y};
    }
};

} // namespace Testing
