/*
 * Checks how a difficulty number becomes a colour and how a level's difficulty becomes a picture's
 * sprite. Each test writes its JSON content first and then loads it through the resources, so the
 * write has to precede the load. The picture tests compare sprite names with names derived from
 * the level data, so they hold whatever difficulties the levels have.
 */
#include "game/widgets/Difficulty.h"

#include "engine/data/LevelData.h"
#include "game/level/LevelManager.h"
#include "host/assets/Resources.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/game/GameTest.h"

namespace Testing {
namespace {

class DifficultyTest : public GameTest {
protected:
    DifficultyTest() { LoadPlayer(); }

    /// A picture that shows the sprite of its level's difficulty, each of them a background of that name.
    Host::SceneObject& Picture(bool autoLoad) {
        const std::string path = autoLoad ? "Tests/LoadingPicture" : "Tests/Picture";
        // ButtonBlue is none of the four difficulty sprites, so a picture that was never updated
        // can be told from an updated one.
        WriteContent(path, R"({"$type": "Template", "components": {"Image": {"sprite": "Art/UI/ButtonBlue"},
            "SpriteBasedOnDifficulty": {"autoLoad": )" +
                               std::string(autoLoad ? "true" : "false") +
                               R"(, "spriteEasyLevel": "Art/Backgrounds/Easy",
            "spriteNormalLevel": "Art/Backgrounds/Normal", "spriteHardLevel": "Art/Backgrounds/Hard",
            "spriteSuperHardLevel": "Art/Backgrounds/SuperHard"}}})");
        return Host::Instantiate(*Host::GetResources().LoadTemplate(path));
    }

    static std::string SpriteOf(const Host::SceneObject& picture) {
        return picture.RequireComponent<Host::Image>().GetSprite()->Name();
    }

    // The enum starts at -1, hence the shift by one: -1 gives index 0, Easy, and 2 gives index 3,
    // SuperHard. A value outside -1 to 2 would read beyond the array.
    static std::string NameOf(Vesk::Data::Difficulty difficulty) {
        constexpr const char* kNames[] = {"Easy", "Normal", "Hard", "SuperHard"};
        return kNames[static_cast<int>(difficulty) + 1];
    }
};

TEST_F(DifficultyTest, TheLastEntryOfADifficultyGivesItsColourAndNoEntryTransparentBlack) {
    // Level 1 appears twice, red and then green, and green is expected; level 2 is left out.
    WriteContent("Tests/Colours", R"({"$type": "DifficultyConfig", "difficultiesData": [
        {"difficultyLevel": 1, "difficultyColor": "#ff0000"}, {"difficultyLevel": 0, "difficultyColor": "#0000ff"},
        {"difficultyLevel": 1, "difficultyColor": "#00ff00"}]})");
    const auto colours = Host::GetResources().Require<M3Core::DifficultyConfig>("Tests/Colours");
    EXPECT_EQ(colours->GetColor(1), (Host::Color{0, 1, 0, 1}));
    EXPECT_EQ(colours->GetColor(0), (Host::Color{0, 0, 1, 1}));
    EXPECT_EQ(colours->GetColor(2), (Host::Color{0, 0, 0, 0}));
}

TEST_F(DifficultyTest, APictureShowsItsLevelsDifficultyAndKeepsItsSpritePastTheLastLevel) {
    auto& levels = *Game().LevelManager;
    Host::SceneObject& fixed = Picture(false);
    EXPECT_EQ(SpriteOf(fixed), "ButtonBlue");
    auto& sprite = fixed.RequireComponent<M3Core::UI::SpriteBasedOnDifficulty>();
    for (int index = 0; index < levels.TotalLevels(); ++index) {
        sprite.UpdateSprite(index);
        EXPECT_EQ(SpriteOf(fixed), NameOf(levels.GetLevelData(index)->GetDifficulty())) << "level " << index + 1;
    }
    const std::string last = SpriteOf(fixed);
    // Indices count from zero, so the total is the first one without a level.
    sprite.UpdateSprite(levels.TotalLevels());
    EXPECT_EQ(SpriteOf(fixed), last);

    // Set before the picture is made, since with autoLoad nothing here calls UpdateSprite.
    levels.CurrentLevelIndex = 3;
    EXPECT_EQ(SpriteOf(Picture(true)), NameOf(levels.GetLevelData(3)->GetDifficulty()));
}

} // namespace
} // namespace Testing
