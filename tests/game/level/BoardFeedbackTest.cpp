/*
 * Checks the board's visual feedback: the shake, the banner, the cell flash, an effect's look over
 * honey, the piece highlights and the win effect. Tests that need a real board load the player and
 * open a level, while the others build a small screen from JSON with ShowUI. Either way a test
 * finds the component by its object's name, calls it directly, and reads transforms, texts or the
 * presence of objects, after running frames where the effect needs time.
 */
#include "game/level/scene/BoardFeedback.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/data/PieceTypeData.h"
#include "engine/view/ViewTransform.h"
#include "game/level/scene/Shaker.h"
#include "host/assets/Resources.h"
#include "host/render/ParticleSystem.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/game/LevelSceneTest.h"

#include <fmt/format.h>

namespace Testing {
namespace {

using BoardFeedbackTest = LevelSceneTest;

TEST_F(BoardFeedbackTest, OnlyListedKindsShakeAndOverlappingShakesEndAtRest) {
    LoadPlayer();
    OpenLevel(0);
    auto& shaker = FindUI<M3Core::Shaker>("Level");
    // Measures the offset three frames after asking for a shake, so zero means that the kind
    // started none. Calls made back to back start a shake while an earlier one may still be
    // running.
    const auto offsetAfter = [&](const char* kind) {
        shaker.DoShake(*Host::GetResources().Require<Vesk::Data::Piece::PieceTypeData>(kind));
        RunFrames(3);
        return glm::length(shaker.GetTransform().LocalPosition());
    };
    EXPECT_EQ(offsetAfter("Pieces/Plain"), 0);
    EXPECT_GT(offsetAfter("Pieces/Bomb"), 0);
    EXPECT_GT(offsetAfter("Pieces/Multicolor"), 0);
    RunSeconds(1);
    // A plain piece starts no shake, so this reads where the earlier ones left the transform. The
    // tolerance leaves room for float rounding on the way back.
    EXPECT_NEAR(offsetAfter("Pieces/Plain"), 0, 1e-5);
}

TEST_F(BoardFeedbackTest, OnlyTheCurveEaseTakesTheCurve) {
    // The curve never leaves the start, so a shake that follows it stands still.
    const std::pair<const char*, bool> cases[] = {{"AnimationCurve", false}, {"Linear", true}};
    for (const auto& [ease, moves] : cases) {
        // Doubled braces are fmt's escape for one brace; the single pair in the text takes the
        // name of the ease.
        ShowUI(*this,
               fmt::format(R"("components": {{"Shaker": {{"config": {{"$type": "ShakeConfig", "shakeByPieces": [{{
            "pieces": ["Pieces/Bomb"], "shakeType": {{"$type": "ShakeType", "shakeDuration": 1, "positionShake": {{
                "enabled": true, "easeType": "{}", "easeCurve": [[0, 0], [1, 0]], "shakeTo": [1, 1, 0]}}}}}}]}}}}}})",
                           ease));
        auto& shaker = FindUI<M3Core::Shaker>("Screen");
        shaker.DoShake(*Host::GetResources().Require<Vesk::Data::Piece::PieceTypeData>("Pieces/Bomb"));
        // This is well inside the one-second shake, so a moving one has not come back yet.
        RunSeconds(0.3f);
        EXPECT_EQ(glm::length(shaker.GetTransform().LocalPosition()) > 0.01f, moves) << ease;
        // Both rounds look for an object named Screen, so the first must be gone before the second
        // is made.
        Host::Destroy(&shaker.Owner());
        RunFrames();
    }
}

TEST_F(BoardFeedbackTest, TheBannerDropsAMessageWhileBusyYetShowsBothOfAReshuffle) {
    LoadPlayer();
    PlayLevel(0);
    Level().Events().Level.OnStartedViewsReshuffling();
    // Had this message been queued instead of dropped, it could turn up in the check after the
    // wait.
    FindUI<M3Core::Feedback>("Banner").Play("Dropped");
    EXPECT_EQ(TextOf("Banner"), "No matches left!");
    RunSeconds(1.2f);
    EXPECT_EQ(TextOf("Banner"), "Shuffling…");
}

TEST_F(BoardFeedbackTest, ACellFlashesInItsColourForASecond) {
    LoadPlayer();
    PlayLevel(0);
    const Vesk::ISlot& slot = *Level().CurrentBoard()->GetSlot({4, 4});
    FindUI<M3Core::SlotHighlighter>("Level").HighlightSlot(slot, Host::Color{1, 0, 0, 1});
    const auto& flash = FindUI<Host::ParticleSystem>("SlotFlash");
    EXPECT_EQ(flash.GetTransform().Position(), slot.View()->Position());
    EXPECT_EQ(flash.colors, (std::vector{Host::Color{1, 0, 0, 1}}));
    // The two waits bracket the second: the flash is there at 0.9 s and gone at 1.1 s.
    RunSeconds(0.9f);
    EXPECT_NE(TryFindUI("SlotFlash"), nullptr);
    RunSeconds(0.2f);
    EXPECT_EQ(TryFindUI("SlotFlash"), nullptr);
}

TEST_F(BoardFeedbackTest, AnEffectTakesItsHoneyLookOnlyOverHoney) {
    LoadPlayer();
    OpenLevel(14);
    Vesk::Board& board = *Level().CurrentBoard();
    const Vesk::SlotList slots = board.GetActiveSlots();
    const auto spread = std::ranges::find_if(slots, [](const Vesk::ISlot* slot) { return slot->IsSpread(); });
    const auto plain = std::ranges::find_if(slots, [](const Vesk::ISlot* slot) { return !slot->IsSpread(); });
    // Both iterators are dereferenced below, so the level must have a cell of each sort.
    ASSERT_NE(spread, slots.end());
    ASSERT_NE(plain, slots.end());

    ShowUI(*this, R"("components": {"ViewTransform": {},
        "SpreadAssetChanger": {"defaultAsset": "#Plain", "assetWithSpread": "#Honey"}},
        "children": {"Plain": {}, "Honey": {}})");
    EXPECT_EQ(TryFindUI("Screen/Plain"), nullptr);
    EXPECT_EQ(TryFindUI("Screen/Honey"), nullptr);
    auto& view = FindUI<Vesk::View::ViewTransform>("Screen");
    const auto lookOver = [&](Host::Vector3 position) {
        view.SetPosition(position);
        FindUI<M3Core::SpreadAssetChanger>("Screen").Init({.view = &view, .index = 0, .board = board});
        // The two sides differ just when one look is present and the other is not, so showing both
        // or neither fails.
        EXPECT_NE(TryFindUI("Screen/Honey") == nullptr, TryFindUI("Screen/Plain") == nullptr);
        return TryFindUI("Screen/Honey") != nullptr ? "honey" : "plain";
    };
    EXPECT_EQ(lookOver((*spread)->View()->Position()), "honey");
    EXPECT_EQ(lookOver((*plain)->View()->Position()), "plain");
    EXPECT_EQ(lookOver({1000, 1000, 0}), "plain") << "off the board";
}

TEST_F(BoardFeedbackTest, AHighlightNeedsJustItsTagsInAnyOrder) {
    WriteContent("Corner.json", R"({"$type": "Template"})");
    ShowUI(*this, R"("components": {"HighlightPieceController": {"parentHighlightPieces": "#Lit",
        "highlighPiecesInfo": [{"tags": ["up", "left"], "highlightTemplate": "Corner"}]}}, "children": {"Lit": {}})");
    const auto& highlights = FindUI<M3Core::HighlightPieceController>("Screen");
    // The first call lacks a tag and the second has one too many, so neither matches.
    highlights.CreateHighlightPiece({}, {"up"});
    highlights.CreateHighlightPiece({}, {"up", "left", "down"});
    EXPECT_EQ(TryFindUI("Corner"), nullptr);
    highlights.CreateHighlightPiece({1, 2, 0}, {"left", "up"});
    EXPECT_EQ(FindUI("Lit/Corner").GetTransform().Position(), Host::Vector3(1, 2, 0));
    // The number of tags fits and each is listed, so a repeated tag passes and a second child
    // joins the first.
    highlights.CreateHighlightPiece({}, {"up", "up"});
    EXPECT_EQ(FindUI("Lit").GetTransform().ChildCount(), 2) << "each given tag is one of the highlight's";
}

TEST_F(BoardFeedbackTest, AWinEffectWaitsHiddenWithItsOrderMovedWithinRange) {
    WriteContent("Glow.json", R"({"$type": "Template", "components": {"SpriteRenderer": {"sortingOrder": 32760}}})");
    ShowUI(
        *this,
        R"("components": {"VFXWinLayer": {"vfxWinTemplate": "Glow", "sortingOrderChange": 20, "changeSpriteRenderers": true}})");
    EXPECT_EQ(TryFindUI("Glow"), nullptr);
    FindUI<M3Core::VFXWinLayer>("Screen").Show();
    // 32760 + 20 would be 32780, above the largest signed 16-bit value, so the order stops at
    // 32767.
    EXPECT_EQ(FindUI<Host::SpriteRenderer>("Glow").sortingOrder, 32767);

    Host::SceneObject& other = Host::SceneObject::Create("Other");
    other.SetActive(false);
    // Given an object, Show turns that one on, with no template involved.
    FindUI<M3Core::VFXWinLayer>("Screen").Show(other);
    EXPECT_TRUE(other.ActiveSelf());
}

} // namespace
} // namespace Testing
