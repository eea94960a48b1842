#include "host/render/FrameChanges.h"

#include "host/render/Sprite.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace Host {
namespace {

/// Rounding a quad to whole pixels, and filtering its picture, may reach a pixel past its edge.
constexpr float kMargin = 2;
/// Beyond this many separate areas, one around them all paints faster than each alone.
constexpr std::size_t kMostAreas = 8;

using Vertex = DrawList::Vertex;
using Batch = DrawList::Batch;

bool SameVertex(const Vertex& a, const Vertex& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int VersionOf(const Batch& batch) {
    return batch.texture != nullptr ? batch.texture->Version() : 0;
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::FromCorners(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.Max().x && b.x <= a.Max().x && a.y <= b.Max().y && b.y <= a.Max().y;
}

/// Around the vertices that the indices name, which count from the batch's first vertex.
Rect Around(const DrawList& list, const Batch& batch, std::span<const int> indices) {
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest());
    for (const int index : indices) {
        const Vector2 point = list.Vertices()[batch.firstVertex + index].position;
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromCorners(min, max);
}

std::span<const int> IndicesOf(const DrawList& list, const Batch& batch) {
    return list.Indices().subspan(batch.firstIndex, batch.indexCount);
}

} // namespace

std::vector<Rect> FrameChanges::Take(const DrawList& frame) {
    m_areas.clear();
    const Vector2 size = frame.ScreenSize();
    if (!m_known || m_last.ScreenSize() != size) {
        m_areas.push_back({0, 0, size.x, size.y});
    } else {
        const auto before = m_last.Batches();
        const auto after = frame.Batches();
        const auto sameSlot = [&](std::size_t old, std::size_t now) {
            const Batch& a = before[old];
            const Batch& b = after[now];
            return a.texture == b.texture && a.blend == b.blend && a.clip == b.clip;
        };
        // A sprite that comes or goes shifts the batches after it, so they are matched from both ends.
        std::size_t first = 0;
        while (first < before.size() && first < after.size() && sameSlot(first, first)) {
            AddBatchChanges(frame, first, first);
            ++first;
        }
        std::size_t endBefore = before.size();
        std::size_t endAfter = after.size();
        while (endBefore > first && endAfter > first && sameSlot(endBefore - 1, endAfter - 1)) {
            AddBatchChanges(frame, --endBefore, --endAfter);
        }
        for (std::size_t old = first; old < endBefore; ++old) {
            Add(Around(m_last, before[old], IndicesOf(m_last, before[old])));
        }
        for (std::size_t now = first; now < endAfter; ++now) {
            Add(Around(frame, after[now], IndicesOf(frame, after[now])));
        }
    }

    m_last = frame;
    m_lastVersions.clear();
    for (const Batch& batch : frame.Batches()) {
        m_lastVersions.push_back(VersionOf(batch));
    }
    m_known = true;
    return Merged(size);
}

void FrameChanges::AddBatchChanges(const DrawList& frame, std::size_t before, std::size_t after) {
    const Batch& old = m_last.Batches()[before];
    const Batch& now = frame.Batches()[after];
    const auto oldIndices = IndicesOf(m_last, old);
    const auto newIndices = IndicesOf(frame, now);
    // A texture drawn into, or shown at another raster, changes every pixel of the batch.
    const bool samePicture = now.texture == nullptr || (m_lastVersions[before] == now.texture->Version() &&
                                                        now.texture->RasterScale(old.magnification) ==
                                                            now.texture->RasterScale(now.magnification));
    if (!samePicture || old.vertexCount != now.vertexCount || !std::ranges::equal(oldIndices, newIndices)) {
        Add(Around(m_last, old, oldIndices));
        Add(Around(frame, now, newIndices));
        return;
    }
    const auto oldVertices = m_last.Vertices().subspan(old.firstVertex, old.vertexCount);
    const auto newVertices = frame.Vertices().subspan(now.firstVertex, now.vertexCount);
    for (std::size_t corner = 0; corner + 3 <= newIndices.size(); corner += 3) {
        const auto triangle = newIndices.subspan(corner, 3);
        if (!std::ranges::all_of(triangle,
                                 [&](int index) { return SameVertex(oldVertices[index], newVertices[index]); })) {
            Add(Around(m_last, old, triangle));
            Add(Around(frame, now, triangle));
        }
    }
}

void FrameChanges::Add(const Rect& area) {
    if (area.width >= 0 && area.height >= 0) {
        m_areas.push_back({area.x - kMargin, area.y - kMargin, area.width + 2 * kMargin, area.height + 2 * kMargin});
    }
}

std::vector<Rect> FrameChanges::Merged(Vector2 screenSize) {
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    std::vector<Rect> merged;
    if (m_areas.size() > kMostAreas * kMostAreas) {
        // As many changes as a cascade on the board makes are spread too widely to be worth sorting out.
        m_areas.assign(1, std::accumulate(m_areas.begin(), m_areas.end(), m_areas.front(), Union));
    }
    for (const Rect& area : m_areas) {
        const Rect shown = area.Intersection(screen);
        if (shown.width <= 0 || shown.height <= 0) {
            continue;
        }
        Rect grown = Rect::FromCorners(glm::floor(shown.Min()), glm::ceil(shown.Max()));
        // Joining two areas can make the union reach a third, so the search starts over after each join.
        for (auto other = merged.begin(); other != merged.end();) {
            if (Overlap(*other, grown)) {
                grown = Union(grown, *other);
                merged.erase(other);
                other = merged.begin();
            } else {
                ++other;
            }
        }
        merged.push_back(grown);
    }
    if (merged.size() > kMostAreas) {
        const Rect all = std::accumulate(merged.begin(), merged.end(), merged.front(), Union);
        merged.assign(1, all);
    }
    return merged;
}

} // namespace Host
