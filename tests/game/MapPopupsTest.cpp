/*
 * Plays the game's map and level popups from the outside, by pressing UI paths and comparing what
 * the managers, the board and the screen then hold. The fixtures load a player, set how far that
 * player has come and open the map, so that each test starts from there; derived fixtures swap in
 * other boosters or another level 13 through the constructor. Waiting is part of nearly every
 * step, since popups, loading and falling pieces take game time: fixed spells for popups,
 * conditions for level starts and ends. The boosters follow one path throughout: bought in a
 * popup, selected in a cell, spent as the level starts.
 */
#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/PieceTypeData.h"
#include "engine/level/Level.h"
#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/locale/Localization.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/BoosterItemCell.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialFactories.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Resources.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/PicturesAhead.h"
#include "host/render/Sprite.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/game/GameTest.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

namespace Testing {
namespace {

/// A player who has come as far as level 13, on the map.
class MapPopupsTest : public GameTest {
protected:
    /// With the boosters configuration and the level 13 given, else the game's.
    explicit MapPopupsTest(std::string_view boosters = {}, std::string_view level13 = {}) {
        // Replacements go in before the player and the scene are loaded, so that both find the new
        // content. An empty view leaves the game's own file in place.
        if (!boosters.empty()) {
            WriteContent("Config/BoostersListConfig", boosters);
        }
        if (!level13.empty()) {
            WriteContent("Levels/013", level13);
        }
        SetFrameTime(1.0f / 30);
        LoadPlayer();
        // The index counts from 0, so 12 stands for level 13, the number that the popup's title
        // shows.
        Game().LevelManager->SetLastLevelIndex(12);
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(2);
    }

    // The second's wait lets the former step settle, and the picture is taken before the click. A
    // screenshot's name therefore tells of the screen that the press finds, not of the one it
    // opens.
    void Press(std::string_view path, const std::string& screenshot) {
        RunSeconds(1);
        Screenshot(screenshot);
        ClickUI(*this, path);
    }

    /// Starts and ends a tutorial step of those actions, built as the game builds its tutorials.
    static void RunTutorialStep(std::vector<std::string> actions) {
        Tutorial::TutorialServices services;
        services.Game = &Game();
        services.UIStack = Resolve<Orvane::GUIControl::UIStackController>().get();
        Tutorial::StepActionsConfigFactory actionConfigs;
        Tutorial::StepActionsModelFactory actionModels;
        // The condition factories stay empty, as the step built here has no conditions, only
        // actions.
        Tutorial::StepConditionsConfigFactory conditionConfigs;
        Tutorial::StepConditionsModelFactory conditionModels;
        Tutorial::TutorialStepFactoryHelper::InitStepActionsConfig(actionConfigs);
        Tutorial::TutorialStepFactoryHelper::InitStepActionsModel(actionModels, services);
        Tutorial::StepConfig config;
        config.ActionTexts = std::move(actions);
        config.Complete(actionConfigs, conditionConfigs);
        Tutorial::StepModel step(config, actionModels, conditionModels, nullptr);
        // A count that differs would mean that some text had not become an action. A failed
        // assertion leaves only this helper; the calling test runs on.
        ASSERT_EQ(step.Actions().size(), config.ActionTexts.size());
        step.StartStep();
        // One update with no time passed has to finish the step, so this helper suits actions that
        // are done at once, not ones that wait.
        step.UpdateStep(0);
        ASSERT_TRUE(step.Finished);
    }

    /// How far each booster cell of the pre-level popup has moved its content up, in the order of the cells.
    static std::vector<float> BoosterCellHeights() {
        std::vector<float> heights;
        // Cells are numbered from 0 without gaps, so the first missing name ends the list. With no
        // popup open the result is empty.
        for (int i = 0; TryFindUI("BoosterItemCell_" + std::to_string(i)) != nullptr; ++i) {
            heights.push_back(
                FindUI("BoosterItemCell_" + std::to_string(i) + "/Content").GetTransform().LocalPosition().y);
        }
        return heights;
    }
};

/// A player who has come as far as level 15, a hard one, on the map, drawn as a window draws it.
class DrawnMapTest : public GameTest {
protected:
    DrawnMapTest() : GameTest(true) {
        SetFrameTime(1.0f / 30);
        LoadPlayer();
        Game().LevelManager->SetLastLevelIndex(14);
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(2);
    }
};

TEST_F(DrawnMapTest, ALevelsPopupHasThePictureOfTheLoadingScreenThatPlayShowsMadeAheadAtItsSize) {
    EXPECT_TRUE(Host::GetPicturesAhead().Held().empty());
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    auto held = Host::GetPicturesAhead().Held();
    ASSERT_EQ(held.size(), 1U);

    ClickUI(*this, "PlayButton");
    ASSERT_TRUE(TryFindUI("LoadingHintsScreen"));
    EXPECT_EQ(FindUI<Host::Image>("LoadingHintsScreen/Background").GetSprite(), held[0]->sprite);
    ExpectDrawnAsAskedAhead(*held[0]);

    // The weak pointer watches the picture without keeping it. The test's own shared pointers in
    // the list must go first, for they would hold the picture alive and the last check could not
    // succeed.
    std::weak_ptr<const Host::PicturesAhead::Picture> asked = held[0];
    held.clear();
    ASSERT_TRUE(RunUntil([] { return TryFindUI("LoadingHintsScreen") == nullptr; }));
    EXPECT_TRUE(asked.expired()) << "let go with the popup";
}

// With none owned, the tap on the cell leads to the purchase of 3 for 300 coins. The bought
// booster is selected without another tap, and the level's start spends one, which leaves 2; the
// unselected SwapMulticolor keeps its 3.
TEST_F(MapPopupsTest, ABoosterThatIsBoughtIsSelectedAndSpentWhenTheLevelStarts) {
    Screenshot("map-13");
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters("DoubleTargeted");
    const int coins = Game().CoinsManager->CoinsAmount();
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("Booster_0", "boosters");
    Press("BuyBoostersPopup/Buy", "buy-booster");
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins - 300);
    Press("BuyBoostersPopup/Continue", "booster-bought");
    Press("PlayButton", "booster-selected");
    RunSeconds(10);
    Screenshot("level-13");
    EXPECT_TRUE(Game().LevelManager->PlayingLevel);
    EXPECT_EQ(boosters.GetBoosterAmount("DoubleTargeted"), 2);
    EXPECT_EQ(boosters.GetBoosterAmount("SwapMulticolor"), 3);

    // The first purchase has used 300 of the coins, so this makes up for it before the hammer is
    // bought.
    Game().CoinsManager->AddCoins(300, {});
    Press("Hammer", "level-13");
    // Game time stands still while the purchase popup is open over the level, and runs again once
    // Continue has closed it.
    EXPECT_EQ(Host::GetClock().TimeScale(), 0);
    Press("BuyInGameBoosterPopup/Buy", "buy-hammer");
    Press("BuyInGameBoosterPopup/Continue", "hammer-bought");
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 3);
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
}

// Before the first move the pause button leaves for the map at no cost, and so gives back what the level has spent.
TEST_F(MapPopupsTest, ABoosterBoughtAndPlacedAndAHammerUsedComeBackWhenTheLevelIsLeftBeforeItsFirstMove) {
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters("DoubleTargeted");
    boosters.AddBooster("Hammer", 2, {});
    const int hammers = boosters.GetBoosterAmount("Hammer");
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("Booster_0", "boosters");
    Press("BuyBoostersPopup/Buy", "buy-booster");
    Press("BuyBoostersPopup/Continue", "booster-bought");
    const int bought = boosters.GetBoosterAmount("DoubleTargeted");
    // Both amounts are read after the purchase, so the checks at the end separate what was spent
    // in the level, which comes back, from the price, which does not.
    const int coins = Game().CoinsManager->CoinsAmount();
    Press("PlayButton", "booster-selected");
    ASSERT_TRUE(RunUntil([] { return Game().LevelManager->CurrentLevel() != nullptr; }, 900));
    const Vesk::Level& level = *Game().LevelManager->CurrentLevel();
    // The level exists before it can be played. Until the goals popup is gone and input is taken,
    // a tap on the board would not count.
    ASSERT_TRUE(RunUntil([&] { return TryFindUI("GoalsPopup") == nullptr && level.ListenToInput(); }, 900));
    RunSeconds(2);
    ASSERT_EQ(boosters.GetBoosterAmount("DoubleTargeted"), bought - 1);

    const int moves = level.RemainingMoves();
    // The first tap arms the hammer, and the next one on the board picks the cell. This player
    // owns hammers, so no purchase popup comes between.
    Press("Hammer", "hammer");
    RunSeconds(1);
    Click(Host::Camera::Main()->WorldToScreenPoint(level.GetSlotPosition({4, 4})));
    RunSeconds(3);
    ASSERT_EQ(boosters.GetBoosterAmount("Hammer"), hammers - 1);
    ASSERT_EQ(level.RemainingMoves(), moves) << "a booster is no move";

    Press("HUD/Pause", "left-before-the-first-move");
    ASSERT_TRUE(RunUntil([] { return !Game().MainLevelController; }, 900));
    EXPECT_EQ(boosters.GetBoosterAmount("DoubleTargeted"), bought);
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), hammers);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins) << "what was bought stays bought";
}

// The step adds 2 to the 1 that is owned and then has the popup rebuild its cells. The middle cell
// stands 25 higher than its neighbours, and it must do so again after the rebuild.
TEST_F(MapPopupsTest, AStepThatGivesABoosterOverThePreLevelPopupLeavesItShowingTheNewAmount) {
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters("DoubleTargeted");
    boosters.AddBooster("DoubleTargeted", 1, {});
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    ASSERT_EQ(TextOf("Booster_0/Amount"), "1");
    EXPECT_THAT(BoosterCellHeights(), testing::ElementsAre(0, 25, 0));

    RunTutorialStep(
        {R"({"type": "give_reward", "typeReward": "DoubleTargeted", "amount": 2})", R"({"type": "reload_popup"})"});
    // Counted with no frame run in between: were the former cells still there beside the new ones,
    // the row would have 6 children.
    EXPECT_EQ(FindUI("PreLevelStart/Boosters").GetTransform().ChildCount(), 3) << "the former cells are gone at once";
    RunSeconds(1);
    Screenshot("pre-level-reloaded");
    EXPECT_EQ(TextOf("Booster_0/Amount"), "3");
    EXPECT_THAT(BoosterCellHeights(), testing::ElementsAre(0, 25, 0)) << "placed as the first time";

    // The new cells are the ones that answer, and the ones that Play takes into the level.
    auto& cell = FindUI<M3Core::BoosterItemCell>("BoosterItemCell_0");
    std::vector<bool> changes;
    const auto listening = cell.OnBoosterStateChanged.Subscribe(
        [&](M3Core::BoosterItemCell& changed) { changes.push_back(changed.IsSelected()); });
    Press("Booster_0", "pre-level-reloaded");
    EXPECT_TRUE(cell.IsSelected());
    EXPECT_EQ(changes, std::vector<bool>{true}) << "the cell tells of its new selection";
    Press("PlayButton", "pre-level-booster-selected");
    ASSERT_TRUE(RunUntil([] { return Game().LevelManager->PlayingLevel; }, 900));
    // Of the 3 owned after the gift, the level's start has spent the one selected.
    EXPECT_EQ(boosters.GetBoosterAmount("DoubleTargeted"), 2);
}

// The timed use begins while the popup is open, so that the cells were built as for boosters that are merely owned.
TEST_F(MapPopupsTest, PressingTheCellOfABoosterInItsTimedUseOnlyClicks) {
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters("DoubleTargeted");
    boosters.AddBooster("DoubleTargeted", 3, {});
    // The second cell's booster is left at none, so that its tap would open the purchase popup if
    // the timed use did not count.
    boosters.RemoveBoosters("SwapLinearRadius");
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    boosters.AddSemiDurableTime("DoubleTargeted", 600);
    boosters.AddSemiDurableTime("SwapLinearRadius", 600);
    std::vector<std::string> sounds;
    // Listening starts when the popup is already open, so its own sounds stay out of the list and
    // exactly two clicks are expected.
    const auto listening = Host::GetAudio().Played.Subscribe([&](const std::string& name) { sounds.push_back(name); });

    for (const std::string cell : {"0", "1"}) { // some owned, and none
        Press("Booster_" + cell, "pre-level-timed-use");
        RunSeconds(1);
        EXPECT_FALSE(FindUI<M3Core::BoosterItemCell>("BoosterItemCell_" + cell).IsSelected()) << cell;
        EXPECT_EQ(TryFindUI("BuyBoostersPopup"), nullptr) << cell;
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{M3Core::AudioIds::ButtonBooster, M3Core::AudioIds::ButtonBooster}));
}

TEST_F(MapPopupsTest, EscapeClosesThePreLevelPopupAndThenAsksToCloseTheGame) {
    // One full key press: down for the frames that notice it, then up, so that a second call is a
    // new press. The second's wait lets a popup come or go.
    const auto escape = [this] {
        Host::GetInput().SetKey(Host::Key::Escape, true);
        RunFrames();
        Host::GetInput().SetKey(Host::Key::Escape, false);
        RunSeconds(1);
    };
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    ASSERT_TRUE(TryFindUI("PreLevelStart"));
    escape();
    EXPECT_FALSE(TryFindUI("PreLevelStart"));
    // A press must act on the popup alone. If it also reached the map beneath, the question about
    // closing the game would already show here.
    EXPECT_FALSE(TryFindUI("AlertView"));
    escape();
    Screenshot("map-close-app");
    EXPECT_EQ(TextOf("AlertView/Frame/Title"), "CLOSE APP");
}

TEST_F(MapPopupsTest, AHeaderIsFormattedOnceSoThatBracesInItsTextStay) {
    // Formatting turns the outer doubled braces into single ones and {0} into 13, which gives
    // {13}. Formatting that result again would take it for a placeholder for an argument numbered
    // 13.
    Resolve<Orvane::Locale::Localization>()->Set("LID_MATCH3_LEVEL", "{{{0}}}");
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    EXPECT_EQ(TextOf("PreLevelStart/Title"), "{13}");
}

TEST_F(MapPopupsTest, ABoosterWithoutOffersCannotBeBought) {
    // This is a copy, so clearing its offers changes what the popup is given but not the manager's
    // own booster.
    M3Core::BoosterConfig booster = *Game().BoostersManager->GetBooster("DoubleTargeted");
    booster.BuyOffers.clear();
    const int coins = Game().CoinsManager->CoinsAmount();
    const int owned = Game().BoostersManager->GetBoosterAmount("DoubleTargeted");
    bool bought = false;
    M3Core::Match3PopupUtils::CreatePopupBuyBoosters(M3Core::Popups()).Init(booster, [&](const std::string&) {
        bought = true;
    });
    Press("BuyBoostersPopup/Buy", "buy-booster-without-offers");
    RunSeconds(1);
    // The popup stays open and can still be left by Continue, while the callback, the coins and
    // the amount show that nothing was sold.
    EXPECT_TRUE(Reachable("BuyBoostersPopup/Continue"));
    EXPECT_FALSE(bought);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins);
    EXPECT_EQ(Game().BoostersManager->GetBoosterAmount("DoubleTargeted"), owned);
}

TEST_F(MapPopupsTest, WithoutLivesALevelOffersARefill) {
    // Lives are used up one at a time until none is left, whatever number the player began with.
    // The level button then opens the refill in place of the pre-level popup.
    while (Game().LivesManager->HasLives()) {
        Game().LivesManager->ConsumeLife();
    }
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("Refill", "lives");
    EXPECT_TRUE(Game().LivesManager->HasMaxLives());
    EXPECT_EQ(TryFindUI("PreLevelStart"), nullptr);
}

TEST_F(MapPopupsTest, TheMaintenanceNoticeShowsOverTheMapAndAnswers) {
    bool finished = false;
    // The callback is what Retry has to run; it sets a local flag, which outlives the popup's
    // answer since the test waits for it here.
    Resolve<Orvane::GameLoading::IGameErrorHandler>()->ShowMaintenance(std::nullopt, [&] { finished = true; });
    Press("Retry", "maintenance");
    RunSeconds(1);
    EXPECT_TRUE(finished);
}

struct PreLevelBooster {
    // Position among the pre-level cells, counted from 0. The test checks that the cell there
    // really holds the booster of this id before it buys anything.
    int cell;
    std::string id;
    int price;
    /// Each the start of a kind's path.
    std::vector<std::string> pieces;
};

// Runs one purchase for each pre-level booster and compares the board before and after the booster
// acts. The level may have special pieces of its own, so the test looks at what was added and not
// at the whole board.
class PreLevelBoosterTest : public MapPopupsTest, public testing::WithParamInterface<PreLevelBooster> {
protected:
    /// The kinds of the pieces on the board, as their resource paths, sorted.
    static std::vector<std::string> SpecialPiecesOnTheBoard() {
        std::vector<std::string> kinds;
        for (const Vesk::ISlot* slot : Game().LevelManager->CurrentLevel()->CurrentBoard()->GetActiveSlots()) {
            // Slots without a piece, pieces without a type and plain pieces are passed over, so
            // only the special ones remain.
            if (const auto* piece = slot->GetPiece(); piece != nullptr && piece->Type() != nullptr &&
                                                      !piece->Type()->ResourcePath().starts_with("Pieces/Plain")) {
                kinds.push_back(piece->Type()->ResourcePath());
            }
        }
        // The order matters to the caller: set_difference requires both of its ranges sorted.
        // Equal kinds are kept, so that two of a kind count as two.
        std::ranges::sort(kinds);
        return kinds;
    }
};

TEST_P(PreLevelBoosterTest, ABoughtBoosterPutsItsPiecesOnTheBoardBeforeTheFirstMove) {
    const PreLevelBooster& booster = GetParam();
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters(booster.id);
    const int coins = Game().CoinsManager->CoinsAmount();
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    const std::string cell = "BoosterItemCell_" + std::to_string(booster.cell);
    ASSERT_EQ(FindUI<M3Core::BoosterItemCell>(cell).Booster().Id(), booster.id);
    Press(cell, "boosters");
    Press("BuyBoostersPopup/Buy", "buy-" + booster.id);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins - booster.price);
    Press("BuyBoostersPopup/Continue", "bought-" + booster.id);
    Press("PlayButton", "selected-" + booster.id);
    ASSERT_TRUE(RunUntil([] { return TryFindUI("GoalsPopup") != nullptr; }, 900));
    // Taken while the goals popup is up, when the level's own pieces are there but the booster's
    // are not. Read later, it would include them and the difference would come out empty.
    const std::vector<std::string> before = SpecialPiecesOnTheBoard();
    ASSERT_TRUE(RunUntil([] { return TryFindUI("GoalsPopup") == nullptr && TryFindUI("HUD/Pause") != nullptr; }, 900));
    ASSERT_TRUE(RunUntil([] { return Game().LevelManager->CurrentLevel()->ListenToInput(); }, 900));
    RunSeconds(1);
    Screenshot("level-with-" + booster.id);
    EXPECT_EQ(boosters.GetBoosterAmount(booster.id), 2);
    std::vector<std::string> added;
    // Repeated kinds are matched one for one. If the board had one bomb of a kind before and has
    // two now, one of them is listed as added.
    std::ranges::set_difference(SpecialPiecesOnTheBoard(), before, std::back_inserter(added));
    for (const std::string& kind : booster.pieces) {
        const auto found =
            std::ranges::find_if(added, [&](const std::string& piece) { return piece.starts_with(kind); });
        ASSERT_NE(found, added.end()) << kind << " in " << testing::PrintToString(added);
        // Each match is used up, so the two flyers of DoubleTargeted need two pieces and cannot
        // both be met by one. Whatever is left after the loop is a piece that nobody expected.
        added.erase(found);
    }
    EXPECT_TRUE(added.empty()) << testing::PrintToString(added);
}

// The ids become the names of the tests, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, PreLevelBoosterTest,
                         testing::Values(PreLevelBooster{0, "DoubleTargeted", 300, {"Pieces/Flyer", "Pieces/Flyer"}},
                                         PreLevelBooster{1, "SwapLinearRadius", 400, {"Pieces/Line", "Pieces/Bomb"}},
                                         PreLevelBooster{2, "SwapMulticolor", 500, {"Pieces/Multicolor"}}),
                         [](const auto& info) { return info.param.id; });

TEST_F(MapPopupsTest, AHammerBoughtInTheLevelIsArmedWithATapAndBreaksTheCellTappedNext) {
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters("Hammer");
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("PlayButton", "pre-level");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("GoalsPopup") == nullptr && TryFindUI("HUD/Pause") != nullptr; }, 900));
    Vesk::Level& level = *Game().LevelManager->CurrentLevel();
    // The board must also be at rest, since the piece read from the cell below has to be the one
    // that the hammer strikes, not one about to fall on.
    ASSERT_TRUE(RunUntil([&] { return level.ListenToInput() && level.CurrentBoard()->IsIdling(); }, 900));
    const int moves = level.RemainingMoves();
    const int coins = Game().CoinsManager->CoinsAmount();

    Press("Hammer", "level-13");
    Press("BuyInGameBoosterPopup/Buy", "buy-hammer");
    Press("BuyInGameBoosterPopup/Continue", "hammer-bought");
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins - 300);
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 3);
    // Buying does not arm the hammer, and it takes a further tap on its button. The purchase
    // brought 3, and only the strike on the board brings them down to 2.
    Press("Hammer", "hammer-armed");
    RunSeconds(1);
    const Vesk::Vector2Int cell{4, 4};
    // Kept for its address alone: after the strike it is compared with what the cell then holds
    // and never read through, as the piece may be gone.
    const Vesk::IPiece* hit = level.GetSlotFromTile(cell)->GetPiece();
    ASSERT_NE(hit, nullptr);
    Click(Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(level.GetSlotPosition(cell))));
    // A short wait, so that the picture shows the strike under way; the condition below then waits
    // for the board to come to rest.
    RunSeconds(0.3f);
    Screenshot("hammer-used");
    ASSERT_TRUE(RunUntil([&] { return level.CurrentBoard()->IsIdling() && level.ListenToInput(); }, 900));
    EXPECT_NE(level.GetSlotFromTile(cell)->GetPiece(), hit);
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 2);
    EXPECT_EQ(level.RemainingMoves(), moves) << "a booster costs no move";
}

TEST_F(MapPopupsTest, TheMusicSwitchedOffOnTheMapStaysOffInTheLevelAndBackOnTheMap) {
    // The icon tells the setting as the player sees it, and IsMusicMuted tells what the audio
    // does. The test follows both, since either could change without the other.
    const auto musicIcon = [] {
        return FindUI<Host::Image>("MusicIcon").GetSprite() ==
               Host::GetResources().Load<Host::Sprite>("Art/Icons/Music");
    };
    Press("SettingsButton", "map");
    RunSeconds(1);
    EXPECT_TRUE(musicIcon());
    Press("Frame/Music", "settings");
    RunSeconds(0.5f);
    EXPECT_FALSE(musicIcon());
    EXPECT_TRUE(Host::GetAudio().IsMusicMuted());
    Press("Frame/Close", "settings-music-off");
    RunSeconds(1);

    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("PlayButton", "pre-level");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("GoalsPopup") == nullptr && Reachable("HUD/Pause"); }, 900));
    RunSeconds(1);
    EXPECT_TRUE(Host::GetAudio().IsMusicMuted()) << "the level applies the switches again";
    Press("HUD/Pause", "level-13");
    ASSERT_TRUE(RunUntil([] { return Reachable("SettingsButton"); }, 900)) << "leaving before a move goes to the map";

    EXPECT_TRUE(Host::GetAudio().IsMusicMuted());
    Press("SettingsButton", "map-again");
    RunSeconds(1);
    EXPECT_FALSE(musicIcon());
    // Switching back on from the map proves that the level has not left the button and the audio
    // out of step.
    Press("Frame/Music", "settings-again");
    RunSeconds(0.5f);
    EXPECT_TRUE(musicIcon());
    EXPECT_FALSE(Host::GetAudio().IsMusicMuted());
    EXPECT_TRUE(M3Core::Match3SoundUtils::MusicEnabled());
}

TEST_F(MapPopupsTest, TheCoinsOnTheMapOpenTheStoreWhosePurchaseShowsInThem) {
    Resolve<Orvane::AppEvents::IAppEvents>()->TriggerGameWasLoaded(); // as the loading screen does, for the products
    EXPECT_EQ(TextOf("GUI_HUD/CoinsAmount"), "500");
    Press("GUI_HUD/Coins", "map");
    Await("coins_500/Buy");
    Press("coins_500/Buy", "store");
    Await("StorePurchasePopup/Close");
    // The manager has the 500 bought coins as soon as the purchase popup is up. The text on the
    // map is read only after the store has left and two more seconds have passed, and it groups
    // thousands with a comma.
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 1000);
    Press("StorePurchasePopup/Close", "store-bought");
    ASSERT_TRUE(RunUntil([] { return Reachable("SettingsButton"); }, 900)) << "the store leaves after a purchase";
    RunSeconds(2);
    EXPECT_EQ(TextOf("GUI_HUD/CoinsAmount"), "1,000");
}

/// The level 13 with goals of those colours, and the scale at which the pre-level popup shows each of them.
struct PreLevelGoalsTest : MapPopupsTest, testing::WithParamInterface<std::pair<std::vector<int>, float>> {
    // The parameter is set before the fixture is constructed, so it can be read this early.
    // LevelWithGoals is static because no member of this object exists yet, and the string it
    // returns lives until the base constructor is done with its view.
    PreLevelGoalsTest() : MapPopupsTest({}, LevelWithGoals(GetParam().first)) {}

    static std::string LevelWithGoals(const std::vector<int>& colors) {
        std::vector<std::string> goals;
        for (const int color : colors) {
            // The colour is an index into kColorGoals and so must be from 0 to 3. Colour 1, for
            // example, gives {"goal": "Goals/Blue", "counter": 9}.
            goals.push_back(fmt::format(R"({{"goal": "Goals/{}", "counter": 9}})", kColorGoals[color]));
        }
        return fmt::format(R"({{"$extends": "Levels/_Normal", "id": 13, "maxMoves": 19, "colors": [0, 1, 2, 3],
            "grid": [". . . .", ". . . .", ". . . ."], "stages": [{{"goals": [{}]}}]}})",
                           fmt::join(goals, ", "));
    }

    static constexpr const char* kColorGoals[] = {"Red", "Blue", "Green", "Orange"};
};

TEST_P(PreLevelGoalsTest, AreLargerForALevelOfFewGoals) {
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    Screenshot("pre-level-goals-" + std::to_string(GetParam().first.size()));
    const Host::Transform& row = FindUI("PreLevelStart/GoalsRow").GetTransform();
    // One child for each goal; checked first, so that the loop cannot pass by having too few
    // children to look at.
    ASSERT_EQ(row.ChildCount(), std::ssize(GetParam().first));
    for (int i = 0; i < row.ChildCount(); ++i) {
        EXPECT_EQ(row.GetChild(i).LocalScale(), Host::Vector3(GetParam().second)) << i;
    }
}

// The cases stand on both sides of the change in size: one or two goals are shown at 2.5, three or
// four at 2.
INSTANTIATE_TEST_SUITE_P(, PreLevelGoalsTest,
                         testing::Values(std::pair{std::vector{0}, 2.5f}, std::pair{std::vector{0, 1}, 2.5f},
                                         std::pair{std::vector{0, 1, 2}, 2.0f},
                                         std::pair{std::vector{0, 1, 2, 3}, 2.0f}));

/// Pre-level boosters listed with unlock levels 9, 9 and 7.
struct TiedBoostersTest : MapPopupsTest {
    TiedBoostersTest()
        : MapPopupsTest(R"({"$type": "BoostersListConfig", "Identifier": "BoostersListConfig", "_version": 1,
            "_boostersContainer": [{"_idCondig": "baseline", "_inGameBoosters": [], "_preGameBoosters": [
              {"_boosterTypeData": "Boosters/DoubleTargeted", "_unlockLevel": 9, "_offers": [{"quantity": 3, "price": 300}]},
              {"_boosterTypeData": "Boosters/SwapLinearRadius", "_unlockLevel": 9, "_offers": [{"quantity": 3, "price": 400}]},
              {"_boosterTypeData": "Boosters/SwapMulticolor", "_unlockLevel": 7, "_offers": [{"quantity": 3, "price": 500}]}
            ]}]})") {}
};

// An order by exchanges does not keep ties as listed. The 7 in third place trades with the 9 in
// first, which puts DoubleTargeted behind SwapLinearRadius; a stable sort would leave
// DoubleTargeted ahead of it and fail here.
TEST_F(TiedBoostersTest, ThePreLevelCellsPutLowerUnlockLevelsFirstByExchanges) {
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    // Bringing the last one forward sends the first of the tied pair to the back.
    const std::vector<std::string> expected{"SwapMulticolor", "SwapLinearRadius", "DoubleTargeted"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(FindUI<M3Core::BoosterItemCell>("BoosterItemCell_" + std::to_string(i)).Booster().Id(), expected[i]);
    }
}

} // namespace
} // namespace Testing
