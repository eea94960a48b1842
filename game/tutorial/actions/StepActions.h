/*
 * Declares the actions a tutorial step can run, each kind split into a config read from an AttrDic
 * and a model that acts when the step starts or ends. A config factory builds the config from the
 * attributes, and a model factory then builds the model from that config and the TutorialServices.
 * Three bases carry the shared parts: GuideViewAction for views under the tutorial root,
 * LevelSceneAction for work on the running level, and BoardHighlightAction, built on the latter,
 * for moves shown on the board. A new kind has to be added to the alias lists at the end as well.
 */
#pragma once

#include "game/tutorial/TutorialFactories.h"
#include "host/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vesk {
// Names are enough here, since the declarations below use these types only through pointers,
// references and vectors of pointers. A source file that calls into them needs their full headers.
class ISlot;
class Level;
} // namespace Vesk

namespace M3Core {
class LevelController;
}

namespace Tutorial {

// The views stay incomplete too: they appear as template arguments, as pointers and inside
// Host::Ref members. Including their headers would tie each user of the step actions to the views.
class TutorialArrowController;
class TutorialBlockerController;
class TutorialHighlightMatchController;
class TutorialMentorController;
class TutorialNarrativeController;

/// A cell of the board grid, column first.
struct Coords {
    // Coords{3, 5} is column 3, row 5; a default one is the cell 0, 0.
    int x = 0;
    int y = 0;

    // One attribute carries both numbers, so a config passes a single value for a cell, as
    // slotCoords does with the one under kCoordsKey.
    [[nodiscard]] static Coords Read(const Orvane::Attributes::Attr& pair);
    // Compares both members, so {3, 5} and {5, 3} differ; != follows from it.
    bool operator==(const Coords&) const = default;
};

/// A kind that has nothing to configure but its type.
template <TypeKey Key>
struct KeyOnlyStepActionConfig : IStepActionConfig {
    // The text sits in the template argument itself, an object with static storage, so this
    // pointer stays valid for the whole run. Each different text gives a config type of its own,
    // which lets the factories tell these kinds apart by type.
    static constexpr const char* kType = Key.text;
    // Takes the attributes and ignores them, to keep the constructor signature of the other
    // configs, which a factory can then call without a special case.
    explicit KeyOnlyStepActionConfig(const AttrDic&) {}
};

// Lists the names of the objects that stay clickable while the rest is blocked. The list is filled
// in the constructor and handed out only as a const reference, valid as long as the config lives.
struct BlockUserInputStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "block_user_input";
    explicit BlockUserInputStepActionConfig(const AttrDic& data);
    [[nodiscard]] const std::vector<std::string>& AllowClicks() const { return m_allowClicks; }

private:
    std::vector<std::string> m_allowClicks;
};

using EmptyStepActionConfig = KeyOnlyStepActionConfig<"empty_action">;
using GoToMatch3StepActionConfig = KeyOnlyStepActionConfig<"go_to_match3">;
using ReloadPopupActionConfig = KeyOnlyStepActionConfig<"reload_popup">;
using ShowPlayLevelPopupActionConfig = KeyOnlyStepActionConfig<"try_open_level_popup">;
using BlockUserInputMatch3StepActionConfig = KeyOnlyStepActionConfig<"block_user_input_match3">;
using GoToMapAfterLevelStepActionConfig = KeyOnlyStepActionConfig<"go_to_map_after_level">;
using HideSettingButtonStepActionConfig = KeyOnlyStepActionConfig<"hide_settings_button">;

// Both keys are read directly, without the ContainsKey test that HideMapHudStepActionConfig has,
// so the result for an absent key is whatever Get and the conversion give.
struct GiveRewardStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "give_reward";
    static constexpr const char* kRewardKey = "typeReward";
    static constexpr const char* kAmountKey = "amount";
    explicit GiveRewardStepActionConfig(const AttrDic& data)
        : RewardType(data.Get(kRewardKey).AsValue().ToString()), RewardAmount(data.Get(kAmountKey).ToInt()) {}
    std::string RewardType;
    int RewardAmount;
};

/// Read, although nothing in the game acts on it.
struct HideMapDogsStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "hide_map_dogs";
    // The test short-circuits, so Get runs only when the key is there. With no value Hide is true;
    // a value of true gives false || true, again true; a value of false gives false || false, so
    // false.
    explicit HideMapDogsStepActionConfig(const AttrDic& data)
        : Hide(!data.ContainsKey("value") || data.Get("value").ToBool()) {}
    bool Hide;
};

struct HideMapHudStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "hide_map_hud";
    // Same default as hide_map_dogs: naming the action is enough to hide, and only a value that
    // reads as false sets Hide to false.
    explicit HideMapHudStepActionConfig(const AttrDic& data)
        : Hide(!data.ContainsKey("value") || data.Get("value").ToBool()) {}
    bool Hide;
};

// A conversation as two lists: who takes part, and what is said in order. A line points at its
// speaker by index, so changing the order of the characters changes who speaks.
struct NarrativeDialogStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "narrative_dialog";

    struct ScriptLine {
        // Counted from 0. The dialog view shows the character at this place as selected and the
        // others as unselected; an index that fits none leaves them all unselected.
        int CharacterIdx = 0;
        // A localisation key, not the text itself. The view looks it up when the line is typed,
        // and shows the key if there is no localisation service.
        std::string Tid;
    };

    explicit NarrativeDialogStepActionConfig(const AttrDic& data);
    [[nodiscard]] const std::vector<std::string>& Characters() const { return m_characters; }
    [[nodiscard]] const std::vector<ScriptLine>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_characters;
    std::vector<ScriptLine> m_lines;
};

// TutorialArrowController turns its arrow by these values: DOWN is the unturned pose, and a value
// outside the four makes it throw. A new direction needs a case in its switch.
enum class OrientationType { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

struct ShowArrowStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "show_arrow";
    explicit ShowArrowStepActionConfig(const AttrDic& data);
    std::string ButtonId;
    // This and Offset have initialisers, so they hold a defined value even where the constructor
    // sets nothing: down, with no shift.
    OrientationType Orientation = OrientationType::DOWN;
    Host::Vector2 Offset{0, 0};
};

struct ShowMentorStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "show_mentor";
    static constexpr const char* kDescriptionKey = "description";
    static constexpr const char* kHideMentorKey = "hide_mentor";
    explicit ShowMentorStepActionConfig(const AttrDic& data)
        : DescriptionLocKey(data.Get(kDescriptionKey).AsValue().ToString()),
          HideMentor(data.Get(kHideMentorKey).ToBool()) {}
    // Kept as a key, because the config is built from attributes alone; the model holds the
    // Localization that can turn it into text.
    std::string DescriptionLocKey;
    bool HideMentor;
};

// There is no default here: the flag is taken straight from the attribute, so the same action
// serves to turn suggestions on or off.
struct ActivateSuggestionMatch3StepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "activate_suggestion_match3";
    explicit ActivateSuggestionMatch3StepActionConfig(const AttrDic& data)
        : EnableSuggestion(data.Get("activate").ToBool()) {}
    bool EnableSuggestion;
};

struct ForceBunnyPositionMatchStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "force_jump_positions";
    static constexpr const char* kCoordsBunniesKey = "jump_coords";
    explicit ForceBunnyPositionMatchStepActionConfig(const AttrDic& data);
    // Plain coordinates and not slots, since the config is built without a level at hand; the
    // model reaches the level through LevelSceneAction.
    std::vector<Coords> Jumps;
};

struct ShowHighlightMatchStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "show_highlight_match";
    static constexpr const char* kCoordsOriginKey = "origin";
    static constexpr const char* kCoordsDestinationKey = "destination";
    static constexpr const char* kCoordsMatchKey = "coords_match";
    explicit ShowHighlightMatchStepActionConfig(const AttrDic& data);
    Coords SlotCoordsOrigin;
    Coords SlotCoordsDestination;
    // Optional, so that a match not given stays distinct from one given as an empty list. Test it
    // before reading the cells.
    std::optional<std::vector<Coords>> SlotsFromMatch;
    bool IsSlotsManuallySpecified = false;
};

struct ShowHighlightHammerStepActionConfig : IStepActionConfig {
    static constexpr const char* kType = "show_highlight_hammer";
    static constexpr const char* kCoordsKey = "coords";
    explicit ShowHighlightHammerStepActionConfig(const AttrDic& data)
        : slotCoords(Coords::Read(data.Get(kCoordsKey))) {}
    Coords slotCoords;
};

/// Finds its view under the tutorial root, or makes it there from its template.
template <class View>
class GuideViewAction : public StepActionModel {
protected:
    // The path is taken by value and moved, so a derived class can pass a temporary without a
    // second copy. The root is copied out of the services, which are not kept beyond the
    // constructor.
    GuideViewAction(const TutorialServices& services, std::string templatePath)
        : m_tutorialRoot(services.TutorialRoot), m_templatePath(std::move(templatePath)) {}

    /// Null when the template is missing.
    View* FindView();

    Host::Ref<Host::SceneObject> m_tutorialRoot;
    std::string m_templatePath;
};

// Needs End as well as Start, because a blocker left in place after the step would go on catching
// clicks.
class BlockUserInputStepActionModel : public GuideViewAction<TutorialBlockerController> {
public:
    static constexpr const char* _kBlockerName = "TutorialBlocker";
    BlockUserInputStepActionModel(const BlockUserInputStepActionConfig& config, const TutorialServices& services);
    void Start() override;
    void End() override;

private:
    // The model's own copy, so it does not rely on the lifetime of the config object it was built
    // from.
    BlockUserInputStepActionConfig m_config;
    // A Host::Ref, as the view belongs to the scene and can go away with it before End runs; test
    // it before use.
    Host::Ref<TutorialBlockerController> m_blocker;
};

// Overrides neither Start nor End, so the base versions apply. The constructor still takes a
// config and the services so that StepActionModelFactoryOf can build it like the others.
class EmptyStepActionModel : public StepActionModel {
public:
    EmptyStepActionModel(const EmptyStepActionConfig&, const TutorialServices&) {}
};

// The one model here that overrides HandsOut, so a caller can tell that this step hands something
// out without knowing its type.
class GiveRewardStepActionModel : public StepActionModel {
public:
    GiveRewardStepActionModel(const GiveRewardStepActionConfig& config, const TutorialServices& services)
        : m_config(config), m_gameManager(services.Game) {}
    void Start() override;
    [[nodiscard]] bool HandsOut() const override { return true; }

private:
    GiveRewardStepActionConfig m_config;
    // Not owned: a plain pointer taken from the services, so the game manager has to outlive the
    // model. The same holds for the other models that keep one.
    M3Core::GameManager* m_gameManager;
};

class GoToMatch3StepActionModel : public StepActionModel {
public:
    GoToMatch3StepActionModel(const GoToMatch3StepActionConfig&, const TutorialServices& services)
        : m_sceneTransitionManager(services.SceneTransitions), m_gameManager(services.Game) {}
    void Start() override;

private:
    // Shared, so the transition manager stays alive at least as long as the model, unlike the game
    // manager next to it.
    std::shared_ptr<M3Core::SceneTransitionManager> m_sceneTransitionManager;
    M3Core::GameManager* m_gameManager;
};

// Keeps only the flag and not the whole config. It has no End of its own, so this class does
// nothing at the end of the step to reverse what Start did.
class HideMapHudStepActionModel : public StepActionModel {
public:
    HideMapHudStepActionModel(const HideMapHudStepActionConfig& config, const TutorialServices& services)
        : m_hide(config.Hide), m_gameManager(services.Game) {}
    void Start() override;

private:
    bool m_hide;
    M3Core::GameManager* m_gameManager;
};

// The view's Setup copies the lines it needs from the config, so a dialog on screen does not refer
// back into the model.
class NarrativeDialogStepActionModel : public GuideViewAction<TutorialNarrativeController> {
public:
    static constexpr const char* _kNarrativeTemplateName = "ScreenTutorialNarrative";
    NarrativeDialogStepActionModel(const NarrativeDialogStepActionConfig& config, const TutorialServices& services);
    void Start() override;
    void End() override;

private:
    NarrativeDialogStepActionConfig m_config;
    Host::Ref<TutorialNarrativeController> m_narrativeController;
};

// Acts in End and not in Start, so nothing of its own happens while the step is running.
class ReloadPopupActionModel : public StepActionModel {
public:
    ReloadPopupActionModel(const ReloadPopupActionConfig&, const TutorialServices& services)
        : m_stackController(services.UIStack) {}
    void End() override;

private:
    Host::Ref<Orvane::GUIControl::UIStackController> m_stackController;
};

class ShowArrowStepActionModel : public GuideViewAction<TutorialArrowController> {
public:
    static constexpr const char* _kArrowTemplateName = "TutorialArrow";
    ShowArrowStepActionModel(const ShowArrowStepActionConfig& config, const TutorialServices& services);
    void Start() override;
    void End() override;

private:
    ShowArrowStepActionConfig m_config;
    Host::Ref<TutorialArrowController> m_arrowController;
};

class ShowMentorStepActionModel : public GuideViewAction<TutorialMentorController> {
public:
    static constexpr const char* _kMentorTemplateName = "TutorialMentor";
    ShowMentorStepActionModel(const ShowMentorStepActionConfig& config, const TutorialServices& services);
    void Start() override;
    void End() override;

private:
    ShowMentorStepActionConfig m_config;
    // Shared ownership, so the texts stay available for the model's whole life.
    std::shared_ptr<Orvane::Locale::Localization> m_localization;
    M3Core::GameManager* m_gameManager;
    Host::Ref<TutorialMentorController> m_mentorController;
};

// Works in Start alone. Its config carries no settings, so the constructor drops it.
class ShowPlayLevelPopupActionModel : public StepActionModel {
public:
    ShowPlayLevelPopupActionModel(const ShowPlayLevelPopupActionConfig&, const TutorialServices& services)
        : m_gameManager(services.Game) {}
    void Start() override;

private:
    M3Core::GameManager* m_gameManager;
};

/// The actions on the running level need its scene; without it they do nothing.
class LevelSceneAction : public StepActionModel {
protected:
    explicit LevelSceneAction(const TutorialServices& services) : m_gameManager(services.Game) {}
    // Neither this nor CurrentLevel has a field behind it in this class: both are looked up on
    // demand, so no pointer to a level is kept from one call to the next. Test the result, as
    // there may be no level scene.
    [[nodiscard]] M3Core::LevelController* MainLevelController() const;
    [[nodiscard]] Vesk::Level* CurrentLevel() const;

    M3Core::GameManager* m_gameManager;
};

class ActivateSuggestionMatch3StepActionModel : public LevelSceneAction {
public:
    ActivateSuggestionMatch3StepActionModel(const ActivateSuggestionMatch3StepActionConfig& config,
                                            const TutorialServices& services)
        : LevelSceneAction(services), m_config(config) {}
    void Start() override;

private:
    ActivateSuggestionMatch3StepActionConfig m_config;
};

// Stops input on the board in Start and gives it back in End. It has to remember what it found,
// since input may already have been off before the step.
class BlockUserInputMatch3StepActionModel : public LevelSceneAction {
public:
    BlockUserInputMatch3StepActionModel(const BlockUserInputMatch3StepActionConfig&, const TutorialServices& services)
        : LevelSceneAction(services) {}
    void Start() override;
    void End() override;

private:
    // The board's input state before the block; meaningful only while m_blocked is true.
    bool m_previousStateListenToInput = false;
    // Starts false, so an End that follows a Start without a level can tell that there is nothing
    // to put back.
    bool m_blocked = false;
};

class ForceBunnyPositionMatchStepActionModel : public LevelSceneAction {
public:
    ForceBunnyPositionMatchStepActionModel(const ForceBunnyPositionMatchStepActionConfig& config,
                                           const TutorialServices& services)
        : LevelSceneAction(services), m_config(config) {}
    void Start() override;

private:
    ForceBunnyPositionMatchStepActionConfig m_config;
};

class GoToMapAfteLevelStepActionModel : public LevelSceneAction {
public:
    GoToMapAfteLevelStepActionModel(const GoToMapAfterLevelStepActionConfig&, const TutorialServices& services)
        : LevelSceneAction(services) {}
    void Start() override;
};

// Has no End of its own, so this class does not bring the button back when the step ends.
class HideSettingButtonStepActionModel : public LevelSceneAction {
public:
    HideSettingButtonStepActionModel(const HideSettingButtonStepActionConfig&, const TutorialServices& services)
        : LevelSceneAction(services) {}
    void Start() override;
};

/// Shows a move on the board, darkens the rest and lets only its cells take input until the step ends.
class BoardHighlightAction : public LevelSceneAction {
protected:
    // Shared by both highlight actions. Its last part is the same text as the template name
    // constant in each of them, so change all three together.
    static constexpr const char* kTemplatePath = "Tutorial/TutorialHighlightPiece";
    // LevelSceneAction keeps only the game manager, so the root has to be stored here for
    // FindView.
    BoardHighlightAction(const TutorialServices& services)
        : LevelSceneAction(services), m_tutorialRoot(services.TutorialRoot) {}

    /// The view under the tutorial root, or a new one from the template, still hidden; null without a template.
    TutorialHighlightMatchController* FindView(Host::Inactive search);
    /// The view shown, with its canvas facing the board.
    TutorialHighlightMatchController* PrepareView(Host::Inactive search);
    // The slots are not owned, so the list is good only while the board it came from exists.
    void Outline(const std::vector<Vesk::ISlot*>& cells) const;
    /// Lifts the restriction and removes the view.
    void End() override;

    Host::Ref<Host::SceneObject> m_tutorialRoot;
    // Empty until a view is found or made, which fails without a template, so End can be reached
    // with nothing here.
    Host::Ref<TutorialHighlightMatchController> m_tutorialHighlightController;
    Host::Ref<Host::SceneObject> m_canvasGO;
};

// Shows a swap between two cells. It declares no End: the inherited one lifts the restriction and
// removes the view.
class ShowHighlightMatchStepActionModel : public BoardHighlightAction {
public:
    static constexpr const char* _kHighlightTemplateName = "TutorialHighlightPiece";
    ShowHighlightMatchStepActionModel(const ShowHighlightMatchStepActionConfig& config,
                                      const TutorialServices& services)
        : BoardHighlightAction(services), m_config(config) {}
    void Start() override;

private:
    // Origin and destination are references, so both cells must have been found on the board
    // before the call. The list comes by value, and Show can change it without touching the
    // caller's.
    void Show(Vesk::ISlot& origin, Vesk::ISlot& destination, std::vector<Vesk::ISlot*> highlighted);

    ShowHighlightMatchStepActionConfig m_config;
};

// Names one cell where the swap names two, so the pointer has no second cell to travel to;
// TutorialHighlightMatchController has a SetupHighlight with a single position for such a case.
class ShowHighlighHammerStepActionModel : public BoardHighlightAction {
public:
    static constexpr const char* kHighlightTemplateName = "TutorialHighlightPiece";
    ShowHighlighHammerStepActionModel(const ShowHighlightHammerStepActionConfig& config,
                                      const TutorialServices& services)
        : BoardHighlightAction(services), m_config(config) {}
    void Start() override;

private:
    ShowHighlightHammerStepActionConfig m_config;
};

// Shortens the config list below. Each config there has a partner in the model list that follows,
// except HideMapDogsStepActionConfig, which is read but has no model.
template <class Config>
using ActionFactory = StepActionConfigFactoryOf<Config>;

using BlockUserInputStepActionConfigFactory = ActionFactory<BlockUserInputStepActionConfig>;
using EmptyStepActionConfigFactory = ActionFactory<EmptyStepActionConfig>;
using GiveRewardStepActionConfigFactory = ActionFactory<GiveRewardStepActionConfig>;
using GoToMatch3StepActionConfigFactory = ActionFactory<GoToMatch3StepActionConfig>;
using HideMapDogsStepActionConfigFactory = ActionFactory<HideMapDogsStepActionConfig>;
using HideMapHudStepActionConfigFactory = ActionFactory<HideMapHudStepActionConfig>;
using NarrativeDialogStepActionConfigFactory = ActionFactory<NarrativeDialogStepActionConfig>;
using ReloadPopupActionConfigFactory = ActionFactory<ReloadPopupActionConfig>;
using ShowArrowStepActionConfigFactory = ActionFactory<ShowArrowStepActionConfig>;
using ShowMentorStepActionConfigFactory = ActionFactory<ShowMentorStepActionConfig>;
using ShowPlayLevelPopupActionConfigFactory = ActionFactory<ShowPlayLevelPopupActionConfig>;
using ActivateSuggestionMatch3StepActionConfigFactory = ActionFactory<ActivateSuggestionMatch3StepActionConfig>;
using BlockUserInputMatch3StepActionConfigFactory = ActionFactory<BlockUserInputMatch3StepActionConfig>;
using ForceBunnyPositionMatchStepActionConfigFactory = ActionFactory<ForceBunnyPositionMatchStepActionConfig>;
using GoToMapAfteLevelStepActionConfigFactory = ActionFactory<GoToMapAfterLevelStepActionConfig>;
using HideSettingButtonStepActionConfigFactory = ActionFactory<HideSettingButtonStepActionConfig>;
using ShowHighlightMatchStepActionConfigFactory = ActionFactory<ShowHighlightMatchStepActionConfig>;
using ShowHighlightHammerStepActionConfigFactory = ActionFactory<ShowHighlightHammerStepActionConfig>;

using BlockUserInputStepActionModelFactory =
    StepActionModelFactoryOf<BlockUserInputStepActionConfig, BlockUserInputStepActionModel>;
using EmptyStepActionModelFactory = StepActionModelFactoryOf<EmptyStepActionConfig, EmptyStepActionModel>;
using GiveRewardStepActionModelFactory =
    StepActionModelFactoryOf<GiveRewardStepActionConfig, GiveRewardStepActionModel>;
using GoToMatch3StepActionModelFactory =
    StepActionModelFactoryOf<GoToMatch3StepActionConfig, GoToMatch3StepActionModel>;
using HideMapHudStepActionModelFactory =
    StepActionModelFactoryOf<HideMapHudStepActionConfig, HideMapHudStepActionModel>;
using NarrativeDialogStepActionModelFactory =
    StepActionModelFactoryOf<NarrativeDialogStepActionConfig, NarrativeDialogStepActionModel>;
using ReloadPopupActionModelFactory = StepActionModelFactoryOf<ReloadPopupActionConfig, ReloadPopupActionModel>;
using ShowArrowStepActionModelFactory = StepActionModelFactoryOf<ShowArrowStepActionConfig, ShowArrowStepActionModel>;
using ShowMentorStepActionModelFactory =
    StepActionModelFactoryOf<ShowMentorStepActionConfig, ShowMentorStepActionModel>;
using ShowPlayLevelPopupActionModelFactory =
    StepActionModelFactoryOf<ShowPlayLevelPopupActionConfig, ShowPlayLevelPopupActionModel>;
using ActivateSuggestionMatch3StepActionModelFactory =
    StepActionModelFactoryOf<ActivateSuggestionMatch3StepActionConfig, ActivateSuggestionMatch3StepActionModel>;
using BlockUserInputMatch3StepActionModelFactory =
    StepActionModelFactoryOf<BlockUserInputMatch3StepActionConfig, BlockUserInputMatch3StepActionModel>;
using ForceBunnyPositionMatchStepActionModelFactory =
    StepActionModelFactoryOf<ForceBunnyPositionMatchStepActionConfig, ForceBunnyPositionMatchStepActionModel>;
using GoToMapAfteLevelStepActionModelFactory =
    StepActionModelFactoryOf<GoToMapAfterLevelStepActionConfig, GoToMapAfteLevelStepActionModel>;
using HideSettingButtonStepActionModelFactory =
    StepActionModelFactoryOf<HideSettingButtonStepActionConfig, HideSettingButtonStepActionModel>;
using ShowHighlightMatchStepActionModelFactory =
    StepActionModelFactoryOf<ShowHighlightMatchStepActionConfig, ShowHighlightMatchStepActionModel>;
using ShowHighlighHammerStepActionModelFactory =
    StepActionModelFactoryOf<ShowHighlightHammerStepActionConfig, ShowHighlighHammerStepActionModel>;

} // namespace Tutorial
