#pragma once

#include "engine/view/animation/ParticleAnimations.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// The banner over the board.
class Feedback : public Host::Component {
public:
    /// A message is dropped while the last one is still shown.
    void Play(const std::string& message);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Text> m_text;
};

class SlotHighlightConfig : public Host::Asset {
public:
    /// Has a particle system.
    Host::Ref<Host::SceneObject> HighlightTemplate;

    void Describe(Host::Fields& fields) override;
};

/// Flashes cells in a colour.
class SlotHighlighter : public Host::Component {
public:
    void HighlightSlot(const Vesk::ISlot& slot, Host::Color color) const;

    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<SlotHighlightConfig> m_slotHighlightConfig;
};

/// The highlight for one set of tags.
struct HighlightPieceInfo {
    std::vector<std::string> Tags;
    Host::Ref<Host::SceneObject> HighlightTemplate;

    void Describe(Host::Fields& fields);
};

/// Lights and darkens cells for the tutorial, which also removes what this creates.
class HighlightPieceController : public Host::Component {
public:
    /// The first highlight with as many tags, each given one among them; nothing without one.
    void CreateHighlightPiece(Host::Vector3 position, const std::vector<std::string>& tags) const;
    void ShowDarkPieces(const std::vector<Host::Vector3>& positions) const;

    void Describe(Host::Fields& fields) override;

private:
    std::vector<HighlightPieceInfo> m_highlighPiecesInfo;
    Host::Ref<Host::SceneObject> m_darkTemplate;
    Host::Ref<Host::Transform> m_parentHighlightPieces, m_parentDarkPieces;
};

/// Keeps a win effect ready, moved to a sorting layer of its own.
class VFXWinLayer : public Host::Component {
public:
    void Show();
    /// For templates and animations that show an effect of their own.
    void Show(Host::SceneObject& object);

    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    template <class Renderer>
    void MoveRenderers() const;

    Host::Ref<Host::SceneObject> m_vfxWinTemplate, m_boardLayer;
    int m_layer = 0;
    int m_sortingOrderChange = 0;
    bool m_changeParticleSystems = false, m_changeSpriteRenderers = false, m_changeImages = false;
};

/// Gives an effect another look on a cell that holds the spread.
class SpreadAssetChanger : public Host::Component, public Vesk::Data::Piece::Animation::IAnimationElement {
public:
    void Init(const Vesk::Data::Piece::Animation::AnimationRun& run) override;
    void Run(const Vesk::Data::Piece::Animation::AnimationRun&) override {}

    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    Host::Ref<Host::SceneObject> m_defaultAsset, m_assetWithSpread;
};

/// Zooms the camera on its object so that an area of the world fills the screen without being cut.
class BoardCamera : public Host::Component {
public:
    void Describe(Host::Fields& fields) override;
    void Awake() override { Update(); }
    void Update() override;

private:
    Host::Vector2 m_area{9, 16};
};

} // namespace M3Core
