/*
 * Runs the views that guide the player: a click blocker, an arrow, a mentor with a speech bubble,
 * a two-character dialog, a move highlight and an indicator for a target out of sight. Awake and
 * the update methods are driven by the host, while Setup and the other calls come from outside,
 * after the template's parts have been bound through Describe. Much of the work is conversion
 * between world, screen and canvas space. Many parts are optional, and a view whose template lacks
 * one skips the work that needs it.
 */
#include "game/tutorial/guides/TutorialGuides.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/device/locale/Localization.h"
#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIStackController.h"
#include "game/level/scene/BoardFeedback.h"
#include "game/tutorial/actions/StepActions.h"
#include "game/widgets/Buttons.h"
#include "host/Clock.h"
#include "host/animation/Tween.h"
#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/Raycaster.h"
#include "host/ui/RectTransform.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tutorial {

using Orvane::Dependency::Services;

// Matches by name alone, so of two active objects with one name the first that AllObjects yields
// wins. Doomed objects are passed over, or a caller could hold one that is about to go. Returns
// null when none fits.
Host::SceneObject* FindActiveObject(const std::string& name) {
    for (Host::SceneObject* object : Host::GetWorld().AllObjects(Host::Inactive::Skip)) {
        if (object->Name() == name && object->ActiveInHierarchy() && !object->IsDoomed()) {
            return object;
        }
    }
    return nullptr;
}

namespace {

// Looks at the object's own components, so an allowed name has to be that of the object carrying
// the handler, not of a parent or a label inside it.
bool HandlesClicks(const Host::SceneObject& object) {
    return !object.GetComponents<Host::IPointerClickHandler>().empty();
}

} // namespace

void TutorialBlockerController::Describe(Host::Fields& fields) {
    fields("blockerButton", m_blockerButton);
}

void TutorialBlockerController::Awake() {
    if (m_blockerButton) {
        m_blockerButton->OnBlockerClicked.Add(this, &TutorialBlockerController::OnClicked);
    }
}

// Names are resolved now and not at the click: a button that is inactive or not yet made is left
// out and stays blocked until Setup runs again. The old list is cleared first, so repeated calls
// do not pile up.
void TutorialBlockerController::Setup(const std::vector<std::string>& allowedButtons) {
    m_buttonsInCanvas.clear();
    for (const std::string& name : allowedButtons) {
        Host::SceneObject* object = FindActiveObject(name);
        if (object == nullptr || !HandlesClicks(*object)) {
            continue;
        }
        auto* canvas = object->GetComponentInParent<Host::Canvas>();
        if (canvas == nullptr) {
            continue;
        }
        // Buttons are grouped by canvas because OnClicked casts a ray per canvas. With A and B on
        // one canvas and C on another there are two entries, so a click needs two casts at most.
        auto entry =
            std::ranges::find_if(m_buttonsInCanvas, [&](const CanvasButtons& each) { return each.canvas == canvas; });
        if (entry == m_buttonsInCanvas.end()) {
            // insert returns the place of the new entry, so entry is valid even if the vector has
            // moved its storage.
            entry = m_buttonsInCanvas.insert(m_buttonsInCanvas.end(), CanvasButtons{canvas, {}});
        }
        entry->buttons.emplace_back(object);
    }
}

// Lets a click on the blocker through to an allowed button beneath it. Canvases are tried in the
// order Setup met them and hits in the order Raycast gives, and the first match ends the search,
// so one click reaches one button at most.
void TutorialBlockerController::OnClicked(Host::PointerEventData& data) {
    for (const CanvasButtons& entry : m_buttonsInCanvas) {
        // The canvas may have been destroyed since Setup.
        if (!entry.canvas) {
            continue;
        }
        std::vector<Host::RaycastResult> hits;
        entry.canvas->Raycast(data, hits);
        for (const Host::RaycastResult& hit : hits) {
            if (!hit.object) {
                continue;
            }
            // Compares names and not objects; the events then go to the stored button. The first
            // half of the test skips a button that has gone since Setup.
            const auto target = std::ranges::find_if(
                entry.buttons, [&](const auto& button) { return button && button->Name() == hit.object->Name(); });
            if (target == entry.buttons.end()) {
                continue;
            }
            // Fresh data for each, so that the target sees a press and a click of its own.
            const auto fresh = [&] {
                Host::PointerEventData forwarded;
                forwarded.position = data.position;
                // Equal to the current position, so the press does not look like a drag.
                forwarded.pressPosition = data.position;
                forwarded.pointerCurrentRaycast = hit;
                forwarded.pointerPressRaycast = hit;
                forwarded.eligibleForClick = true;
                return forwarded;
            };
            Host::SceneObject* object = target->Get();
            Host::PointerEventData down = fresh();
            // Down comes before Click, as in a real press, so a button that reacts to being
            // pressed does so first.
            Host::ExecuteEvent(Host::FindEventHandler(object, Host::PointerEvent::Down), Host::PointerEvent::Down,
                               down);
            Host::PointerEventData click = fresh();
            click.pointerPress = object;
            Host::ExecuteEvent(Host::FindEventHandler(object, Host::PointerEvent::Click), Host::PointerEvent::Click,
                               click);
            return;
        }
    }
}

void TutorialArrowController::Awake() {
    // The first child is the part that is moved and turned. With no child, or one that is no
    // RectTransform, m_arrowRoot ends up null and the methods below leave the arrow alone.
    if (Host::Transform* child = GetTransform().ChildCount() > 0 ? &GetTransform().GetChild(0) : nullptr) {
        m_arrowRoot = dynamic_cast<Host::RectTransform*>(child);
    }
    m_uiStackController = Services::Resolve<Orvane::GUIControl::UIStackController>().get();
}

void TutorialArrowController::Setup(float x, float y, float offsetX, float offsetY, OrientationType orientation) {
    SetPosition({x, y}, {offsetX, offsetY});
    SetOrientation(orientation);
}

void TutorialArrowController::SetPosition(Host::Vector2 screenPosition, Host::Vector2 offset) {
    // Inactive parents count in the search, so the arrow can be placed while its view is still
    // hidden.
    const auto* canvas = Owner().GetComponentInParent<Host::Canvas>(Host::Inactive::Include);
    if (!m_arrowRoot || canvas == nullptr) {
        return;
    }
    const Host::Vector2 scale = Orvane::GUIControl::UILayersController::GetCanvasScale(*canvas);
    // The offset is added after scaling and so is in canvas units: a screen x of 540 at scale 2
    // with an offset of 10 gives 1090.
    m_arrowRoot->SetAnchoredPosition(screenPosition * scale + offset);
}

void TutorialArrowController::SetOrientation(OrientationType orientation) {
    float degrees = 0;
    // The unturned arrow points down, so UP is half a turn and the sides a quarter turn either
    // way. Another value throws before the rotation is touched.
    switch (orientation) {
    case OrientationType::UP: degrees = 180; break;
    case OrientationType::DOWN: degrees = 0; break;
    case OrientationType::LEFT: degrees = -90; break;
    case OrientationType::RIGHT: degrees = 90; break;
    default: throw Support::ArgumentOutOfRangeException("orientation");
    }
    if (m_arrowRoot) {
        m_arrowRoot->SetRotation(Host::FromEuler({0, 0, degrees}));
    }
}

// Undoes both forms of EndStep: the parts hidden on their own and the whole object switched off.
void TutorialMentorController::EnableMentor() {
    for (const auto& part : {m_bubble, m_background}) {
        if (part) {
            part->SetActive(true);
        }
    }
    Owner().SetActive(true);
}

void TutorialMentorController::Setup(const std::string& text) {
    if (m_description) {
        m_description->SetText(text);
    }
    m_isFinished = false;
}

// Without a board the strip goes back to the height its template gives it. It is placed at once;
// LateUpdate only reacts to later changes.
void TutorialMentorController::PlaceBeside(std::optional<BoardCells> board) {
    m_board = board;
    Place();
}

// Watches for the two things that make the present place wrong, and does no layout work in other
// frames.
void TutorialMentorController::LateUpdate() {
    // A lost level hides its HUD and its board as it offers a retry, whose popup lies below her.
    if (m_board && (!m_board->shownBy || !m_board->shownBy->ActiveInHierarchy())) {
        // Forgotten and not just ignored: if the object shows again, the strip stays where it is
        // until the next PlaceBeside.
        m_board.reset();
        Place();
        return;
    }
    // A window of another shape shows the board at another height against the screen's edges, and a wider one
    // leaves more room beside her bubble on the map as well.
    if (Host::GetScreen().Size() != m_placedForScreen) {
        Place();
    }
}

// Works out the strip's rectangle in its parent's space: first the template's own rectangle, then
// a band clear of the board, then the span across. The result is written back as offsets, and the
// picture follows the height that is left.
void TutorialMentorController::Place() {
    if (!m_strip) {
        return;
    }
    // Read once, before the first change, because this method writes the same offsets. Reading
    // them again would measure the last result, and a strip once narrowed would shrink further
    // with each call.
    if (!m_templateOffsets) {
        m_templateOffsets = Offsets{m_strip->OffsetMin(), m_strip->OffsetMax()};
        const Host::RectTransform* bubble = m_bubble ? Host::RectTransform::Of(*m_bubble) : nullptr;
        if (m_picture && bubble != nullptr) {
            m_templateOffsets->picture = m_picture->SizeDelta().x;
            m_templateOffsets->besidePicture = bubble->OffsetMin().x;
            // Negated to get a margin: a right offset of -20 means the bubble ends 20 short, so
            // this holds 20.
            m_templateOffsets->rightOfBubble = -bubble->OffsetMax().x;
        }
    }
    m_placedForScreen = Host::GetScreen().Size();
    // The layout has to be current, or the rectangles read below could still be those from before
    // a change of the screen.
    Host::Canvas::ForceUpdateCanvases();
    const Host::Rect area = Host::RectTransform::Of(m_strip->Parent())->GetRect();
    // An anchor is a fraction of the parent: where the area starts at -500 and is 1000 long, an
    // anchor of 0.5 lies at -500 + 500 = 0.
    const Host::Vector2 lowAnchor = area.Min() + area.Size() * m_strip->AnchorMin();
    const Host::Vector2 highAnchor = area.Min() + area.Size() * m_strip->AnchorMax();
    const Host::Rect own =
        Host::Rect::FromCorners(lowAnchor + m_templateOffsets->min, highAnchor + m_templateOffsets->max);
    const auto board = BoardInParent();
    const auto [bottom, top] =
        (board ? BandBesideBoard(own, *board) : std::nullopt).value_or(std::pair{own.y, own.y + own.height});
    // The part of the template's height that is left: a band of 280 for a strip of 300 gives about
    // 0.93. It is capped at 1 so that the picture never grows, and is 1 for a strip without
    // height, which avoids a division by zero.
    const float share = own.height > 0 ? std::min(1.0f, (top - bottom) / own.height) : 1.0f;
    const auto [left, right] = SpanOverBoard(own, board, share);
    // The reverse of how own was built: taking the anchor points off the corners turns them back
    // into offsets.
    m_strip->SetOffsets(Host::Vector2(left, bottom) - lowAnchor, Host::Vector2(right, top) - highAnchor);
    NarrowThePicture(share);
}

// Scales the picture's width and the bubble's left edge by the same share, so the bubble stays
// beside the picture: 200 at a share of 0.9 becomes 180 for each. It starts from the template's
// values, so repeated calls do not add up.
void TutorialMentorController::NarrowThePicture(float share) {
    Host::RectTransform* bubble = m_bubble ? Host::RectTransform::Of(*m_bubble) : nullptr;
    if (!m_picture || bubble == nullptr) {
        return;
    }
    m_picture->SetSizeDelta({m_templateOffsets->picture * share, m_picture->SizeDelta().y});
    bubble->SetOffsets({m_templateOffsets->besidePicture * share, bubble->OffsetMin().y}, bubble->OffsetMax());
}

// Takes the board's two world corners through the board camera to the screen and from there into
// the space of the strip's parent, where they can be compared with the strip. Empty when there is
// no board, camera, parent or canvas, or when a corner cannot be converted.
std::optional<Host::Rect> TutorialMentorController::BoardInParent() const {
    const Host::Camera* boardCamera = Host::Camera::Main();
    const Host::RectTransform* parent = Host::RectTransform::Of(m_strip->Parent());
    const auto* canvas = Owner().GetComponentInParent<Host::Canvas>();
    if (!m_board || boardCamera == nullptr || parent == nullptr || canvas == nullptr) {
        return std::nullopt;
    }
    const auto inParent = [&](Host::Vector3 world) {
        return parent->ScreenToLocalPoint(Host::Vector2(boardCamera->WorldToScreenPoint(world)), canvas->EventCamera());
    };
    const auto low = inParent(m_board->low);
    const auto high = inParent(m_board->high);
    if (!low || !high) {
        return std::nullopt;
    }
    // Sorted after the conversion, since the low corner in the world need not be the lower left
    // one on the screen.
    return Host::Rect::FromCorners(glm::min(*low, *high), glm::max(*low, *high));
}

// Finds a bottom and top that keep clear of the board. Take a strip at 600 to 900 and a board that
// with its clearance covers 380 to 720. In a room from 0 to 1000 there are 380 below, enough for
// the strip's 300, so it gets 0 to 300. In a room from 200, only 180 are left below against 280
// above, so it gets 720 to 1000.
std::optional<std::pair<float, float>> TutorialMentorController::BandBesideBoard(const Host::Rect& own,
                                                                                 const Host::Rect& board) const {
    const float boardBottom = board.y - m_boardClearance;
    const float boardTop = board.y + board.height + m_boardClearance;
    const float ownBottom = own.y;
    const float ownTop = own.y + own.height;
    // A strip that does not overlap the board in height can stay where its template puts it.
    if (!m_room || ownBottom >= boardTop || ownTop <= boardBottom) {
        return std::nullopt;
    }
    const Host::RectTransform* parent = Host::RectTransform::Of(m_strip->Parent());
    const auto roomCorners = m_room->WorldCorners();
    const float roomBottom = parent->InverseTransformPoint(roomCorners[0]).y;
    const float roomTop = parent->InverseTransformPoint(roomCorners[1]).y;
    const float above = roomTop - boardTop;
    const float below = boardBottom - roomBottom;
    // Against the room's lower edge, as her own place lies against its upper one.
    if (const float height = ownTop - ownBottom; below >= height) {
        return std::pair{roomBottom, roomBottom + height};
    }
    // The board fills the room, so there is no band to offer and the caller keeps the template's
    // own.
    if (std::max(above, below) <= 0) {
        return std::nullopt;
    }
    return above > below ? std::pair{boardTop, roomTop} : std::pair{roomBottom, boardBottom};
}

// Gives the left and right edge. For a strip 1000 wide from 0, a picture of 200, a margin of 20
// and a board 600 wide centred on 600, the bubble is 600 wide, left is 600 - 300 - 200 = 100 and
// right is 920. The upper limit of the clamp is never below own.x, as std::clamp needs its limits
// in order.
std::pair<float, float> TutorialMentorController::SpanOverBoard(const Host::Rect& own,
                                                                const std::optional<Host::Rect>& board,
                                                                float share) const {
    // Her picture stands left of the bubble, and a margin right of it.
    const float picture = m_templateOffsets->besidePicture * share;
    const float aside = picture + m_templateOffsets->rightOfBubble;
    float bubble = own.width - aside;
    float middle = own.Center().x;
    if (board) {
        bubble = std::min(bubble, board->width);
        middle = board->Center().x;
    } else if (m_widest > 0) {
        // The limit is for the whole strip, so picture and margin come off it: 700 with 220 aside
        // leaves 480 for the bubble. Zero or less means no limit.
        bubble = std::min(bubble, m_widest - aside);
    }
    // Picture and margin together can be wider than the strip, which would make the width
    // negative.
    bubble = std::max(bubble, 0.0f);
    // Over the middle of the board where the strip's own place leaves room for that, else as near to it as it can.
    const float left =
        std::clamp(middle - bubble / 2 - picture, own.x, std::max(own.x, own.x + own.width - bubble - aside));
    return {left, left + bubble + aside};
}

// With onlyHideMentor the object stays active and only the bubble and background go; otherwise the
// whole view is switched off.
void TutorialMentorController::EndStep(bool onlyHideMentor) {
    if (!onlyHideMentor) {
        Owner().SetActive(false);
        return;
    }
    for (const auto& part : {m_bubble, m_background}) {
        if (part) {
            part->SetActive(false);
        }
    }
}

void TutorialMentorController::Describe(Host::Fields& fields) {
    fields("description", m_description);
    fields("bubble", m_bubble);
    fields("background", m_background);
    fields("strip", m_strip);
    fields("room", m_room);
    fields("picture", m_picture);
    fields("boardClearance", m_boardClearance);
    fields("widest", m_widest);
}

// The name and the selected picture go on together and the unselected picture is their opposite,
// so the two pictures never show at once.
void TutorialNarrativeController::Character::Show(bool selected) const {
    for (const auto& [part, shown] : {std::pair{NameRoot, selected}, std::pair{ImageSelectedRoot, selected},
                                      std::pair{ImageUnselectedRoot, !selected}}) {
        if (part) {
            part->SetActive(shown);
        }
    }
}

// Unlike Show(false), this also switches off the unselected picture, so nothing of the character
// is left on the stage.
void TutorialNarrativeController::Character::Hide() const {
    for (const auto& part : {NameRoot, ImageSelectedRoot, ImageUnselectedRoot}) {
        if (part) {
            part->SetActive(false);
        }
    }
}

void TutorialNarrativeController::Character::Describe(Host::Fields& fields) {
    fields("nameRoot", NameRoot);
    fields("imageSelectedRoot", ImageSelectedRoot);
    fields("imageUnselectedRoot", ImageUnselectedRoot);
}

void TutorialNarrativeController::Describe(Host::Fields& fields) {
    fields("characterLeft", m_characterLeft);
    fields("characterRight", m_characterRight);
    fields("textLabel", m_textLabel);
    fields("nextStepButton", m_nextStepButton);
    fields("skipButton", m_skipButton);
}

void TutorialNarrativeController::Awake() {
    m_localizationManager = Services::Resolve<Orvane::Locale::ILocalizationManager>();
    if (m_nextStepButton) {
        m_nextClicked = m_nextStepButton->Clicked.Subscribe(Support::Weakly(this, [this] { OnNext(); }));
    }
    if (m_skipButton) {
        m_skipClicked = m_skipButton->Clicked.Subscribe(Support::Weakly(this, [this] { OnSkip(); }));
    }
}

void TutorialNarrativeController::Setup(const NarrativeDialogStepActionConfig& config) {
    m_idxToCharacter.clear();
    // Both are hidden first, or a character from the last dialog who has no part in this one would
    // stay on screen.
    m_characterLeft.Hide();
    m_characterRight.Hide();
    for (const std::string& id : config.Characters()) {
        if (id == "mirel") {
            // Points at a member of this view, so it is valid as long as the view. Its place in
            // the list is the index the lines are matched with.
            m_idxToCharacter.push_back(&m_characterLeft);
        } else if (id == "dorun") {
            m_idxToCharacter.push_back(&m_characterRight);
        }
    }
    m_scriptLines.clear();
    for (const auto& line : config.Lines()) {
        m_scriptLines.push_back({line.CharacterIdx, line.Tid});
    }
    // One before the first line, as NextLine counts up before it reads. With no lines at all, 0 >=
    // 0 holds there and the dialog is finished at once.
    m_lineIdx = -1;
    m_isFinished = false;
    m_isTextShown = true;
    NextLine();
}

// Moves on by one line, marks the speaker and starts the typing. Past the last line it only sets
// m_isFinished, and the last text stays on screen.
void TutorialNarrativeController::NextLine() {
    ++m_lineIdx;
    if (m_lineIdx >= std::ssize(m_scriptLines)) {
        m_isFinished = true;
        return;
    }
    const Line& line = m_scriptLines[m_lineIdx];
    for (int index = 0; index < std::ssize(m_idxToCharacter); ++index) {
        m_idxToCharacter[index]->Show(index == line.Char);
    }
    // The routine of the line before stays for a frame after its last letter, and would draw this line with its count.
    m_typing.Stop();
    m_typing = StartCoroutine(TypeLine(line.Tid));
}

// The key is taken by value because the coroutine goes on after the call has returned, when a
// reference could point at a line that is gone.
Support::Coroutine TutorialNarrativeController::TypeLine(std::string key) {
    m_isTextShown = false;
    float elapsed = 0;
    const auto localization = Services::Resolve<Orvane::Locale::Localization>();
    // The whole line is laid out at once and only its first letters are drawn, so that no word moves to another line
    // as the line grows. The layout's items are whole letters, not bytes, and tags are none of them.
    std::size_t letters = 0;
    if (m_textLabel) {
        m_textLabel->SetText(localization ? localization->Get(key) : key);
        m_textLabel->SetItemsShown(0);
        letters = m_textLabel->Lines().ItemCount();
    }
    // The first wait comes before any time is counted, so the frame in which the line was set up
    // adds no letters.
    co_yield Support::NextFrame{};
    // OnNext can end this loop from outside by setting m_isTextShown; the routine then leaves the
    // label alone.
    while (!m_isTextShown) {
        elapsed += Host::GetClock().DeltaTime();
        const float typed = elapsed * kTextSpeed;
        // Capped before the cast, so the count never passes the end: of 20 letters, 7.9 typed
        // shows 7 and 25 typed shows 20. A line without letters is complete on the first pass.
        const std::size_t shown = typed >= static_cast<float>(letters) ? letters : static_cast<std::size_t>(typed);
        m_isTextShown = shown == letters;
        if (m_textLabel) {
            m_textLabel->SetItemsShown(shown);
        }
        co_yield Support::NextFrame{};
    }
}

// A press while the line is being typed shows all of it, and only the next press goes on to
// another line. Once the dialog is finished, presses do nothing.
void TutorialNarrativeController::OnNext() {
    if (m_isFinished) {
        return;
    }
    if (m_isTextShown) {
        NextLine();
        return;
    }
    if (m_textLabel) {
        m_textLabel->SetItemsShown(Host::TextLayout::kAllItems);
    }
    m_isTextShown = true;
}

void TutorialHighlightMatchController::Describe(Host::Fields& fields) {
    fields("arrow", m_arrow);
    fields("highlightPieceController", m_highlightPieceController);
}

void TutorialHighlightMatchController::Init() {
    Owner().SetActive(true);
}

// Marks a single cell: the pointer starts 0.1 above it and moves down and back, which gives a
// small bobbing motion.
void TutorialHighlightMatchController::SetupHighlight(Host::Vector3 position) {
    SetupHighlight(position + Host::Vector3(0, 0.1f, 0), position);
}

void TutorialHighlightMatchController::SetupHighlight(Host::Vector3 start, Host::Vector3 end) {
    if (!m_arrow) {
        return;
    }
    Host::Transform& pointer = m_arrow->GetTransform();
    // A loop from an earlier call would go on moving the same arrow and fight with the new one.
    Host::KillTweens(pointer);
    pointer.SetPosition(start);
    // Yoyo runs each second pass backwards, so the pointer glides back to the start and does not
    // jump there.
    Host::TweenPosition(pointer, end, kTimeMoving)
        .SetEase(Host::Ease::Linear)
        .SetLoops(kLoopMovement, Host::LoopType::Yoyo);
}

void TutorialHighlightMatchController::CreateHighlighPiece(Host::Vector3 position,
                                                           const std::vector<std::string>& sides) const {
    if (m_highlightPieceController) {
        m_highlightPieceController->CreateHighlightPiece(position, sides);
    }
}

void TutorialHighlightMatchController::ShowDarkPieces(const std::vector<Host::Vector3>& positions) const {
    if (m_highlightPieceController) {
        m_highlightPieceController->ShowDarkPieces(positions);
    }
}

// Only hides the object; Init shows it again.
void TutorialHighlightMatchController::EndStep() {
    Owner().SetActive(false);
}

void ArrowIndicator::Describe(Host::Fields& fields) {
    fields("camera", m_camera);
    fields("target", m_target);
    fields("offsetViewportX", m_offsetViewportX);
    fields("offsetViewportY", m_offsetViewportY);
    fields("percentViewportX", m_percentViewportX);
    fields("percentViewportY", m_percentViewportY);
}

// Keeps the indicator at the edge of the view, turned towards a target that is out of sight. While
// the target is visible or nearer than the near plane, the transform keeps its last values.
void ArrowIndicator::Update() {
    if (!m_active || !m_camera || !m_target) {
        return;
    }
    const Host::Vector3 viewport = m_camera->WorldToViewportPoint(m_target->Position());
    const bool visible = viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
    if (viewport.z < m_camera->nearClipPlane || visible) {
        return;
    }
    // Measured clockwise from straight up, since x is passed first. A target at viewport (1.5,
    // 0.5) gives atan2(1, 0), a quarter turn.
    const float angle = std::atan2(viewport.x - 0.5f, viewport.y - 0.5f);
    // The factor turns radians into degrees, negated because the angle is clockwise: a quarter
    // turn to the right becomes -90.
    GetTransform().SetLocalRotation(Host::FromEuler({0, 0, angle * -57.29578f}));
    // A point on the circle of radius 0.5 around the middle of the viewport; the quarter turn
    // above gives (1, 0.5), the middle of the right edge. The depth is a little beyond the near
    // plane, so that the indicator is not clipped.
    GetTransform().SetPosition(m_camera->ViewportToWorldPoint(
        {0.5f + std::sin(angle) / 2, 0.5f + std::cos(angle) / 2, m_camera->nearClipPlane + 0.01f}));
    Host::Vector3 local = GetTransform().LocalPosition();
    // Limits the place in the parent's space, evenly to both sides of its origin, after the world
    // position has been set.
    local.x = std::clamp(local.x, -m_percentViewportX, m_percentViewportX);
    local.y = std::clamp(local.y, -m_percentViewportY, m_percentViewportY);
    GetTransform().SetLocalPosition(local);
}

} // namespace Tutorial
