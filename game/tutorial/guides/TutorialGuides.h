#pragma once

#include "game/level/scene/BoardCells.h"
#include "host/ui/Controls.h"
#include "host/ui/PointerEvents.h"
#include "support/Coroutine.h"
#include "support/Event.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Host {
class Camera;
class Canvas;
class RectTransform;
class Text;
} // namespace Host

namespace Orvane::GUIControl {
class QZButton;
class UIStackController;
} // namespace Orvane::GUIControl

namespace Orvane::Locale {
class ILocalizationManager;
}

namespace M3Core {
class HighlightPieceController;
}

namespace Tutorial {

struct NarrativeDialogStepActionConfig;
enum class OrientationType;

/// The active object of that name in any scene, the ones that outlive scenes included; null without one.
[[nodiscard]] Host::SceneObject* FindActiveObject(const std::string& name);

/// Covers the screen and takes every click, unlike a button it runs nothing of its own.
class TutorialBlockerButton : public Host::Button {
public:
    Support::Event<Host::PointerEventData&> OnBlockerClicked;

    void OnPointerClick(Host::PointerEventData& data) override { OnBlockerClicked.Raise(data); }
};

/// Lets a click through the blocker only to the buttons that a step allows.
class TutorialBlockerController : public Host::Component {
public:
    /// Names of active objects; one that is missing now stays blocked, even if it shows up later.
    void Setup(const std::vector<std::string>& allowedButtons);

    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    struct CanvasButtons {
        Host::Ref<Host::Canvas> canvas;
        std::vector<Host::Ref<Host::SceneObject>> buttons;
    };

    void OnClicked(Host::PointerEventData& data);

    Host::Ref<TutorialBlockerButton> m_blockerButton;
    std::vector<CanvasButtons> m_buttonsInCanvas;
};

/// Points at something on screen. Its art points down while it is not turned.
class TutorialArrowController : public Host::Component {
public:
    void Setup(float x, float y, float offsetX, float offsetY, OrientationType orientation);
    void SetPosition(Host::Vector2 screenPosition, Host::Vector2 offset);
    void SetOrientation(OrientationType orientation);

    void Awake() override;

private:
    Host::Ref<Host::RectTransform> m_arrowRoot;
    Host::Ref<Orvane::GUIControl::UIStackController> m_uiStackController;
};

using M3Core::BoardCells;

/// The mentor with a speech bubble. A touch on it says that the player has read it. Over a board, her strip leaves
/// the cells free: it keeps its own place when the board does, and otherwise moves into the part of her room that
/// lies beside the board, shorter when that part is. Her bubble is never wider than the board that she speaks of,
/// nor, where no board is shown, than the screen that the layout is drawn for: a wide window would otherwise stretch
/// her words into one line that the eye cannot follow.
class TutorialMentorController : public Host::Component, public Host::IPointerDownHandler {
public:
    void EnableMentor();
    void Setup(const std::string& text);
    /// None where no board is shown. The strip follows the board, or the window's width where there is none, when
    /// the window changes its shape, and goes back to its own place once the level's HUD has gone.
    void PlaceBeside(std::optional<BoardCells> board);
    [[nodiscard]] bool IsFinished() const { return m_isFinished; }
    void EndStep(bool onlyHideMentor);

    void OnPointerDown(Host::PointerEventData&) override { m_isFinished = true; }
    void Describe(Host::Fields& fields) override;
    void LateUpdate() override;

private:
    /// The strip's edges, from its anchors, as its template has them, the width of her picture, the room that the
    /// bubble leaves it and the margin right of the bubble.
    struct Offsets {
        Host::Vector2 min, max;
        float picture = 0, besidePicture = 0, rightOfBubble = 0;
    };

    void Place();
    /// Her picture keeps its shape on a strip shortened to that share of its height, and the bubble takes the width
    /// that it leaves.
    void NarrowThePicture(float share);
    /// The bounds of the board's cells in the strip's parent's space; none without a board.
    [[nodiscard]] std::optional<Host::Rect> BoardInParent() const;
    /// From the bottom to the top of where the strip goes, in its parent's space, given its own place there; none for
    /// its own place.
    [[nodiscard]] std::optional<std::pair<float, float>> BandBesideBoard(const Host::Rect& own,
                                                                         const Host::Rect& board) const;
    /// From the left to the right edge of the strip, in its parent's space, for her picture at that share of its size:
    /// the bubble beside her is no wider than the board's cells, or where no board is shown, the strip no wider than
    /// the widest width.
    [[nodiscard]] std::pair<float, float> SpanOverBoard(const Host::Rect& own, const std::optional<Host::Rect>& board,
                                                        float share) const;

    Host::Ref<Host::Text> m_description;
    Host::Ref<Host::SceneObject> m_bubble, m_background;
    Host::Ref<Host::RectTransform> m_strip, m_room, m_picture;
    float m_boardClearance = 0;
    /// The width of the screen that the layout is drawn for, which the strip keeps to on a wider one.
    float m_widest = 0;
    bool m_isFinished = false;
    std::optional<BoardCells> m_board;
    std::optional<Offsets> m_templateOffsets;
    Host::Vector2 m_placedForScreen;
};

/// A conversation between two characters, whose lines are typed out.
class TutorialNarrativeController : public Host::Component {
public:
    static constexpr float kTextSpeed = 100;

    void Setup(const NarrativeDialogStepActionConfig& config);
    [[nodiscard]] bool IsFinished() const { return m_isFinished; }

    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    struct Character {
        Host::Ref<Host::SceneObject> NameRoot, ImageSelectedRoot, ImageUnselectedRoot;

        void Show(bool selected) const;
        void Hide() const;
        void Describe(Host::Fields& fields);
    };

    struct Line {
        int Char = 0;
        std::string Tid;
    };

    void NextLine();
    void OnNext();
    void OnSkip() { m_isFinished = true; }
    Support::Coroutine TypeLine(std::string key);

    Character m_characterLeft, m_characterRight;
    Host::Ref<Host::Text> m_textLabel;
    Host::Ref<Orvane::GUIControl::QZButton> m_nextStepButton, m_skipButton;
    bool m_isFinished = false;
    std::vector<const Character*> m_idxToCharacter;
    std::vector<Line> m_scriptLines;
    int m_lineIdx = -1;
    bool m_isTextShown = false;
    Support::Coroutine m_typing;
    std::shared_ptr<Orvane::Locale::ILocalizationManager> m_localizationManager;
    Support::Subscription m_nextClicked, m_skipClicked;
};

/// The pointer and the outlines that show a move on the board.
class TutorialHighlightMatchController : public Host::Component {
public:
    static constexpr float kTimeMoving = 0.5f;
    static constexpr int kLoopMovement = -1;

    void Init();
    void SetupHighlight(Host::Vector3 position);
    void SetupHighlight(Host::Vector3 start, Host::Vector3 end);
    void CreateHighlighPiece(Host::Vector3 position, const std::vector<std::string>& sides) const;
    void ShowDarkPieces(const std::vector<Host::Vector3>& positions) const;
    void EndStep();

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SceneObject> m_arrow;
    Host::Ref<M3Core::HighlightPieceController> m_highlightPieceController;
};

/// Turns towards a target that is off screen, from the edge nearest to it.
class ArrowIndicator : public Host::Component {
public:
    void ShowArrow(bool active) { m_active = active; }

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    Host::Ref<Host::Camera> m_camera;
    Host::Ref<Host::Transform> m_target;
    float m_offsetViewportX = 0.2f, m_offsetViewportY = 0.2f;
    float m_percentViewportX = 0, m_percentViewportY = 0;
    bool m_active = false;
};

} // namespace Tutorial
