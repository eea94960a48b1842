#pragma once

#include "host/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace Host {

class Camera;
class Renderer;

/// Knows the enabled cameras and renderers, and turns them into the frame's draw list.
class SceneDrawer {
public:
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera) { m_cameras.push_back(&camera); }
    void Remove(Camera& camera) { std::erase(m_cameras, &camera); }

    /// In order of depth.
    [[nodiscard]] const std::vector<Camera*>& Cameras();

    void Draw();
    [[nodiscard]] const DrawList& List() const { return m_list; }

private:
    struct Entry {
        int layer, order;
        float nearness;
        /// Of equals, what was enabled later is drawn later.
        std::uint64_t sequence;
        Renderer* renderer;
    };

    void SortRenderers();
    void DrawCamera(Camera& camera);
    void DrawRenderers(const Camera* camera, const Matrix4& worldToScreen);
    void UseScreenSpace();

    std::vector<Camera*> m_cameras;
    /// Kept in last frame's order, which is nearly always still right.
    std::vector<Entry> m_entries;
    std::vector<int> m_freeEntries;
    std::uint64_t m_nextSequence = 0;
    DrawList m_list;
};

[[nodiscard]] SceneDrawer& GetSceneDrawer();

} // namespace Host
