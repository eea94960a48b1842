/*
 * Checks how performance settings from the login data reach the engine, and how quality statistics
 * are collected and reported. The first fixture raises generic data on a fake login and reads the
 * clock and quality settings. The second sends requests through the installed HTTP client, moves
 * the app to the background to force a report, and inspects what the tracker caught.
 */
#include "framework/backend/login/AccountlessLogins.h"
#include "framework/backend/performance/OrvaneQualityStats.h"
#include "framework/backend/performance/PerformanceSettingsManager.h"
#include "framework/backend/tracking/OrvaneEventTracker.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "host/Clock.h"
#include "host/render/QualitySettings.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"

namespace Orvane {
namespace {

using Attributes::Attr;
using PerformanceSettings::PerformanceSettingsManager;
using Testing::Json;

class PerformanceSettingsTest : public Testing::FrameworkTest {
protected:
    // Only managers that already exist hear this event, so create them before delivering.
    void Deliver(std::string_view genericData) { m_login->NewGenericDataEvent().Raise(Json(genericData)); }

    std::shared_ptr<Login::EmptyLogin> m_login = std::make_shared<Login::EmptyLogin>();
    std::shared_ptr<Testing::MemoryAttrStorage> m_storage = std::make_shared<Testing::MemoryAttrStorage>();
};

TEST_F(PerformanceSettingsTest, NamedRecordsBeatTheSingleOneAndWaitToBeAskedFor) {
    Container().Bind<Login::ILogin>().ToInstance(m_login);
    Container().Install<PerformanceSettings::PerformanceSettingsInstaller>();
    Initialize();
    Deliver("{'performance_settings': {'frame_rate': 20}, 'performance_settings_multi': {'low': {'frame_rate': 30, "
            "'anti_aliasing': true}}}");
    // Neither the single record's 20 nor the named record's 30 is applied by itself; the rate
    // stays at 60 until "low" is asked for.
    EXPECT_EQ(Host::GetClock().TargetFrameRate(), 60);
    Resolve<PerformanceSettingsManager>()->ApplyPerformanceSettings("low");
    EXPECT_EQ(Host::GetClock().TargetFrameRate(), 30);
    EXPECT_EQ(Host::GetQualitySettings().antiAliasing, 1);
}

TEST_F(PerformanceSettingsTest, TheScreenRatioCountsFromTheNextStart) {
    // The ratio scales both sides of a 1080 by 1920 screen: 0.75 gives 810 by 1440. Ratios 1 and 0
    // leave the resolution unset.
    const std::pair<std::string, std::optional<Host::Vector2Int>> cases[] = {
        {"0.75", Host::Vector2Int(810, 1440)}, {"1", {}}, {"0", {}}};
    for (const auto& [ratio, resolution] : cases) {
        // The first manager saves the delivered ratio and the second, built after the restart,
        // applies it. The storage is shared by the cases, so ratio 1 must also replace the 0.75
        // saved earlier.
        const PerformanceSettingsManager first(m_login, m_storage);
        Deliver("{'performance_settings': {'screen_ratio': " + ratio + "}}");
        Restart();
        const PerformanceSettingsManager second(m_login, m_storage);
        EXPECT_EQ(Host::GetQualitySettings().fullScreenResolution, resolution) << ratio;
    }
}

class QualityStatsTest : public Testing::FrameworkTest {
protected:
    // Keeps only the "client" part of an event, which is where the statistics are found.
    struct Tracker : ServerEvents::EmptyEventTracker {
        void TrackSystemEvent(const std::string&, Attributes::AttrDic data, Base::ErrorDelegate) override {
            events.push_back(data["client"]);
        }

        std::vector<Attr> events;
    };

    QualityStatsTest() {
        Events();
        Container().Install<Base::StorageInstaller>();
        // The client is bound before the statistics installer runs, because the installer
        // decorates it.
        Container().Bind<Network::IHttpClient>().ToInstance(m_http);
        Container().Bind<Hardware::IDeviceInfo>().ToInstance(m_device);
        Container().Bind<ServerEvents::IEventTracker>().ToInstance(m_tracker);
        Container().Install<QualityStats::QualityStatsInstaller>();
        Initialize();
    }

    // Going to the background triggers the report. The exchange empties the tracker's list, so
    // events from one report do not show up in the next.
    std::vector<Attr> Report() {
        Events().WillGoBackground().Run();
        return std::exchange(m_tracker->events, {});
    }

    std::shared_ptr<Testing::FakeHttpClient> m_http = std::make_shared<Testing::FakeHttpClient>();
    std::shared_ptr<Hardware::EmptyDeviceInfo> m_device = std::make_shared<Hardware::EmptyDeviceInfo>();
    std::shared_ptr<Tracker> m_tracker = std::make_shared<Tracker>();
};

TEST_F(QualityStatsTest, ResponsesAreAveragedByUrlAndStatusWithoutTheSession) {
    int answered = 0;
    for (const auto& [status, size] : {std::pair(200, 1024), {200, 3072}, {404, 0}}) {
        // Sending through the resolved client, not m_http, takes the request through the
        // decorator. The session id differs each time, so the calls can be grouped only once it is
        // masked.
        Resolve<Network::IHttpClient>()->Send(
            Network::HttpRequest("http://h/packet?session_id=s" + std::to_string(size)),
            [&](const auto&) { ++answered; });
        Network::HttpResponse response(status);
        response.DownloadSize = size;
        m_http->Answer(response);
    }
    EXPECT_EQ(answered, 3);

    const std::vector<Attr> events = Report();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0]["performance"]["url"].ToString(), "http://h/packet?session_id=***");
    EXPECT_EQ(events[0]["performance"]["number_calls"].ToInt(), 2);
    // Sizes are reported in units of 1024 bytes: (1024 + 3072) / 2 = 2048, which is 2. The total
    // further down is 4096, which is 4.
    EXPECT_EQ(events[0]["performance"]["avg_size"].ToDouble(), 2);
    EXPECT_EQ(events[1]["performance"]["code"], Attr("404"));
    EXPECT_EQ(events[2]["performance"]["total_data_downloaded"].ToFloat(), 4);
    // The url and status groups are gone after being reported, leaving only the general event.
    EXPECT_EQ(Report().size(), 1);
}

TEST_F(QualityStatsTest, TheTimeToTheMapIsReportedOnce) {
    EXPECT_TRUE(Report().at(0)["performance"]["time_to_map"].IsEmptyValue());
    RunSeconds(2);
    Events().TriggerGameWasLoaded();
    const Attr performance = Report().at(0)["performance"];
    // The tolerance of 0.05 seconds is three frames at 60 frames per second.
    EXPECT_NEAR(performance["time_to_map"].ToDouble(), 2, 0.05);
    EXPECT_NEAR(performance["avg_frame"].ToDouble(), 1.0 / 60, 0.001);
    // Loading the game again must not produce a second time to the map.
    Events().TriggerGameWasLoaded();
    EXPECT_TRUE(Report().at(0)["performance"]["time_to_map"].IsEmptyValue());
}

TEST_F(QualityStatsTest, TheScreenSizeIsReportedInWholePixelsTruncated) {
    // Rounding would give 1081 and 1920, so these fractions tell it apart from truncation.
    m_device->SetScreenSize({1080.7f, 1919.9f});
    const Attr device = Report().at(0)["device_stats"];
    EXPECT_EQ(device["screen_width"], Attr(1080));
    EXPECT_EQ(device["screen_height"], Attr(1919));
}

TEST_F(QualityStatsTest, UseEmptyLeavesTheClientUndecoratedAndMakesNoReporter) {
    // The constructor has already installed the decorating variant, so the test starts over and
    // binds only what it needs.
    Restart();
    Container().Bind<Network::IHttpClient>().ToInstance(m_http);
    const auto installer = std::make_shared<QualityStats::QualityStatsInstaller>();
    installer->Settings.UseEmpty = true;
    Container().Install(installer);
    Initialize();
    // Comparing addresses shows that no wrapper sits around the client.
    EXPECT_EQ(Resolve<Network::IHttpClient>().get(), m_http.get());
    EXPECT_FALSE(Container().HasBinding<QualityStats::OrvaneQualityStats>());
}

TEST_F(QualityStatsTest, TheProxyIsReportedWithoutItsPassword) {
    // Without a proxy the host is empty and the port is -1. Comparing the whole record also
    // catches an unexpected extra field.
    EXPECT_EQ(Report().at(0)["network_stats"], Json("{'connectivity': 'Unknown', 'proxy_host': '', 'port_proxy': -1}"));
    // The address carries a user name and password ahead of the host; only the host and port may
    // appear in the report.
    dynamic_cast<Hardware::EmptyNetworkInfo&>(m_device->NetworkInfo()).SetProxy("http://me:pw@proxy:3128/");
    EXPECT_EQ(Report().at(0)["network_stats"],
              Json("{'connectivity': 'Unknown', 'proxy_host': 'proxy', 'port_proxy': 3128}"));
}

} // namespace
} // namespace Orvane
