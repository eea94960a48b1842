/*
 * Keeps the enabled renderers in slots and rebuilds the draw list each frame. Draw sorts the
 * slots, lets the cameras draw in order of depth, and ends with the overlay in screen pixels.
 * Renderers remember their slot, so whatever reorders the slots must also renumber them.
 */
#include "host/render/SceneDrawer.h"

#include "host/Console.h"
#include "host/render/Camera.h"
#include "host/render/DebugDraw.h"
#include "host/render/Renderer.h"
#include "host/render/Screen.h"
#include "host/render/Text.h"
#include "host/scene/SceneObject.h"

namespace Host {

void SceneDrawer::Add(Renderer& renderer) {
    if (m_freeEntries.empty()) {
        m_freeEntries.push_back(static_cast<int>(m_entries.size()));
        m_entries.emplace_back();
    }
    renderer.m_drawerIndex = m_freeEntries.back();
    m_freeEntries.pop_back();
    m_entries[renderer.m_drawerIndex] = {.sequence = m_nextSequence++, .renderer = &renderer};
}

void SceneDrawer::Remove(Renderer& renderer) {
    // Clearing the index makes a second removal do nothing. The slot is emptied but not erased,
    // which would shift the others' indices, perhaps in the middle of drawing.
    if (const int index = std::exchange(renderer.m_drawerIndex, -1); index >= 0) {
        m_entries[index].renderer = nullptr;
        m_freeEntries.push_back(index);
    }
}

const std::vector<Camera*>& SceneDrawer::Cameras() {
    if (!std::ranges::is_sorted(m_cameras, {}, &Camera::depth)) {
        // Stable, so cameras of equal depth stay in their present order.
        std::ranges::stable_sort(m_cameras, {}, &Camera::depth);
    }
    return m_cameras;
}

void SceneDrawer::Draw() {
    m_list.Begin(GetScreen().Size());
    GetGlyphSource().BeginFrame();
    SortRenderers();
    for (std::size_t i = 0; i < Cameras().size(); ++i) {
        LogExceptions("a camera", [&] { DrawCamera(*m_cameras[i]); });
    }
    DrawRenderers(nullptr, Matrix4(1));
}

void SceneDrawer::SortRenderers() {
    std::erase_if(m_entries, [](const Entry& entry) { return entry.renderer == nullptr; });
    m_freeEntries.clear();
    for (Entry& entry : m_entries) {
        const float z = entry.renderer->GetTransform().Position().z;
        entry.layer = entry.renderer->sortingLayer;
        entry.order = entry.renderer->sortingOrder;
        // Greater z comes first: z 5 gives -5, ahead of -1 for z 1. A NaN would break the ordering
        // that sorting needs, so it counts as 0.
        entry.nearness = std::isnan(z) ? 0 : -z;
    }
    const auto key = [](const Entry& e) { return std::tie(e.layer, e.order, e.nearness, e.sequence); };
    if (!std::ranges::is_sorted(m_entries, {}, key)) {
        std::ranges::sort(m_entries, {}, key);
    }
    for (int index = 0; const Entry& entry : m_entries) {
        entry.renderer->m_drawerIndex = index++;
    }
}

void SceneDrawer::DrawCamera(Camera& camera) {
    // Raised before the matrix is taken, so a handler can still move the camera for this frame.
    camera.WillRender.Raise();
    UseScreenSpace();
    m_list.AddQuad(nullptr, GetScreen().Area(), camera.backgroundColor);

    const Matrix4 worldToScreen = camera.WorldToScreen();
    DrawRenderers(&camera, worldToScreen);

    UseScreenSpace();
    if (&camera == Camera::Main()) {
        m_list.SetMatrix(worldToScreen);
        for (const DebugDraw::Line& line : GetDebugDraw().Lines()) {
            m_list.AddLine(line.from, line.to, 1.5f, line.color);
        }
        UseScreenSpace();
    }
    camera.Rendered.Raise(m_list);
}

void SceneDrawer::DrawRenderers(const Camera* camera, const Matrix4& worldToScreen) {
    // Goes by index and skips empty slots, because drawing may enable or disable renderers and so
    // grow the vector.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Renderer* renderer = m_entries[i].renderer;
        if (renderer == nullptr || !renderer->IsDrawnBy(camera)) {
            continue;
        }
        m_list.SetClip(std::nullopt);
        if (const auto* mask = renderer->masked ? renderer->Owner().GetComponentInParent<RectMask>() : nullptr) {
            // ToScreen works with the list's current matrix, so the mask's comes first and the
            // renderer's own replaces it afterwards.
            m_list.SetMatrix(worldToScreen * mask->GetTransform().LocalToWorld());
            m_list.SetClip(m_list.ToScreen(Rect::FromCorners(-mask->size / 2.0f, mask->size / 2.0f)));
        }
        m_list.SetBlend(renderer->blend);
        m_list.SetMatrix(worldToScreen * renderer->GetTransform().LocalToWorld());
        LogExceptions("a renderer", [&] { renderer->Draw(m_list, worldToScreen); });
    }
}

void SceneDrawer::UseScreenSpace() {
    m_list.SetMatrix(Matrix4(1));
    m_list.SetBlend(BlendMode::Alpha);
    m_list.SetClip(std::nullopt);
}

} // namespace Host
