/*
 * Drives the bundle manager through packaged, downloaded and cached archives, then the scene
 * changes built on such content. A bundle test offers a list of versions, requests an asset,
 * answers the HTTP call by hand and reads the outcome from one string. Requests run as coroutines,
 * so the helpers run frames after each step. Archives are built in memory, and the fake HTTP
 * client outlives a restart, which lets a test count calls across two sessions.
 */
#include "framework/core/storage/StorageInstaller.h"
#include "framework/device/Types.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "framework/device/bundles/ContentBundle.h"
#include "framework/device/scenes/IntroScreenController.h"
#include "framework/device/scenes/MetasceneManager.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"

#include <fmt/format.h>

namespace Orvane::AssetBundlesClient {
namespace {

using ScenesManagement::MetaSceneAsset;

constexpr const char* kEmptyScene = R"({"$type": "Scene"})";

/// A tar archive of one file.
std::string Archive(const std::string& path, std::string bytes) {
    // A tar header is one block of 512 bytes, with the name at 0, the size as octal digits at 124
    // and the format mark at 257. Each replacement has the length of what it replaces, so the
    // header keeps its size.
    std::string header(512, '\0');
    header.replace(0, path.size(), path)
        .replace(124, 11, fmt::format("{:011o}", bytes.size()))
        .replace(257, 5, "ustar");
    // The contents are padded to whole blocks and followed by two empty ones that end the archive:
    // 20 bytes become 512 + 1024. The size in the header has to be written before this.
    bytes.resize((bytes.size() + 511) / 512 * 512 + 1024);
    return header + bytes;
}

// The mark travels as the main scene's name, so a test can tell which copy of an asset it was
// given.
std::string BundleOf(const std::string& asset, const std::string& mark) {
    return Archive("Events/" + asset + ".json", R"({"$type": "MetaSceneAsset", "mainScene": ")" + mark + "\"}");
}

// Starts with a packaged bundle a.tar of version 3 in place, written before the manager is
// installed.
class BundlesTest : public Testing::FrameworkTest {
protected:
    BundlesTest() {
        WriteContent("local_bundle_data", R"({"local_bundle_data": [{"name": "a.tar", "version": 3}]})");
        WriteContent("ios/a.tar", BundleOf("first", "packaged"));
        Start();
    }

    // Has to be called again after Restart, which is how a test begins a second session or changes
    // the lower-case setting.
    void Start(bool lowercase = false) {
        RegisterDeviceTypes(Host::GetTypes());
        Container().Install<Base::StorageInstaller>();
        // The same client is bound in each session, so its list of calls keeps growing.
        Container().Bind<Network::IHttpClient>().ToInstance(m_http);
        const auto installer = std::make_shared<AssetBundleManagerInstaller>();
        installer->Settings.Server = "http://bundles.invalid";
        installer->Settings.TransformNamesToLowercase = lowercase;
        Container().Install(installer);
    }

    AssetBundleManager& Manager() { return *Resolve<AssetBundleManager>(); }

    void Offer(const std::string& list) {
        Manager().Init(Testing::Json("{'config': {'bundle_data': {'bundle_data': " + list + "}}}"));
    }

    /// Leaves the asset's mark, or the error, in `m_result`.
    void Request(const std::string& bundle, const std::string& asset) {
        // After this, an empty result means that the request is still waiting. The callback writes
        // to a member because it may run long after this method returns, during a later Serve.
        m_result.clear();
        Runner().StartCoroutine(
            Manager().LoadAssetAsyncRequest(bundle, asset, [this](AssetBundleLoadAssetOperation& operation) {
                const auto loaded = operation.GetAsset<MetaSceneAsset>();
                m_result = loaded ? loaded->MainScene : operation.Error();
            }));
        RunFrames(8);
    }

    // Answers a download and gives the manager frames to unpack it and finish waiting requests.
    void Serve(std::string_view archive, int status = 200) {
        Network::HttpResponse response(status);
        response.SetOriginalBody(archive);
        m_http->Answer(response);
        RunFrames(8);
    }

    std::shared_ptr<Testing::FakeHttpClient> m_http = std::make_shared<Testing::FakeHttpClient>();
    std::string m_result;
};

TEST_F(BundlesTest, OnlyANewerVersionIsDownloadedAndOnlyOnce) {
    Offer("[{'name': 'a.tar', 'version': 3}]");
    // The offered version equals the packaged one, so no download is needed.
    Request("a.tar", "first");
    EXPECT_EQ(m_result, "packaged");

    for (const bool cached : {false, true}) {
        Restart();
        Start();
        // The version is given as text here and as a number above; both are understood.
        Offer("[{'name': 'a.tar', 'version': '5'}]");
        // The full path finds the same asset as the bare name did.
        Request("a.tar", "Events/first");
        if (!cached) {
            EXPECT_EQ(m_http->Last().Url(), "http://bundles.invalid/basegame/ios/5/a.tar");
            Serve(BundleOf("first", "downloaded"));
        }
        EXPECT_EQ(m_result, "downloaded");
        // Still one call in the second pass: the new session takes version 5 from the cache.
        EXPECT_EQ(m_http->calls.size(), 1);
    }
}

TEST_F(BundlesTest, NamesWithCapitalsAreLookedUpInLowerCaseWhenSoSet) {
    // Nothing has been offered, so the packaged list alone serves this test. The error quotes the
    // name as it was requested.
    Request("A.TAR", "First");
    EXPECT_EQ(m_result, "Failed parsing bundle A.TAR");
    Restart();
    Start(true);
    Request("A.TAR", "First");
    EXPECT_EQ(m_result, "packaged");
}

TEST_F(BundlesTest, AnAssetWaitsForDependenciesEvenInACycleAndAFailedOneIsRetried) {
    // x needs y, and y needs both z? and x again. Waiting for each dependency to finish first
    // would never end.
    Offer(
        "[{'name': 'x', 'version': 1, 'dependencies': ['y']}, {'name': 'y', 'version': 1, 'dependencies': ['z?', 'x']},"
        " {'name': 'z?', 'version': 1}]");
    Request("x", "one");
    Serve(BundleOf("one", "whole"));
    Serve(BundleOf("two", ""));
    // Two archives have arrived, but the asset is held back until z? is settled.
    EXPECT_EQ(m_result, "");
    Serve("", 503);
    // The question mark is escaped in the address, where it would otherwise start a query, but not
    // in the bundle's name.
    EXPECT_EQ(m_result, "Failed downloading bundle z? from http://bundles.invalid/basegame/ios/1/z%3F: HTTP 503");

    Request("x", "one");
    // One answer is enough, since x and y are kept and just the failed bundle is fetched again.
    Serve(BundleOf("three", ""));
    EXPECT_EQ(m_result, "whole");
    EXPECT_EQ(Manager().NumberOfInProgressOperations(), 0);
}

TEST_F(BundlesTest, EveryRequestHoldsAReferenceEvenDuringTheDownload) {
    Offer("[{'name': 'x', 'version': 1}]");
    Request("x", "one");
    // The second request joins the running download, so one answer serves both, yet each counts as
    // a user of the bundle.
    Request("x", "one");
    Serve(BundleOf("one", "m"));
    Manager().UnloadAssetBundle("x");
    EXPECT_TRUE(Host::GetResources().FindFile("Events/one.json"));
    // Two requests need two unloads; the files disappear with the last reference.
    Manager().UnloadAssetBundle("x");
    EXPECT_FALSE(Manager().IsAssetBundleDownloaded("x"));
    EXPECT_FALSE(Host::GetResources().FindFile("Events/one.json"));
}

TEST_F(BundlesTest, WhatCannotBeLoadedEndsWithAnError) {
    Offer("[{'name': '../x', 'version': 1}, {'name': 'other', 'version': 1}]");
    // A name that leads out of the bundle folder is turned down before any download.
    Request("../x", "one");
    EXPECT_EQ(m_result, "Failed parsing bundle ../x");
    Request("a.tar", "missing");
    EXPECT_EQ(m_result, AssetBundleLoadAssetOperation::GetAssetRequestrDescription);
    Request("other", "one");
    // The file is found under the requested name but holds another type, which is reported
    // differently from a missing asset.
    Serve(Archive("one.json", R"({"$type": "IntroScreenData"})"));
    EXPECT_EQ(m_result, AssetBundleLoadAssetOperation::GetAssetTypeErrorDescription);

    // Two paths that leave the target folder, an archive cut off 8 bytes into its contents, and
    // bytes that are no archive.
    for (const std::string& archive : {Archive("../out", "x"), Archive("/tmp/out", "x"),
                                       BundleOf("a", "b").substr(0, 520), std::string(2000, 'x')}) {
        bool refused = false;
        ContentBundle::Unpack(archive, "key", [&](std::shared_ptr<ContentBundle> bundle, const std::string& failure) {
            // The flag is a local, checked right after the call, so the callback has to run before
            // Unpack returns. A refusal gives no bundle and an empty failure text.
            refused = bundle == nullptr && failure.empty();
        });
        EXPECT_TRUE(refused) << "at once";
    }
}

TEST_F(BundlesTest, ASceneIsLoadedOutOfABundleUnlessOnlyItsDownloadIsWanted) {
    using Mode = AssetBundleManager::LoadSceneBundleMode;
    const auto load = [&](const std::string& scene, Mode mode) {
        Runner().StartCoroutine(Manager().LoadLevelAsyncRequest(
            "x", scene, mode, [&](auto& operation) { m_result = "done" + operation.Error(); }));
        RunFrames(12);
    };
    Offer("[{'name': 'x', 'version': 1}]");
    load("Fair", Mode::OnlyDownload);
    Serve(Archive("Scenes/Fair.json", kEmptyScene));
    EXPECT_EQ(m_result, "done");
    // The operation succeeds without opening the scene.
    EXPECT_FALSE(Host::GetWorld().FindScene("Fair"));
    load("Fair", Mode::Additive);
    // The world is checked and not m_result, which still holds the earlier "done". No answer is
    // served, as the bundle is already there.
    EXPECT_TRUE(Host::GetWorld().FindScene("Fair"));
    load("Nowhere", Mode::Single);
    EXPECT_EQ(m_result, "doneLoadSceneAsync loading failed.");
}

using ScenesTest = Testing::HostTest;

TEST_F(ScenesTest, AMetasceneReplacesTheOpenScenes) {
    for (const char* scene : {"Scenes/Old", "Scenes/Main", "Scenes/Extra"}) {
        WriteContent(scene, kEmptyScene);
    }
    Host::GetWorld().LoadScene("Old");
    MetaSceneAsset metaScene;
    metaScene.MainScene = "Main";
    metaScene.SceneNames = {"Extra"};
    ScenesManagement::MetasceneManager::LoadMetaScene(metaScene);
    // No frame runs in between: the old scene is gone and both new ones are open when the call
    // returns.
    EXPECT_FALSE(Host::GetWorld().FindScene("Old"));
    EXPECT_TRUE(Host::GetWorld().FindScene("Main") && Host::GetWorld().FindScene("Extra"));
}

TEST_F(ScenesTest, TheIntroWaitsLoadsTheNextSceneAndLeavesASecondLater) {
    // The controller is named in the scene's JSON, so its type is registered before the scene is
    // loaded.
    RegisterDeviceTypes(Host::GetTypes());
    WriteContent("Scenes/Next", kEmptyScene);
    WriteContent("Scenes/Intro", R"({"$type": "Scene", "children": {"Intro": {"components":
        {"IntroScreenController": {"nextSceneToLoadName": "Next", "introAnimation": "#"}}}}})");
    Host::GetWorld().LoadScene("Intro");
    RunSeconds(0.25f);
    EXPECT_FALSE(Host::GetWorld().FindScene("Next"));
    ASSERT_TRUE(RunUntil([] { return Host::GetWorld().FindScene("Next") != nullptr; }));
    // Counted from the moment Next appears: at 0.9 s the intro is still there, at 1.1 s it is
    // gone.
    RunSeconds(0.9f);
    EXPECT_TRUE(Host::GetWorld().Find("Intro"));
    RunSeconds(0.2f);
    EXPECT_FALSE(Host::GetWorld().Find("Intro"));

    const auto data = IntroAnimation::IntroScreenData::Instance();
    // Repeated calls give the same object.
    EXPECT_TRUE(data && data == IntroAnimation::IntroScreenData::Instance());
}

} // namespace
} // namespace Orvane::AssetBundlesClient
