#include "framework/core/storage/PathsManager.h"
#include "framework/device/bundles/ContentBundle.h"
#include "framework/device/locale/LocaleInstaller.h"
#include "host/platform/Platform.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"
#include "tests/fixtures/host/HostTest.h"

using namespace Orvane;

/// Whatever a server sends as a translation file or as a bundle is used or refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(data, data + size);
    Testing::HostSession session;
    Host::GetPlatform().dataPath = session.DataFolder();
    IO::PathsManager::Init();

    const auto http = std::make_shared<Testing::FakeHttpClient>();
    Locale::LocalizationManager manager("localization", nullptr);
    manager.Location.Server = "http://texts.invalid";
    manager.Init(nullptr, http, nullptr, nullptr);
    manager.SetupLanguages({}, std::array{Locale::LanguageSupported()});
    manager.DownloadSupportedLanguages(nullptr);
    Network::HttpResponse response(200, {{"Etag", "tag"}});
    response.SetOriginalBody(text);
    http->Answer(response);
    // The texts are used once they are kept.
    session.SettleSaves();
    for (const auto& [language, table] : manager.Locales()) {
        for (const auto& [key, pattern] : table->Strings()) {
            (void)table->GetWithParams(key, std::array<Support::FormatArgument, 2>{1.5, "text"});
        }
    }

    AssetBundlesClient::ContentBundle::Unpack(text, "key", [](auto&&...) {});
    // A name that the file system refuses fails the unpacking.
    session.SettleSaves();
    return 0;
}
