/*
 * Carries out what a tutorial step does: Start shows a guide, gives a reward, changes the level or
 * moves the game on, and End takes back what should not outlast the step. Configs read the step's
 * data once, and models act on it through the services, mostly doing nothing when a service, level
 * or view is missing. Guides on the screen are kept under the tutorial root, hidden at the end and
 * used again, whereas the board highlight is destroyed with its step. The highlight also limits
 * which cells can be selected, so its End has to follow its Start to free the board.
 */
#include "game/tutorial/actions/StepActions.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "framework/device/locale/Localization.h"
#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIStackController.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameModel.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/BoostersManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/HUDMatch3InGame.h"
#include "game/level/scene/BoardCells.h"
#include "game/level/scene/LevelController.h"
#include "game/meta/MetaManagers.h"
#include "game/meta/map/LevelButton.h"
#include "game/tutorial/guides/TutorialGuides.h"
#include "host/assets/Resources.h"
#include "host/render/Camera.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "support/Exceptions.h"
#include "support/Text.h"

namespace Tutorial {

using Orvane::Attributes::Attr;

// The data gives x first and then y: [3, 5] becomes x 3, y 5.
Coords Coords::Read(const Attr& pair) {
    const auto list = pair.AsList();
    return {list.Get(0).ToInt(), list.Get(1).ToInt()};
}

namespace {

Vesk::Vector2Int ToGrid(Coords coords) {
    return {coords.x, coords.y};
}

/// The cell's view, or none while the level has no view, as before its scene is up.
std::optional<Host::Vector3> ViewPosition(const Vesk::ISlot* slot) {
    if (slot == nullptr) {
        return std::nullopt;
    }
    const Vesk::ViewRef view = slot->View();
    return view ? std::optional(view->Position()) : std::nullopt;
}

} // namespace

// Gets the guide in two stages: one already under the root is used again, and only when there is
// none is a copy of the template made there. The result is null without a root, without a
// template, or when the template holds no such view, so callers have to test it.
template <class View>
View* GuideViewAction<View>::FindView() {
    if (!m_tutorialRoot) {
        return nullptr;
    }
    // End only hides a guide, so the search has to include inactive ones; otherwise each step
    // would add another copy.
    if (View* view = m_tutorialRoot->GetComponentInChildren<View>(Host::Inactive::Include)) {
        return view;
    }
    const Host::SceneObject* original = Host::GetResources().LoadTemplate(m_templatePath);
    if (original == nullptr) {
        return nullptr;
    }
    return Host::Instantiate(*original, &m_tutorialRoot->GetTransform())
        .template GetComponentInChildren<View>(Host::Inactive::Include);
}

BlockUserInputStepActionConfig::BlockUserInputStepActionConfig(const AttrDic& data) {
    for (const Attr& name : data.Get("allow_clicks").AsList()) {
        m_allowClicks.push_back(name.AsValue().ToString());
    }
}

BlockUserInputStepActionModel::BlockUserInputStepActionModel(const BlockUserInputStepActionConfig& config,
                                                             const TutorialServices& services)
    : GuideViewAction(services, "Tutorial/TutorialBlocker"), m_config(config) {}

void BlockUserInputStepActionModel::Start() {
    m_blocker = FindView();
    if (m_blocker) {
        // The allowed names are handed over before the blocker is shown, so it does not appear
        // with the list of an earlier step.
        m_blocker->Setup(m_config.AllowClicks());
        m_blocker->Owner().SetActive(true);
    }
}

void BlockUserInputStepActionModel::End() {
    if (m_blocker) {
        m_blocker->Owner().SetActive(false);
    }
}

// Each call adds the reward again; nothing in this method remembers an earlier one. Calling it
// once per reward is up to whoever runs the steps.
void GiveRewardStepActionModel::Start() {
    if (m_gameManager == nullptr || !m_gameManager->BoostersManager) {
        return;
    }
    const M3Core::Player::PlayerModel& player = *m_gameManager->PlayerModel;
    m_gameManager->BoostersManager->AddBooster(
        m_config.RewardType, m_config.RewardAmount,
        {M3Core::TrackStrings::kLevelReward, std::to_string(player.Level), player.UuidLevelPlayed});
}

// Skips the map's own way into a level. The level is created first, then the scene changes, and
// play starts only in the callback of the transition. Without level data neither the level nor the
// scene changes.
void GoToMatch3StepActionModel::Start() {
    if (m_gameManager == nullptr || !m_sceneTransitionManager) {
        return;
    }
    M3Core::Levels::LevelManager& levels = *m_gameManager->LevelManager;
    const auto data = levels.GetLevelData();
    if (!data) {
        return;
    }
    levels.CreateLevel(data);
    // The controller is looked up when the callback runs and not before the transition, as the one
    // for the new scene may not exist yet. The game pointer is captured raw, so the game has to
    // outlive the transition.
    m_sceneTransitionManager->GoToMatch3([game = m_gameManager] {
        if (M3Core::LevelController* controller = game->MainLevelController.Get()) {
            controller->StartPlaying(M3Core::TrackStrings::kNormal);
        }
    });
}

void HideMapHudStepActionModel::Start() {
    if (m_gameManager != nullptr && m_gameManager->MetaManager) {
        // The flag is passed on as it is, so the same action can hide the HUD or bring it back.
        m_gameManager->MetaManager->SetHideHud(m_hide);
    }
}

NarrativeDialogStepActionConfig::NarrativeDialogStepActionConfig(const AttrDic& data) {
    const auto characters = data.Get("characters").AsList();
    // Script lines name their speaker by index into this list, so without characters the script is
    // not read at all.
    if (characters.Count() == 0) {
        return;
    }
    for (const Attr& character : characters) {
        m_characters.push_back(character.AsValue().ToString());
    }
    for (const Attr& element : data.Get("script").AsList()) {
        const AttrDic line = element.AsDic();
        const int index = line.Get("char").ToInt();
        // A line whose speaker does not exist is dropped, and the rest keep their order. With two
        // characters, indices 0 and 1 are kept while 2 and -1 are left out.
        if (index >= 0 && index < std::ssize(m_characters)) {
            m_lines.push_back({index, line.Get("tid").AsValue().ToString()});
        }
    }
}

NarrativeDialogStepActionModel::NarrativeDialogStepActionModel(const NarrativeDialogStepActionConfig& config,
                                                               const TutorialServices& services)
    : GuideViewAction(services, "Tutorial/ScreenTutorialNarrative"), m_config(config) {}

void NarrativeDialogStepActionModel::Start() {
    m_narrativeController = FindView();
    if (m_narrativeController) {
        // Unlike the blocker, this screen is already active when Setup runs.
        m_narrativeController->Owner().SetActive(true);
        m_narrativeController->Setup(m_config);
    }
}

void NarrativeDialogStepActionModel::End() {
    if (m_narrativeController) {
        m_narrativeController->Owner().SetActive(false);
    }
}

// Acts when the step ends, on whatever is on top of the stack at that time, which need not be what
// was there when the step began.
void ReloadPopupActionModel::End() {
    if (!m_stackController) {
        return;
    }
    if (const auto top = m_stackController->Top(); top && top->Controller) {
        top->Controller->Reset();
    }
}

ShowArrowStepActionConfig::ShowArrowStepActionConfig(const AttrDic& data)
    : ButtonId(data.Get("button_id").AsValue().ToString()) {
    if (data.ContainsKey("orientation")) {
        const std::string text = data.Get("orientation").AsValue().ToString();
        // The order has to match OrientationType, because the position in this array is cast to
        // it.
        constexpr std::array kNames{"UP", "DOWN", "LEFT", "RIGHT"};
        for (int index = 0; index < std::ssize(kNames); ++index) {
            // Accepts a name in any case or its index as text: "left" and "2" both give index 2.
            // Text that fits neither leaves the default orientation.
            if (Support::EqualsIgnoreCase(text, kNames[index]) || text == std::to_string(index)) {
                Orientation = static_cast<OrientationType>(index);
            }
        }
    }
    const auto offset = data.Get("offset").AsList();
    // Fewer than two numbers leave the default offset.
    if (offset.Count() >= 2) {
        Offset = {offset.Get(0).ToFloat(), offset.Get(1).ToFloat()};
    }
}

ShowArrowStepActionModel::ShowArrowStepActionModel(const ShowArrowStepActionConfig& config,
                                                   const TutorialServices& services)
    : GuideViewAction(services, "Tutorial/TutorialArrow"), m_config(config) {}

// Points the arrow at an object found by its name in the scene. The target has to be active
// already when the step starts, as the search is made once; without it the arrow is not shown.
void ShowArrowStepActionModel::Start() {
    m_arrowController = FindView();
    Host::SceneObject* target = FindActiveObject(m_config.ButtonId);
    if (!m_arrowController || target == nullptr) {
        return;
    }
    // A screen element is seen through its canvas's camera, anything else through the main one.
    Host::Vector2 screen;
    if (const auto* canvas = target->GetComponentInParent<Host::Canvas>()) {
        // Brings pending layout up to date first, so that the centre read below is where the
        // element will really be drawn.
        Host::Canvas::ForceUpdateCanvases();
        const Host::RectTransform* rect = Host::RectTransform::Of(*target);
        // The centre of the rectangle is used where there is one, because an element's position is
        // that of its pivot, which can lie at an edge.
        screen = Host::WorldToScreenPoint(canvas->EventCamera(),
                                          rect != nullptr ? rect->WorldCenter() : target->GetTransform().Position());
    } else if (const Host::Camera* camera = Host::Camera::Main()) {
        screen = Host::Vector2(camera->WorldToScreenPoint(target->GetTransform().Position()));
    } else {
        // Reached only for a target outside any canvas while there is no main camera. The arrow
        // has not been activated by then.
        throw Support::ArgumentException("camera");
    }
    m_arrowController->Owner().SetActive(true);
    m_arrowController->SetPosition(screen, m_config.Offset);
    m_arrowController->SetOrientation(m_config.Orientation);
}

void ShowArrowStepActionModel::End() {
    if (m_arrowController) {
        m_arrowController->Owner().SetActive(false);
    }
}

ShowMentorStepActionModel::ShowMentorStepActionModel(const ShowMentorStepActionConfig& config,
                                                     const TutorialServices& services)
    : GuideViewAction(services, "Tutorial/TutorialMentor"), m_config(config), m_localization(services.Localization),
      m_gameManager(services.Game) {}

// Shows the mentor beside the cells in play with the step's text. Without a localization service
// the key itself is shown in place of the text.
void ShowMentorStepActionModel::Start() {
    m_mentorController = FindView();
    if (!m_mentorController) {
        return;
    }
    m_mentorController->EnableMentor();
    m_mentorController->PlaceBeside(M3Core::CellsInPlay(m_gameManager));
    m_mentorController->Setup(m_localization ? m_localization->Get(m_config.DescriptionLocKey)
                                             : m_config.DescriptionLocKey);
}

void ShowMentorStepActionModel::End() {
    if (m_mentorController) {
        // The view is told whether to hide and is not switched off here as other guides are, so
        // the step's config decides whether the mentor goes.
        m_mentorController->EndStep(m_config.HideMentor);
    }
}

void ShowPlayLevelPopupActionModel::Start() {
    // The popup is not opened while the player still has a map animation to be shown.
    if (m_gameManager == nullptr || m_gameManager->PlayerModel->HasToShowMapAnimation) {
        return;
    }
    M3Core::Match3MapUtils::OpenLevel(m_gameManager->LevelManager->LastLevelIndex());
}

// Null when there is no game or no controller at the moment. It is asked for at each use and not
// stored, so an action does not hold on to the controller of an earlier scene.
M3Core::LevelController* LevelSceneAction::MainLevelController() const {
    return m_gameManager != nullptr ? m_gameManager->MainLevelController.Get() : nullptr;
}

Vesk::Level* LevelSceneAction::CurrentLevel() const {
    return m_gameManager != nullptr && m_gameManager->LevelManager ? m_gameManager->LevelManager->CurrentLevel().get()
                                                                   : nullptr;
}

void ActivateSuggestionMatch3StepActionModel::Start() {
    if (M3Core::LevelController* controller = MainLevelController()) {
        controller->ActivateSuggestionMatch3(m_config.EnableSuggestion);
    }
}

void BlockUserInputMatch3StepActionModel::Start() {
    Vesk::Level* level = CurrentLevel();
    // Records whether this step really blocked anything, so that End does not restore a state that
    // was never saved.
    m_blocked = level != nullptr;
    if (level != nullptr) {
        // Has to be read before the block, which would otherwise be what End restores. If the
        // level was not listening before the step, it is not listening after it either.
        m_previousStateListenToInput = level->ListenToInput();
        level->ForceBlockInput();
    }
}

void BlockUserInputMatch3StepActionModel::End() {
    // The exchange clears the flag as it is tested, so a second End does not restore again and
    // overwrite a state set in the meantime.
    if (Vesk::Level* level = CurrentLevel(); level != nullptr && std::exchange(m_blocked, false)) {
        level->RestoreListenToInput(m_previousStateListenToInput);
    }
}

ForceBunnyPositionMatchStepActionConfig::ForceBunnyPositionMatchStepActionConfig(const AttrDic& data) {
    for (const Attr& jump : data.Get(kCoordsBunniesKey).AsList()) {
        Jumps.push_back(Coords::Read(jump));
    }
}

void ForceBunnyPositionMatchStepActionModel::Start() {
    if (M3Core::LevelController* controller = MainLevelController()) {
        // The jumps are handed over one by one, in the order of the data.
        for (const Coords& jump : m_config.Jumps) {
            controller->AddForcedNextJumpCoords(ToGrid(jump));
        }
    }
}

void GoToMapAfteLevelStepActionModel::Start() {
    if (M3Core::LevelController* controller = MainLevelController()) {
        controller->GoToMapOnCompleted = true;
    }
}

void HideSettingButtonStepActionModel::Start() {
    if (M3Core::LevelController* controller = MainLevelController()) {
        controller->DisableSettingButton();
    }
}

ShowHighlightMatchStepActionConfig::ShowHighlightMatchStepActionConfig(const AttrDic& data) {
    if (data.ContainsKey(kCoordsOriginKey)) {
        SlotCoordsOrigin = Coords::Read(data.Get(kCoordsOriginKey));
        // The origin key alone decides between cells from the data and a match looked up on the
        // board; a destination or match list without it has no effect in Start.
        IsSlotsManuallySpecified = true;
    }
    if (data.ContainsKey(kCoordsDestinationKey)) {
        SlotCoordsDestination = Coords::Read(data.Get(kCoordsDestinationKey));
    }
    if (data.ContainsKey(kCoordsMatchKey)) {
        SlotsFromMatch.emplace();
        for (const Attr& cell : data.Get(kCoordsMatchKey).AsList()) {
            SlotsFromMatch->push_back(Coords::Read(cell));
        }
    }
}

// Finds or makes the highlight view and remembers it for End. The caller chooses whether an
// inactive view may be taken up, but a fresh copy is always searched in full, since its template
// may be inactive.
TutorialHighlightMatchController* BoardHighlightAction::FindView(Host::Inactive search) {
    if (!m_tutorialRoot) {
        return nullptr;
    }
    m_tutorialHighlightController = m_tutorialRoot->GetComponentInChildren<TutorialHighlightMatchController>(search);
    if (!m_tutorialHighlightController) {
        const Host::SceneObject* original = Host::GetResources().LoadTemplate(kTemplatePath);
        if (original == nullptr) {
            return nullptr;
        }
        // Remembered before the controller is looked up, so End removes the copy even if it turns
        // out to hold no controller.
        m_canvasGO = &Host::Instantiate(*original, &m_tutorialRoot->GetTransform());
        m_tutorialHighlightController =
            m_canvasGO->GetComponentInChildren<TutorialHighlightMatchController>(Host::Inactive::Include);
    }
    return m_tutorialHighlightController.Get();
}

TutorialHighlightMatchController* BoardHighlightAction::PrepareView(Host::Inactive search) {
    TutorialHighlightMatchController* view = FindView(search);
    if (view == nullptr) {
        return nullptr;
    }
    view->Init();
    m_canvasGO = &view->Owner();
    // A view drawn on a canvas faces the board's camera; one made of sprites lies on the board already.
    if (auto* canvas = m_canvasGO->GetComponent<Host::Canvas>()) {
        canvas->SetWorldCamera(Host::Camera::Main());
        canvas->SetRenderMode(Host::RenderMode::World);
    }
    return view;
}

// Draws the border around a group of cells, each cell contributing the sides where the group ends.
// For three cells in a row the left one gets up, down and left, the middle one up and down, and
// the right one up, down and right. The list must not contain null, as each cell is dereferenced.
void BoardHighlightAction::Outline(const std::vector<Vesk::ISlot*>& cells) const {
    if (cells.empty() || !m_tutorialHighlightController) {
        return;
    }
    constexpr std::array<std::pair<Vesk::Direction, const char*>, 4> kSides{{{Vesk::Direction::Up, "up"},
                                                                             {Vesk::Direction::Down, "down"},
                                                                             {Vesk::Direction::Left, "left"},
                                                                             {Vesk::Direction::Right, "right"}}};
    for (const Vesk::ISlot* cell : cells) {
        std::vector<std::string> sides;
        for (const auto& [direction, tag] : kSides) {
            const Vesk::ISlot* neighbour = cell->GetNeighbor(direction);
            // No neighbour means the edge of the board, which is a border as well.
            if (neighbour == nullptr || std::ranges::find(cells, neighbour) == cells.end()) {
                sides.emplace_back(tag);
            }
        }
        const auto position = ViewPosition(cell);
        // A cell surrounded by the group has no border, and one without a view has no place to
        // draw it; both are skipped.
        if (!sides.empty() && position) {
            m_tutorialHighlightController->CreateHighlighPiece(*position, sides);
        }
    }
    if (Vesk::Level* level = CurrentLevel()) {
        m_tutorialHighlightController->ShowDarkPieces(level->GetPositionsToDarkenSlots(cells));
    }
}

// Frees the board again and destroys the view, where other guides are only hidden. The
// restrictions are lifted even if Start showed nothing.
void BoardHighlightAction::End() {
    if (Vesk::Level* level = CurrentLevel()) {
        level->RemoveSlotRestrictions();
    }
    // A start that found nothing to show still found or made the view, and it goes with the step too.
    if (!m_canvasGO && m_tutorialHighlightController) {
        m_canvasGO = &m_tutorialHighlightController->Owner();
    }
    Host::Destroy(m_canvasGO.Get());
    // Cleared so that the next Start looks for a view afresh and does not use the destroyed one.
    m_canvasGO = nullptr;
    m_tutorialHighlightController = nullptr;
}

// Picks the move to show, either from the cells in the data or from a match the level finds. Both
// ways end in Show with an origin, a destination and the cells to outline.
void ShowHighlightMatchStepActionModel::Start() {
    Vesk::Level* level = CurrentLevel();
    const bool onBoard = level != nullptr && level->CurrentBoard();
    if (m_config.IsSlotsManuallySpecified) {
        if (!onBoard) {
            return;
        }
        Vesk::ISlot* origin = level->GetSlotFromTile(ToGrid(m_config.SlotCoordsOrigin));
        Vesk::ISlot* destination = level->GetSlotFromTile(ToGrid(m_config.SlotCoordsDestination));
        // A move needs both ends, so nothing is shown if either is missing. Extra cells that are
        // not on the board are merely left out below.
        if (origin == nullptr || destination == nullptr) {
            return;
        }
        std::vector<Vesk::ISlot*> highlighted{origin, destination};
        for (const Coords& coords : m_config.SlotsFromMatch.value_or(std::vector<Coords>{})) {
            if (Vesk::ISlot* cell = level->GetSlotFromTile(ToGrid(coords))) {
                highlighted.push_back(cell);
            }
        }
        Show(*origin, *destination, std::move(highlighted));
        return;
    }
    // The result is not needed here: the call only makes sure that a view is held, so that End can
    // remove it even when no match is found.
    FindView(Host::Inactive::Include);
    const auto match = onBoard ? level->GetAvailableMatch() : std::nullopt;
    if (!match || match->Origin == nullptr) {
        return;
    }
    Vesk::ISlot* origin = match->Origin;
    Vesk::ISlot* destination = nullptr;
    std::vector<Vesk::ISlot*> highlighted{origin};
    // With a direction, the outline takes in the origin, the cells of the match and the
    // destination. Without one, only the origin and a neighbour to point towards are outlined.
    if (match->Direction != Vesk::Direction::None) {
        destination = origin->GetNeighbor(match->Direction);
        highlighted.insert(highlighted.end(), match->Slots.begin(), match->Slots.end());
        highlighted.push_back(destination);
    } else {
        for (const Vesk::Direction direction :
             {Vesk::Direction::Up, Vesk::Direction::Down, Vesk::Direction::Left, Vesk::Direction::Right}) {
            Vesk::ISlot* neighbour = origin->GetNeighbor(direction);
            // The first suitable neighbour wins, in the order up, down, left, right: if the upper
            // one cannot be swapped and the lower one can, the pointer goes down.
            if (neighbour != nullptr && neighbour->CanBeMatched() && neighbour->CanBeSwapped()) {
                destination = neighbour;
                break;
            }
        }
        highlighted.push_back(destination);
    }
    if (destination == nullptr) {
        // An in-place move with nothing beside it to point towards: the pointer bobs over the cell instead.
        highlighted.pop_back();
        destination = origin;
    }
    Show(*origin, *destination, std::move(highlighted));
}

void ShowHighlightMatchStepActionModel::Show(Vesk::ISlot& origin, Vesk::ISlot& destination,
                                             std::vector<Vesk::ISlot*> highlighted) {
    const auto from = ViewPosition(&origin);
    const auto to = ViewPosition(&destination);
    // Both places are checked before the view is prepared, so a level without views is left
    // unrestricted.
    if (!from || !to) {
        return;
    }
    TutorialHighlightMatchController* view = PrepareView(Host::Inactive::Include);
    if (view == nullptr) {
        return;
    }
    // Equal ends mean a move made in place, which has a single point and no path between two.
    if (&origin == &destination) {
        view->SetupHighlight(*from);
    } else {
        view->SetupHighlight(*from, *to);
    }
    // Only the two ends can be selected, even when more cells are outlined. This comes after the
    // view is ready, so the player is not limited to cells that nothing points at. Show is reached
    // only with a level present, hence no test of CurrentLevel().
    CurrentLevel()->RestrictSelectableSlots({origin.Coords(), destination.Coords()});
    Outline(highlighted);
}

void ShowHighlighHammerStepActionModel::Start() {
    Vesk::Level* level = CurrentLevel();
    if (level == nullptr || !level->CurrentBoard()) {
        return;
    }
    Vesk::ISlot* cell = level->GetSlotFromTile(ToGrid(m_config.slotCoords));
    const auto position = ViewPosition(cell);
    // A position also proves that the cell exists, since ViewPosition gives none for a null slot;
    // the cell is used below on that ground.
    if (!position) {
        return;
    }
    // Only an active view is taken up here; if there is none, a new copy is made even when an
    // inactive one exists.
    TutorialHighlightMatchController* view = PrepareView(Host::Inactive::Skip);
    if (view == nullptr) {
        return;
    }
    view->SetupHighlight(*position);
    level->RestrictSelectableSlots({cell->Coords()});
    // A single cell has no neighbour in its group, so all of its sides are border.
    view->CreateHighlighPiece(*position, {"up", "down", "left", "right"});
    view->ShowDarkPieces(level->GetPositionsToDarkenSlots({cell}));
}

} // namespace Tutorial
