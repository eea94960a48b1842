/*
 * Holds the small visual helpers around the board: a message banner, cell flashes, tutorial
 * highlights, the win effect, an effect that depends on the cell beneath it, and the camera's
 * zoom. They share no state. Most work by copying a template from their described fields,
 * switching the copy on and placing it.
 */
#include "game/level/scene/BoardFeedback.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/animation/Animator.h"
#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/render/ParticleSystem.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Canvas.h"
#include "support/Algorithms.h"

namespace M3Core {
namespace {

// In seconds, after which a flash's object is destroyed.
constexpr float kFlashLifetime = 1;

void Place(const Host::SceneObject& original, Host::Transform& parent, Host::Vector3 position) {
    Host::SceneObject& object = Host::Instantiate(original, &parent);
    // Switches the copy on, so a template may itself be kept inactive.
    object.SetActive(true);
    object.GetTransform().SetPosition(position);
}

} // namespace

void Feedback::Play(const std::string& message) {
    // The animator doubles as the busy flag, so no separate state has to be reset when the banner
    // ends.
    if (auto& animation = Owner().RequireComponent<Host::Animator>(); !animation.IsPlaying()) {
        m_text->SetText(message);
        animation.Play();
    }
}

void Feedback::Describe(Host::Fields& fields) {
    fields("text", m_text);
}

void SlotHighlightConfig::Describe(Host::Fields& fields) {
    fields("highlightTemplate", HighlightTemplate);
}

void SlotHighlighter::HighlightSlot(const Vesk::ISlot& slot, Host::Color color) const {
    if (m_slotHighlightConfig && slot.View()) {
        Host::SceneObject& flash =
            Host::Instantiate(*m_slotHighlightConfig->HighlightTemplate, slot.View()->Position(), Host::FromEuler({}));
        // Replaces the template's whole list of colours, so the flash has this one alone.
        flash.RequireComponent<Host::ParticleSystem>().colors = {color};
        Host::Destroy(&flash, kFlashLifetime);
    }
}

void SlotHighlighter::Describe(Host::Fields& fields) {
    fields("slotHighlightConfig", m_slotHighlightConfig);
}

void HighlightPieceInfo::Describe(Host::Fields& fields) {
    fields("tags", Tags);
    fields("highlightTemplate", HighlightTemplate);
}

void HighlightPieceController::CreateHighlightPiece(Host::Vector3 position,
                                                    const std::vector<std::string>& tags) const {
    for (const HighlightPieceInfo& info : m_highlighPiecesInfo) {
        const auto listed = [&](const std::string& tag) { return Support::Contains(info.Tags, tag); };
        // Order does not matter: tags a and b match an entry listing b and a. An entry listing
        // just a, or a, b and c, fails on the count.
        if (info.Tags.size() == tags.size() && std::ranges::all_of(tags, listed)) {
            Place(*info.HighlightTemplate, *m_parentHighlightPieces, position);
            return;
        }
    }
}

void HighlightPieceController::ShowDarkPieces(const std::vector<Host::Vector3>& positions) const {
    for (const Host::Vector3& position : positions) {
        Place(*m_darkTemplate, *m_parentDarkPieces, position);
    }
}

void HighlightPieceController::Describe(Host::Fields& fields) {
    fields("highlighPiecesInfo", m_highlighPiecesInfo);
    fields("parentHighlightPieces", m_parentHighlightPieces);
    fields("darkTemplate", m_darkTemplate);
    fields("parentDarkPieces", m_parentDarkPieces);
}

void VFXWinLayer::Show() {
    // Empty until Awake has made the copy, and for good when there is no template; then nothing is
    // shown.
    if (m_boardLayer) {
        m_boardLayer->SetActive(true);
    }
}

void VFXWinLayer::Show(Host::SceneObject& object) {
    object.SetActive(true);
}

void VFXWinLayer::Describe(Host::Fields& fields) {
    fields("vfxWinTemplate", m_vfxWinTemplate);
    fields("layer", m_layer);
    fields("sortingOrderChange", m_sortingOrderChange);
    fields("changeParticleSystems", m_changeParticleSystems);
    fields("changeSpriteRenderers", m_changeSpriteRenderers);
    fields("changeImages", m_changeImages);
}

template <class Renderer>
void VFXWinLayer::MoveRenderers() const {
    // Inactive children must be included, since Awake switches the whole copy off before its
    // renderers are moved.
    for (Renderer* renderer : m_boardLayer->GetComponentsInChildren<Renderer>(Host::Inactive::Include)) {
        renderer->sortingLayer = m_layer;
        // The order is kept within 16 bits: 32000 moved by 1000 would be 33000 and becomes 32767.
        // Renderers that reach the limit share one order.
        renderer->sortingOrder = std::clamp(renderer->sortingOrder + m_sortingOrderChange, INT16_MIN, INT16_MAX);
    }
}

void VFXWinLayer::Awake() {
    if (!m_vfxWinTemplate) {
        return;
    }
    // Made once and kept hidden, so Show has just to switch it on.
    m_boardLayer = Host::Instantiate(*m_vfxWinTemplate, &GetTransform());
    m_boardLayer->SetActive(false);
    if (m_changeParticleSystems) {
        MoveRenderers<Host::ParticleSystem>();
    }
    if (m_changeSpriteRenderers) {
        MoveRenderers<Host::SpriteRenderer>();
    }
    if (m_changeImages) {
        MoveRenderers<Host::Canvas>();
    }
}

void SpreadAssetChanger::Init(const Vesk::Data::Piece::Animation::AnimationRun& run) {
    // Without a view, or with a position outside any slot, the slot is null and the default look
    // is used.
    const Vesk::ISlot* slot = run.view ? run.board.View()->GetSlotInWorldPosition(run.view->Position()) : nullptr;
    const bool spread = slot != nullptr && slot->IsSpread();
    m_assetWithSpread->SetActive(spread);
    m_defaultAsset->SetActive(!spread);
}

void SpreadAssetChanger::Describe(Host::Fields& fields) {
    fields("defaultAsset", m_defaultAsset);
    fields("assetWithSpread", m_assetWithSpread);
}

void SpreadAssetChanger::Awake() {
    // Both looks stay hidden until Init picks one of them by the cell.
    m_defaultAsset->SetActive(false);
    m_assetWithSpread->SetActive(false);
}

void BoardCamera::Describe(Host::Fields& fields) {
    fields("area", m_area);
}

void BoardCamera::Update() {
    auto& camera = Owner().RequireComponent<Host::Camera>();
    // The orthographic size is half the visible height. For an area of 9 by 16, an aspect of 0.45
    // needs a height of 9 / 0.45 = 20, so the size is 10; at 0.75 the width needs just 12, so the
    // height of 16 decides and the size is 8.
    camera.orthographicSize = std::max(m_area.y, m_area.x / camera.Aspect()) / 2;
}

} // namespace M3Core
