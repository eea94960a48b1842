/*
 * Runs the localization manager on packaged files, a data folder on disk and a fake HTTP client.
 * Start sets the device language, fills the container and resolves the manager, and Restart lets a
 * test begin another run that still finds what the earlier one saved. Downloads begin only after
 * the game-was-loaded event or an explicit request, and the test answers them by hand. The checks
 * then read the texts, the cached file names or the request that was sent.
 */
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/hardware/HardwareInstaller.h"
#include "framework/device/locale/LocaleInstaller.h"
#include "host/assets/Fields.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"

#include <gmock/gmock.h>

namespace Orvane::Locale {
namespace {

using testing::ElementsAre;

class LocalizationTest : public Testing::FrameworkTest {
protected:
    LocalizationTest() {
        // A file is a list of objects whose keys are merged. In the raw string the doubled
        // backslash survives JSON decoding as a backslash and a letter, so the loader itself has
        // to turn that pair into a real line break or tab.
        WriteContent("localization/en",
                     R"([{"hi": "Hello", "hour": "h"}, {"two": "a\\nb\\tc", "n": "{0} of {1}", "bad": "{0"}])");
        WriteContent("localization/es", R"([{"hi": "Hola"}])");
    }

    // The returned reference does not own the manager, so a test that restarts has to call Start
    // again and use the new one.
    ILocalizationManager& Start(const std::string& language = "en", const std::string& region = "US",
                                std::string_view settings = "{}") {
        Host::GetPlatform().system.language = language;
        Host::GetPlatform().system.region = region;
        Events();
        Container().Install<Base::StorageInstaller>();
        Container().Install<Hardware::HardwareInstaller>();
        Container().Bind<Network::IHttpClient>().ToInstance(m_http);
        Container().Bind<Base::IBackendEnvironment>().ToInstance(std::make_shared<Base::BackendEnvironment>(
            std::vector<Base::Environment>(), std::make_shared<Base::DefaultBackendEnvironmentStorage>("", "")));

        const auto installer = std::make_shared<LocaleInstaller>();
        Host::OverwriteFromFieldJson(installer->Settings,
                                     R"({"timeTextIdentifiers": {"hourIdentifier": "hour"}, "localization": {
            "server": "http://texts.invalid", "projectId": "ot", "showKeysOnDevMode": false,
            "environmentsData": [{"environmentType": 0, "id": "live", "secretKey": "k"}]}})");
        // Laid over the settings above: a field that is not named here keeps its value, so the
        // default of {} changes nothing.
        Host::OverwriteFromFieldJson(installer->Settings, settings);
        Container().Install(installer);
        return *Resolve<ILocalizationManager>();
    }

    // A key without a text comes back as itself, so Text("hi") giving "hi" means that the table
    // has no such entry.
    std::string Text(const std::string& key) { return Resolve<Localization>()->Get(key); }

    /// The texts are kept off the frame's thread, and used once they are on the disk.
    void Serve(const std::string& tag, std::string_view body) {
        Network::HttpResponse response(200, {{"etag", tag}});
        response.SetOriginalBody(body);
        m_http->Answer(response);
        SettleSaves();
    }

    // Cached files are known by the project id at the start of their name. Directory iteration has
    // no fixed order, so an exact comparison is dependable only while at most one file is
    // expected.
    std::vector<std::string> CachedFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
            if (entry.path().filename().string().starts_with("ot_")) {
                names.push_back(entry.path().lexically_relative(DataFolder()));
            }
        }
        return names;
    }

    // The same client is bound at each Start of a test, so requests are looked up with Last to get
    // the one of the current run.
    std::shared_ptr<Testing::FakeHttpClient> m_http = std::make_shared<Testing::FakeHttpClient>();
};

TEST_F(LocalizationTest, TheDeviceLanguageResolvesThroughTheFallbacks) {
    // Each row holds the device's language and region, then the expected text language and
    // culture. For {"ca", "ES"} the texts are es and the culture es-ES, while SelectedLanguage
    // still reports ca-ES. With an empty region the selected language has no hyphen, as in de.
    const std::array<std::string, 4> cases[] = {
        {"es", "ES", "es", "es-ES"}, {"pt", "PT", "br", "pt-BR"},           {"ca", "ES", "es", "es-ES"},
        {"zh", "TW", "tw", "zh-CN"}, {"zh-Hans", "SG", "zh", "zh-Hans-SG"}, {"nl", "NL", "en", "en-US"},
        {"de", "", "de", "de-DE"}};
    for (const auto& [language, region, current, culture] : cases) {
        Restart();
        const ILocalizationManager& manager = Start(language, region);
        EXPECT_EQ(manager.CurrentLanguage(), current);
        EXPECT_EQ(manager.CurrentCultureInfo(), culture);
        EXPECT_EQ(manager.SelectedLanguage(), region.empty() ? language : language + "-" + region);
    }
}

TEST_F(LocalizationTest, APackagedLanguageIsItsFileAndThenItsFolder) {
    WriteContent("localization/en/shop", R"([{"buy": "Buy", "hi": "Hi"}])");
    WriteContent("localization/fr/shop", R"([{"buy": "Acheter"}])");
    ILocalizationManager& manager = Start();
    // Both the en file and the en folder define this key. The folder is read second and wins, so
    // "Hi" replaces "Hello", while keys found only in the file stay.
    EXPECT_EQ(Text("hi"), "Hi");
    EXPECT_EQ(Text("buy"), "Buy");
    EXPECT_EQ(Text("two"), "a\nb\tc");
    EXPECT_EQ(Utils::TimeUtils::Labels().HourLocalized, "h");
    // fr has a folder but no file of its own, and still counts as packaged.
    EXPECT_TRUE(manager.LanguagesInBundle().At("fr"));
    EXPECT_FALSE(manager.LanguagesInBundle().At("de"));

    const Support::FormatArgument numbers[] = {1, 3};
    EXPECT_EQ(manager.GetLocalization()->GetWithParams("n", numbers), "1 of 3");
    // A placeholder that is never closed is left in the text as it stands and does not throw.
    EXPECT_EQ(manager.GetLocalization()->GetWithParams("bad", numbers), "{0");
}

TEST_F(LocalizationTest, AChangeRefillsTheSharedTableAndIsRemembered) {
    const char* settings = R"({"useAlwaysDeviceLanguage": false})";
    ILocalizationManager& manager = Start("en", "US", settings);
    const auto table = Resolve<Localization>();
    int loads = 0;
    const auto subscription = manager.Loaded().Subscribe([&] { ++loads; });
    manager.SetCurrentLanguage("ca");
    manager.SetCurrentLanguage("es");
    // Two calls cause one load: ca falls back to es, which the second call then asks for by name.
    EXPECT_EQ(loads, 1);
    // The table was resolved before the change and now gives the new text, so holders of it need
    // not resolve it again. The en entry in Locales is separate and keeps its own texts.
    EXPECT_EQ(table->Get("hi"), "Hola");
    EXPECT_EQ(manager.Locales().At("en")->Get("hi"), "Hello");

    GetRuntime().Quit();
    Restart();
    EXPECT_EQ(Start("en", "US", settings).CurrentLanguage(), "es");
    Restart();
    // With the default settings the device's language wins over the remembered es.
    EXPECT_EQ(Start().CurrentLanguage(), "en");
}

TEST_F(LocalizationTest, ADownloadReplacesThePackagedTextsAndItsTagIsSentBack) {
    Start();
    // Start alone sends nothing; the packaged texts serve until the game has loaded.
    EXPECT_TRUE(m_http->calls.empty());
    Events().TriggerGameWasLoaded();
    EXPECT_EQ(m_http->Last().Url(), "http://texts.invalid/deploy/ot/ios/live/ot_ios_en_live_k.json");
    // The environment's key is part of the file name in the address, so the form meant for display
    // masks it.
    EXPECT_THAT(m_http->Last().RedactedUrl(), testing::EndsWith("live_***.json"));
    Serve("W/\"v1\"", R"([{"hi": "Howdy"}])");
    EXPECT_EQ(Text("hi"), "Howdy");

    Restart();
    Start();
    Events().TriggerGameWasLoaded();
    // The tag arrived as W/"v1" and goes back without the weak prefix but with its quotes.
    EXPECT_EQ(m_http->Last().GetHeader("If-None-Match"), "\"v1\"");
    // A 304 has no body, so the text checked next can only come from the file cached in the first
    // run.
    m_http->Answer(304);
    EXPECT_EQ(Text("hi"), "Howdy");

    Restart();
    Start();
    Events().TriggerGameWasLoaded();
    Serve("/../../x", R"([{"hi": "Yo"}])");
    // Slashes in the tag become hyphens, so /../../x gives -..-..-x and the file stays in the
    // localization folder. A single entry also means that the file of the v1 tag is gone.
    EXPECT_THAT(CachedFiles(), ElementsAre("localization/ot_localization_ios_live_en_-..-..-x.json"));
    EXPECT_EQ(Text("hi"), "Yo");
}

TEST_F(LocalizationTest, ABrokenDownloadIsDeletedSoThatTheNextStartHasThePackagedTexts) {
    Start();
    Events().TriggerGameWasLoaded();
    Serve("v1", "<html>");
    // The status was 200, but the body is not a list of texts, so nothing of it may stay on disk
    // to be picked up by the next start.
    EXPECT_THAT(CachedFiles(), ElementsAre());
    Restart();
    Start();
    EXPECT_EQ(Text("hi"), "Hello");
}

TEST_F(LocalizationTest, ADownloadCutShortKeepsTheTextsDownloadedBefore) {
    Start();
    Events().TriggerGameWasLoaded();
    Serve("v1", R"([{"hi": "Howdy"}])");
    Restart();
    Start();
    Events().TriggerGameWasLoaded();
    // The list breaks off inside its second object. The first object is complete, yet "Yo" is not
    // taken from it: a download counts as a whole or not at all, and the v1 file stays in use.
    Serve("v2", R"([{"hi": "Yo"}, {"bye": "Ciao")");
    EXPECT_THAT(CachedFiles(), ElementsAre("localization/ot_localization_ios_live_en_v1.json"));
    EXPECT_EQ(Text("hi"), "Howdy");
}

TEST_F(LocalizationTest, AMissingLanguageFailsAndLeavesTheTableEmpty) {
    ILocalizationManager& manager = Start();
    int failures = 0;
    const auto subscription = manager.LoadFailed().Subscribe([&] { ++failures; });
    manager.SetCurrentLanguage("de");
    EXPECT_EQ(failures, 1);
    // The table does not keep the en texts after the failure, so the key itself comes back instead
    // of "Hello".
    EXPECT_EQ(Text("hi"), "hi");
}

TEST_F(LocalizationTest, AllLanguagesAreLoadedOnceEveryDownloadHasAnswered) {
    ILocalizationManager& manager = Start();
    bool finished = false;
    manager.DownloadSupportedLanguages([&] { finished = true; });
    ASSERT_EQ(m_http->OpenCount(), 12);
    for (int i = 0; i < 11; ++i) {
        // Failed downloads count as answers too. After eleven of them one is still open, so the
        // callback has to wait.
        m_http->Answer(404);
    }
    EXPECT_FALSE(finished);
    Serve("t", R"([{"hi": "Ni hao"}])");
    EXPECT_TRUE(finished);
    // The three are en and es from the package and tw from the download; the other languages have
    // neither source.
    EXPECT_EQ(manager.Locales().size(), 3);
    EXPECT_EQ(manager.Locales().At("tw")->Get("hi"), "Ni hao");
    EXPECT_TRUE(manager.LanguagesInCache().At("tw"));
}

TEST_F(LocalizationTest, FaultySettingsThrow) {
    // One entry gives its language by name and the other by number. Setup rejects this list, and
    // it rejects an empty one as well.
    const auto supported =
        Host::FromContentJson<std::vector<LanguageSupported>>(R"([{"language": "zh-Hans"}, {"language": 14}])");
    EXPECT_THROW(LocalizationManager("", nullptr).SetupLanguages({}, supported), Support::ArgumentException);
    EXPECT_THROW(LocalizationManager("", nullptr).SetupLanguages({}, {}), Support::ArgumentException);
}

} // namespace
} // namespace Orvane::Locale
