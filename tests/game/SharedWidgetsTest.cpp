/*
 * Checks the small helpers that the game's widgets and map lean on: parsing of lists and enums,
 * countdown text, camera placement, aspect ratio adapters, model view factories and references to
 * content. Pure functions are tested with plain values, while whatever needs content, scene
 * objects or frames runs on a fixture derived from GameTest. Those tests usually write JSON under
 * a content name, load or instantiate it through the host, run frames where a component acts over
 * time, and then read the resulting components. Screen size is shared host state, so a test whose
 * result depends on it assigns it before the code under test reads it. The later tests follow a
 * reference's name from a document through reading, resolving and writing back.
 */
#include "game/core/data/HostObjectReference.h"
#include "game/level/LevelManager.h"
#include "game/meta/inbox/NewsManager.h"
#include "game/meta/map/CameraModel.h"
#include "game/meta/map/MapListConfig.h"
#include "game/meta/map/MovingLocations.h"
#include "game/widgets/AspectRatio.h"
#include "game/widgets/AtlasImage.h"
#include "game/widgets/ModelViewFactory.h"
#include "game/widgets/ParseUtils.h"
#include "game/widgets/SceneObjectUtils.h"
#include "game/widgets/Simulateable.h"
#include "game/widgets/TimeFormatUtils.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "support/Files.h"
#include "support/Text.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace M3Core {
namespace {

using testing::ElementsAre;

// Adds a one-step way to turn JSON into a typed asset. The JSON's "$type" has to name the type
// asked for as T.
struct SharedWidgetsTest : Testing::GameTest {
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, const std::string& json) {
        // The content has to be in place before the load, which finds it by the same path.
        WriteContent(path, json);
        return Host::GetResources().Load<T>(path);
    }
};

// Separators with nothing between them add no element, so "3,-4,,12" gives three numbers and not a
// zero in the gap. Text that is no number throws a format error, while a vector with too few
// components throws an out-of-range error.
TEST(ParseUtilsTest, ListsSkipEmptyPiecesAndRefuseWhatIsNoNumber) {
    using namespace ParseUtils;
    EXPECT_THAT(ParseStrings("a,,b,"), ElementsAre("a", "b"));
    EXPECT_THAT(ParseInts("3,-4,,12"), ElementsAre(3, -4, 12));
    EXPECT_THAT(ParseFloats("0.5,1e2"), ElementsAre(0.5f, 100.0f));
    EXPECT_EQ(ParseVector3(""), Host::Vector3());
    EXPECT_EQ(ParseVector3("1,2,3"), Host::Vector3(1, 2, 3));
    // The list overload also accepts a number held as a string: '2' becomes 2.
    EXPECT_EQ(ParseVector3(Testing::Json("[1, '2', 3.5]").AsList()), Host::Vector3(1, 2, 3.5f));
    // Channels are given from 0 to 255 and scaled to 0 to 1, so 51 / 255 = 0.2. With three
    // channels given, alpha is 1.
    EXPECT_EQ(ParseColor("255,0,51"), (Host::Color{1, 0, 0.2f, 1}));
    EXPECT_THROW((void)ParseVector3("1,2"), Support::ArgumentOutOfRangeException);
    EXPECT_THROW((void)ParseInts("1,two"), Support::FormatException);
    EXPECT_EQ(Testing::ToJson(ParseFloatsToAttrList(1, 2.5f, 3)), "[1.0,2.5,3.0]");
}

// The two lookups differ in both case and failure. ParseEnum ignores case and throws on an unknown
// name; TryParseEnum needs the exact spelling and otherwise returns the fallback it was handed.
TEST(ParseUtilsTest, EnumsAreFoundByNameCaseIgnoredOnlyWhenParsing) {
    using Moment = AspectRatioVariant::Moment;
    EXPECT_EQ(EnumUtils::ParseEnum<Moment>("onstart"), Moment::OnStart);
    EXPECT_THROW((void)EnumUtils::ParseEnum<Moment>("Later"), Support::ArgumentException);
    // The fallback differs from the expected value here, so a real match can't be mistaken for a
    // miss.
    EXPECT_EQ(EnumUtils::TryParseEnum("OnDemand", Moment::OnAwake), Moment::OnDemand);
    EXPECT_EQ(EnumUtils::TryParseEnum("ondemand", Moment::OnAwake), Moment::OnAwake);
    EXPECT_EQ(EnumUtils::TryParseEnum("link", NewsItemType::Update), NewsItemType::Update);
    EXPECT_EQ(EnumUtils::TryParseEnum("Link", NewsItemType::Update), NewsItemType::Link);
    EXPECT_EQ(EnumUtils::ParseEnum<NewsItemType>("NONE"), NewsItemType::None);
}

// Zero stands for "not set" and is skipped when looking for the minimum. Among 0, 7, 5 and 0 the
// answer is 5, and 0 comes back only when no entry has a time, an empty list included.
TEST(SimulateableTest, TheKeyTimeIsTheEarliestThatIsSet) {
    struct Timed : ISimulateable {
        explicit Timed(std::int64_t time) : time(time) {}
        std::int64_t KeyTimestamp() const override { return time; }
        std::int64_t time;
    };
    const Timed zero(0), seven(7), five(5);
    const ISimulateable* mixed[] = {&zero, &seven, &five, &zero};
    const ISimulateable* none[] = {&zero, &zero};
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(mixed), 5);
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(none), 0);
    EXPECT_EQ(SimulateableUtils::KeyTimestamp({}), 0);
}

// Below an hour the text is minutes and seconds; from 3600 on, hours lead without padding and
// never roll over into days, so 360061 = 100 * 3600 + 61 reads "100:01:01". The fractions pin the
// rounding: plain truncation would show 00:59 for 59.9996, and rounding up would show 01:00 for
// 59.4.
TEST(TimeFormatUtilsTest, ACountdownShowsHoursOnlyFromAnHourOnAndThenAsManyAsThereAre) {
    for (const auto& [seconds, shown] :
         std::initializer_list<std::pair<double, std::string_view>>{{0, "00:00"},
                                                                    {59.4, "00:59"},
                                                                    {59.9996, "01:00"},
                                                                    {3599, "59:59"},
                                                                    {3600, "1:00:00"},
                                                                    {86400, "24:00:00"},
                                                                    {90000, "25:00:00"},
                                                                    {360061, "100:01:01"}}) {
        EXPECT_EQ(TimeFormatUtils::DigitalFormatTime(seconds), shown) << seconds;
    }
}

TEST(SceneObjectUtilsTest, ResourcePathsLoseTheirFolderAndExtension) {
    // The path holds two Resources folders, and everything up to and including the last one is
    // cut, so the result starts at Icons.
    EXPECT_EQ(SceneObjectUtils::StripResourcesPath("Assets/Resources/Art/Resources/Icons/Gift.png"), "Icons/Gift");
    // Without a Resources folder nothing is cut from the front, and the dot in the folder "v1.2"
    // is not taken for the start of an extension.
    EXPECT_EQ(SceneObjectUtils::StripResourcesPath("Icons/v1.2/Gift"), "Icons/v1.2/Gift");
}

// Without a given name the object takes the last part of the template's path. A path that has no
// template throws rather than returning an empty object.
TEST_F(SharedWidgetsTest, TemplatesAreSpawnedUnderTheirNameOrAGivenOne) {
    EXPECT_EQ(SceneObjectUtils::SpawnTemplateResource("Notification/Toast").Name(), "Toast");
    EXPECT_EQ(SceneObjectUtils::SpawnTemplateResource("Notification/Toast", "Mine").Name(), "Mine");
    EXPECT_THROW(SceneObjectUtils::SpawnTemplateResource("Nowhere"), Support::InvalidOperationException);
}

// The parser fills the model it was constructed with, and Serialize writes the same keys and list
// order that Parse reads.
TEST(CameraModelTest, PlacementsSurviveAStoredRoundAndBadListsReadAsZero) {
    CameraModel model;
    CameraParser parser(model);
    parser.Parse(Testing::Json("{'position': [1, 2.5, -3], 'rotation': [0, 0.5, 0, 0.5]}"));
    EXPECT_EQ(Testing::ToJson(parser.Serialize(model)), R"({"position":[1.0,2.5,-3.0],"rotation":[0.0,0.5,0.0,0.5]})");
    // Both lists have the wrong length, 2 for a position and 5 for a rotation. The model still
    // holds the earlier values at this point, so the zeros below show that a bad list overwrites
    // them rather than leaving them alone.
    parser.Parse(Testing::Json("{'position': [1, 2], 'rotation': [0, 0, 0, 1, 5]}"));
    EXPECT_TRUE(model.Position.IsZero());
    EXPECT_TRUE(model.Rotation.IsZero());
    EXPECT_FALSE(CameraModel::Quat::One.IsZero());
}

// WorldPosDistance follows the camera's view to the ground plane at height 0, returns the distance
// and writes the point it hit. The first half looks straight down from height 10; the second uses
// directions that never meet the ground.
TEST_F(SharedWidgetsTest, TheGroundIsFoundOnlyInFrontOfTheCamera) {
    auto& camera = Host::SceneObject::Create("Camera").AddComponent<Host::Camera>();
    camera.orthographic = false;
    CameraModel looking({0, 10, 0}, {});
    // A pitch of 90 degrees about x turns the forward view straight down.
    const Host::Quaternion down = Host::FromEuler({90, 0, 0});
    looking.Rotation.Set(down.x, down.y, down.z, down.w);
    // The placement goes from the model to the camera and back into a second model, so both
    // directions of the copy are covered.
    CameraModelUtils::SetCameraDataFromModel(&looking, &camera);
    CameraModel copy;
    CameraModelUtils::GetCameraModelData(&camera, &copy);
    EXPECT_NEAR(copy.Position.y, 10, 1e-4);
    EXPECT_NEAR(copy.Rotation.w, down.w, 1e-4);

    // Starts away from the origin so that the expected zero has to have been written by the call.
    Host::Vector3 ground{5, 5, 5};
    // The distance is counted from the near clip plane and not from the camera itself, so the two
    // add up to the height of 10.
    EXPECT_NEAR(TarnCameraExtension::WorldPosDistance(camera, ground) + camera.nearClipPlane, 10, 1e-3);
    EXPECT_NEAR(glm::length(ground), 0, 1e-3);

    // The first angles look level, parallel to the ground, and the second straight up, away from
    // it. Callers have to treat the largest float as "no hit", because the point is reset to the
    // origin and looks like a valid position.
    for (const Host::Vector3& angles : {Host::Vector3(0, 0, 0), Host::Vector3(-90, 0, 0)}) {
        camera.GetTransform().SetRotation(Host::FromEuler(angles));
        ground = {5, 5, 5};
        EXPECT_EQ(TarnCameraExtension::WorldPosDistance(camera, ground), std::numeric_limits<float>::max());
        EXPECT_EQ(ground, Host::Vector3());
    }
}

TEST_F(SharedWidgetsTest, AnOrthographicCameraAlwaysShowsTheSameWidth) {
    Host::GetScreen() = {.width = 1080, .height = 1920};
    auto& object = Host::SceneObject::Create("Camera");
    auto& camera = object.AddComponent<Host::Camera>();
    object.AddComponent<AdaptCameraSize>();
    RunFrames();
    // Taken as half the visible height, 910.222 gives about 1820.44 units of height, and 1820.44 *
    // 1080 / 1920 is about 1024 units of width.
    EXPECT_NEAR(camera.orthographicSize, 910.222f, 1e-3);
    // The camera is also moved sideways to half the screen's width, 1080 / 2 = 540.
    EXPECT_EQ(object.GetTransform().LocalPosition().x, 540);
}

// Covers the table that comes with the game, which has no rows, and a written one whose row shows
// how each JSON key reaches its accessor.
TEST_F(SharedWidgetsTest, TheMovingLocationsTableReadsBackEmptyOrFull) {
    const auto table = Host::GetResources().Load<cm_moving_locations>("SagaMap/MovingLocations");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->dataArray.empty());
    const auto full = Load<cm_moving_locations>(
        "Sheet", R"({"$type": "cm_moving_locations", "dataArray": [{"map_entity_id": 4, "map_entity_position": [2, 9],
                     "patrol_area": "river", "max_objects": 3}]})");
    ASSERT_EQ(full->dataArray.size(), 1u);
    EXPECT_EQ(full->dataArray[0].Map_Entity_Id(), 4);
    EXPECT_THAT(full->dataArray[0].Map_Entity_Position(), ElementsAre(2, 9));
    EXPECT_EQ(full->dataArray[0].Patrol_Area(), "river");
    EXPECT_EQ(full->dataArray[0].Max_Objects(), 3);
}

// The ratio is width over height cut to two decimals: 1080 / 1920 = 0.5625 becomes 0.56. Bands
// compare these shortened values, so screens of slightly different shape can count as equal.
TEST(AspectRatioTest, RatiosAreTruncatedToHundredths) {
    EXPECT_FLOAT_EQ(AspectRatioVariant::CalculateAspectRatio(1080, 1920), 0.56f);
    EXPECT_FLOAT_EQ(AspectRatioVariant::CalculateAspectRatio(1125, 2436), 0.46f);
    EXPECT_FLOAT_EQ(AspectRatioVariant::CalculateAspectRatio(1536, 2048), 0.75f);
    EXPECT_EQ(AspectRatioVariant::CalculateAspectRatio(0, 5), 0);
}

// Both bounds are exclusive after shortening. The band runs from 0.56 to 0.75: 1200 x 1920 gives
// 0.62 and lies inside, while 1080 x 1920 and 1536 x 2048 land exactly on a bound and stay out.
// The moment has to match as well, and a variant that states none answers to OnAwake.
TEST_F(SharedWidgetsTest, AVariantAppliesOnlyStrictlyInsideItsBand) {
    const auto band = Load<AspectRatioVariant>(
        "Band", R"({"$type": "AspectRatioVariant", "minAspectRatio": [9, 16], "maxAspectRatio": [3, 4]})");
    // Bounds that come to 0 set no limit, so this variant applies on all three screens. An upper
    // bound of 0 taken literally would exclude every one of them.
    const auto open = Load<AspectRatioVariant>(
        "Open", R"({"$type": "AspectRatioVariant", "minAspectRatio": [0, 5], "maxAspectRatio": [0, 0]})");
    const std::tuple<int, int, bool> screens[] = {{1200, 1920, true}, {1080, 1920, false}, {1536, 2048, false}};
    for (const auto& [width, height, inside] : screens) {
        Host::GetScreen() = {.width = width, .height = height};
        EXPECT_EQ(band->MustBeAdjusted(AspectRatioVariant::Moment::OnAwake), inside) << width << "x" << height;
        EXPECT_FALSE(band->MustBeAdjusted(AspectRatioVariant::Moment::OnStart));
        EXPECT_TRUE(open->MustBeAdjusted(AspectRatioVariant::Moment::OnAwake));
    }
}

// The variant's moment is OnStart, so instantiating the template alone must change nothing; the
// adapters act once frames run.
TEST_F(SharedWidgetsTest, AdaptersApplyAtTheirMomentAndARowCanBecomeAColumn) {
    Host::GetScreen() = {.width = 600, .height = 960};
    WriteContent("Band", R"({"$type": "AspectRatioVariant", "momentToAdjust": "OnStart"})");
    WriteContent("Adapted", R"({"$type": "Template", "components": {
        "HorizontalLayoutGroup": {},
        "AdaptLayoutGroupToAspectRatio": {"aspectRatioVariant": "Band", "layout": "Vertical", "spacing": 12,
                                          "padding": {"left": 4}, "childControlWidth": true},
        "AdaptTransformToAspectRatio": {"aspectRatioVariant": "Band", "scale": [2, 2, 2]}}})");
    Host::SceneObject& object = InstantiateTemplate("Adapted");
    EXPECT_NE(object.GetComponent<Host::HorizontalLayoutGroup>(), nullptr);
    EXPECT_EQ(object.GetTransform().LocalScale(), Host::Vector3(1));
    RunFrames();
    // The row is removed and not merely joined by a column, and the column takes its spacing,
    // padding and child control from the adapter's own values.
    EXPECT_EQ(object.GetComponent<Host::HorizontalLayoutGroup>(), nullptr);
    const auto* column = object.GetComponent<Host::VerticalLayoutGroup>();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Spacing(), 12);
    EXPECT_EQ(column->Padding().left, 4);
    EXPECT_TRUE(column->ChildControl(Host::kHorizontal));
    EXPECT_EQ(object.GetTransform().LocalScale(), Host::Vector3(2));
}

// With the moment OnDemand, running frames leaves the rect as it was, and the values arrive only
// through explicit calls to Adapt.
TEST_F(SharedWidgetsTest, ARectAndAFitterTakeTheValuesOfTheirBandOnDemand) {
    WriteContent("Demand", R"({"$type": "AspectRatioVariant", "momentToAdjust": "OnDemand"})");
    WriteContent("Sized", R"({"$type": "Template", "children": {"Box": {
        "components": {"ContentSizeFitter": {},
            "AdaptRectTransformToAspectRatio": {"aspectRatioVariant": "Demand", "rect": [10, 20, 300, 40],
                "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "scale": [2, 2, 1]},
            "AdaptContentSizeFitterToAspectRatio": {"aspectRatioVariant": "Demand", "verticalFit": "Preferred"}}}}})");
    Host::SceneObject& root = InstantiateTemplate("Sized");
    RunFrames();
    auto& box = static_cast<Host::RectTransform&>(*root.GetTransform().Find("Box"));
    EXPECT_NE(box.AnchoredPosition(), Host::Vector2(10, 20));
    box.Owner().GetComponent<AspectRatioAdapters::AdaptRectTransformToAspectRatio>()->Adapt();
    box.Owner().GetComponent<AspectRatioAdapters::AdaptContentSizeFitterToAspectRatio>()->Adapt();
    EXPECT_EQ(box.AnchorMin(), Host::Vector2(0, 1));
    EXPECT_EQ(box.Pivot(), Host::Vector2(0, 1));
    // The four numbers of "rect" split into position and size: 10, 20 go to the anchored position
    // and 300, 40 to the size delta.
    EXPECT_EQ(box.AnchoredPosition(), Host::Vector2(10, 20));
    EXPECT_EQ(box.SizeDelta(), Host::Vector2(300, 40));
    EXPECT_EQ(box.LocalScale(), Host::Vector3(2, 2, 1));
    // Adapt only set the fitter's mode; the fitter itself resizes the box when layout runs. Just
    // the vertical fit was given, so the width of 300 stays and the height drops from 40 to 0.
    RunFrames();
    EXPECT_EQ(box.SizeDelta(), Host::Vector2(300, 0)) << "the fitter now sizes the height to the empty content";
}

TEST_F(SharedWidgetsTest, AnAtlasImageAtItsDefaultsShowsThePopupBackground) {
    auto& image = Host::SceneObject::Create("Picture").AddComponent<Host::Image>();
    WriteContent("Atlased", R"({"$type": "Template", "components": {"Image": {}, "AtlasImage": {"image": "#"}}})");
    Host::SceneObject& object = InstantiateTemplate("Atlased");
    RunFrames();
    EXPECT_EQ(object.GetComponent<Host::Image>()->GetSprite(),
              Host::GetResources().Load<Host::Sprite>("Art/UI/PopupFrame"));
    // An Image without an AtlasImage beside it gets no sprite, so the background comes from that
    // component and not from Image.
    EXPECT_EQ(image.GetSprite(), nullptr);
}

// The virtual destructor makes the type polymorphic, so a Parcel passed as a Gift can still be
// told apart at run time.
struct Gift {
    explicit Gift(int amount = 0) : coins(amount) {}
    virtual ~Gift() = default;
    int coins;
};
struct Parcel : Gift {};

// Serves any Gift and brings its own template, so a view can be created without the caller
// supplying one. The "Label" content has to be written before that happens.
struct GiftViews : BaseModelViewFactory<Gift, Gift, Host::Text> {
    void Setup(const Gift& gift, Host::Text& label) override { label.SetText(std::to_string(gift.coins)); }
    const Host::SceneObject* GetDefaultTemplate(const Gift&) const override {
        return Host::GetResources().LoadTemplate("Label");
    }
};

// Serves only the derived Parcel and names no default template, so the test passes one whenever it
// creates a view through it.
struct ParcelViews : BaseModelViewFactory<Gift, Parcel, Host::Image> {
    void Setup(const Parcel&, Host::Image& image) override { image.color.a = 0.5f; }
};

// A family asks its factories in the order they were given. A plain Gift passes over ParcelViews,
// which takes only parcels, and reaches GiftViews. An empty family supports nothing, has no
// template and throws on Create.
TEST_F(SharedWidgetsTest, AFamilyShowsEachModelThroughTheFirstFactoryThatCan) {
    FamilyModelViewFactory<Gift> empty;
    EXPECT_FALSE(empty.SupportsModel(Gift()));
    EXPECT_EQ(empty.GetDefaultTemplate(Gift()), nullptr);
    EXPECT_THROW(ModelViewFactoryExtensions::Create(empty, Gift()), Support::InvalidOperationException);

    WriteContent("Label", R"({"$type": "Template", "components": {"Text": {}}})");
    const auto parcels = std::make_shared<ParcelViews>();
    // The same factory may appear twice; the repeated entry does no harm to the lookup.
    FamilyModelViewFactory<Gift> family({parcels, std::make_shared<GiftViews>(), parcels});
    Host::SceneObject& toast = ModelViewFactoryExtensions::Create(family, Gift(30));
    EXPECT_EQ(toast.GetComponent<Host::Text>()->GetText(), "30");

    WriteContent("Picture", R"({"$type": "Template", "components": {"Image": {}}})");
    Host::SceneObject& picture =
        ModelViewFactoryExtensions::Create<Gift>(family, Parcel(), Host::GetResources().LoadTemplate("Picture"));
    EXPECT_EQ(picture.GetComponent<Host::Image>()->color.a, 0.5f);

    // The model fits this factory but the template has a Text and no Image, which is refused. The
    // exception is caught by hand so that its message can be compared too.
    try {
        (void)ModelViewFactoryExtensions::Create<Gift>(*parcels, Parcel(), Host::GetResources().LoadTemplate("Label"));
        ADD_FAILURE();
    } catch (const Support::InvalidOperationException& failure) {
        EXPECT_STREQ(failure.what(), "SceneObject not supported by factory.");
    }
    // Through the base interface a Gift that is no Parcel compiles, so the model's type is checked
    // at run time even though the picture itself would fit.
    IModelViewFactory<Gift>& typed = *parcels;
    EXPECT_THROW(typed.Setup(Gift(), picture), Support::InvalidOperationException);
    EXPECT_THROW(family.Add(nullptr), Support::ArgumentNullException);
}

// Both kinds of reference give the same object while the resources hold it. After unloading, the
// cached one still returns what it had, whereas the plain one asks the resources again and gets a
// newly loaded object.
TEST_F(SharedWidgetsTest, ACachedReferenceKeepsWhatItLoadedWhileItLives) {
    WriteContent("Band", R"({"$type": "AspectRatioVariant"})");
    CachedHostObjectReference<AspectRatioVariant> cached;
    HostObjectReference<AspectRatioVariant> plain;
    cached.Path = plain.Path = "Band";
    // Holding this pointer keeps the old object alive, so a reloaded one can't land on the same
    // address and blur the comparison below.
    const auto first = cached.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plain.Get(), first);
    Host::GetResources().UnloadAll();
    EXPECT_EQ(cached.Get(), first);
    EXPECT_NE(plain.Get(), first);
}

TEST_F(SharedWidgetsTest, AReferenceFindsNothingOutsideTheContent) {
    // Paths in configuration can come from the server.
    constexpr std::string_view kBand = R"({"$type": "AspectRatioVariant"})";
    WriteContent("Band", kBand);
    // A real file lies in the data folder, outside the content, so that the refusals below don't
    // rest merely on there being no such file.
    Support::WriteFileAtomically(DataFolder() / "Band.json", kBand);
    // Climbs one level and comes back down into the data folder by its name.
    const std::string beside = "../" + DataFolder().filename().string();
    CachedHostObjectReference<AspectRatioVariant> inside, outside, absolute;
    inside.Path = "Band";
    outside.Path = beside + "/Band";
    absolute.Path = (DataFolder() / "Band").string();
    EXPECT_NE(inside.Get(), nullptr);
    EXPECT_EQ(outside.Get(), nullptr);
    EXPECT_EQ(absolute.Get(), nullptr);
}

// A server's document is where names and lists from outside become ours: a name of no stated form names nothing from
// there on, though it is stored as it came, and a list past the most is refused there, for every kind that holds a
// reference.
TEST_F(SharedWidgetsTest, ANameOrAListOfADocumentIsBoundedWhereTheDocumentIsRead) {
    // The target exists, so a null result further down comes from the name's form and not from
    // absent content.
    WriteContent("Band", R"({"$type": "AspectRatioVariant"})");
    struct Holder {
        CachedHostObjectReference<AspectRatioVariant> Band;
        void Describe(Host::Fields& fields) { fields("Band", Band); }
    };
    // Each entry breaks the form in one way: climbing up, a slash at the start, at the end or
    // doubled, a backslash, a space, a letter outside ASCII, a line break, and one character more
    // than the longest name allowed.
    const std::string broken[] = {"../Band",   "/Band",   "Band/",
                                  "Band//x",   "Band\\x", "Band x",
                                  "B\u00e4nd", "Band\n",  std::string(Host::kLongestContentName + 1, 'a')};
    for (const std::string& name : broken) {
        SCOPED_TRACE(name);
        // Going through Json escapes the backslash and the line break, so the document stays valid
        // and the name reaches the reader unchanged.
        const std::string quoted = Host::Json(name).ToString();
        Holder holder;
        // An empty result means the read reported no problem: a badly formed name is kept as text
        // but resolves to nothing.
        EXPECT_THAT(Host::ReadFieldJson(holder, R"({"Band": {"Path": )" + quoted + "}}"), testing::IsEmpty());
        EXPECT_EQ(holder.Band.Path, name);
        EXPECT_FALSE(holder.Band.Names());
        EXPECT_EQ(holder.Band.Get(), nullptr);

        // One bad name neither fails the list nor shifts it. It keeps its slot, and its neighbour
        // still names something.
        Levels::LevelDataList levels;
        EXPECT_THAT(Host::ReadFieldJson(levels, R"({"_id": "a", "_list": ["Levels/001", )" + quoted + "]}"),
                    testing::IsEmpty());
        ASSERT_EQ(levels.List.size(), 2U);
        EXPECT_TRUE(levels.List[0].Names());
        EXPECT_FALSE(levels.List[1].Names());
        EXPECT_EQ(levels.List[1].Path, name);
        EXPECT_FALSE(levels.List[1].NamesADocument());

        Meta::MapListConfig map;
        EXPECT_THAT(Host::ReadFieldJson(map, R"({"_mapLists": [{"_id": "a", "_list": [)" + quoted + "]}]}"),
                    testing::IsEmpty());
        ASSERT_EQ(map.MapLists.at(0).List.size(), 1U);
        EXPECT_FALSE(map.MapLists[0].List[0].Names());
        // Reading lets the bad name through, so a map configuration has to be checked separately
        // before use; Check is what turns it into an error.
        EXPECT_THROW(map.Check(), Host::ContentError);
    }
    // The content's own names are the game's, taken as they stand.
    EXPECT_TRUE(Host::FromContentJson<Holder>(R"({"Band": "Band/"})").Band.Names());
    // A reference may also be written as a bare string instead of an object with a Path.
    Holder holder;
    EXPECT_THAT(Host::ReadFieldJson(holder, R"({"Band": "Band"})"), testing::IsEmpty());
    EXPECT_NE(holder.Band.Get(), nullptr);

    // One item more than the limit, 10001 in all, each a well-formed name, so only the count can
    // be the reason for refusal.
    const std::string many =
        "[" + Support::Join(std::vector<std::string>(Host::kMostListItems + 1, "\"Band\""), ",") + "]";
    Levels::LevelDataList levels;
    EXPECT_THAT(Host::ReadFieldJson(levels, R"({"_id": "a", "_list": )" + many + "}"),
                ElementsAre(testing::HasSubstr("_list: expected a list of at most 10000 items")));
    // An overlong list is dropped whole and not cut to its first 10000 items.
    EXPECT_TRUE(levels.List.empty());
    Meta::MapListConfig map;
    EXPECT_THAT(Host::ReadFieldJson(map, R"({"_mapLists": [{"_id": "a", "_list": )" + many + "}]}"),
                ElementsAre(testing::HasSubstr("_mapLists.0._list: expected a list of at most 10000 items")));
    // The refusal stays local: the outer entry is kept with an empty inner list, and the reported
    // path, _mapLists.0._list, tells which entry it was.
    ASSERT_EQ(map.MapLists.size(), 1U);
    EXPECT_TRUE(map.MapLists[0].List.empty());
}

// A reference that the game wrote reads back as it was, naming what it named; one refused as it is read keeps what it
// held before.
TEST_F(SharedWidgetsTest, AReferenceThatTheGameWroteReadsBackAsItWas) {
    WriteContent("Band", R"({"$type": "AspectRatioVariant"})");
    struct Holder {
        CachedHostObjectReference<AspectRatioVariant> Band;
        void Describe(Host::Fields& fields) { fields("Band", Band); }
    };
    // Pairs a name with whether it counts as naming something. Slashes between parts, digits,
    // underscores and hyphens are allowed, and the length limit is inclusive: a name of exactly
    // the limit passes and one character more does not.
    const std::pair<std::string, bool> names[] = {
        {"Band", true},
        {"Levels/Level_12-b_3", true},
        {std::string(Host::kLongestContentName, 'a'), true},
        {std::string(Host::kLongestContentName + 1, 'a'), false},
        {"../Band", false},
        {"Band%2F..", false},
        {"", false},
    };
    for (const auto& [name, names_] : names) {
        SCOPED_TRACE(name.substr(0, 30));
        Holder written;
        written.Band.Path = name;
        const std::string text = Host::ToFieldJson(written);
        Holder read;
        EXPECT_THAT(Host::ReadFieldJson(read, text), testing::IsEmpty());
        EXPECT_EQ(read.Band.Path, name);
        EXPECT_EQ(read.Band.Names(), names_);
        // Writing again gives identical text even for names that resolve to nothing, so saving
        // never alters or repairs them.
        EXPECT_EQ(Host::ToFieldJson(read), text);
    }

    // The holder starts once with a good name and once with a bad one, since a refused read has to
    // preserve either of them together with its verdict from Names().
    for (const std::string& before : {std::string("Band"), std::string("../Band")}) {
        Holder holder;
        EXPECT_THAT(Host::ReadFieldJson(holder, R"({"Band": {"Path": ")" + before + R"("}})"), testing::IsEmpty());
        const bool named = holder.Band.Names();
        // The escape sits in a raw string, so it is the JSON reader that turns it into a NUL.
        // Unlike the malformed names above, such a name is reported and not stored; otherwise
        // "Band" followed by hidden text could take the old value's place.
        EXPECT_THAT(Host::ReadFieldJson(holder, R"({"Band": {"Path": "Band\u0000/../x"}})"),
                    ElementsAre(testing::HasSubstr("without a NUL")));
        EXPECT_EQ(holder.Band.Path, before);
        EXPECT_EQ(holder.Band.Names(), named);
    }
}

} // namespace
} // namespace M3Core
