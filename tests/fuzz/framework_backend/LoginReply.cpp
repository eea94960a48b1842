/*
 * Plays a whole login against a fake HTTP client that answers with the input as the body. A link
 * and a confirmation listener let replies lead into the linking paths too. After the login
 * completes, a look-up of app requests is answered as well, and a second completion or a logged
 * error aborts.
 */
#include "framework/backend/login/OrvaneLogin.h"
#include "tests/fixtures/framework_backend/FakeLink.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"
#include "tests/fixtures/host/HostTest.h"

#include <cstdlib>

using namespace Orvane;

/// Whatever the backend says to a login, a link, a confirmation or a look-up, the login ends exactly once and nothing
/// escapes. The first byte chooses the statuses and the listeners.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once and kept for all inputs.
    static auto& host = *new Testing::HostSession();
    if (size == 0) {
        return 0;
    }
    constexpr std::array kStatuses{200, 265, 285, 475, 478, 480, 500, 503};
    const std::string body(data + 1, data + size);

    const auto http = std::make_shared<Testing::FakeHttpClient>();
    Login::OrvaneLogin login(http, {.BaseUrl = "game.test"});
    const auto link = std::make_shared<Testing::FakeLink>("fb", Login::LinkMode::Auto);
    link->friends = {"1"};
    login.AddLink(link);
    const auto confirming = login.ConfirmLinkEvent().Subscribe(
        [](auto&, auto, const auto&, const auto& answer) { answer(Login::LinkConfirmDecision::Change); });
    Support::Subscription user, settings;
    if (data[0] & 0x40) {
        user = login.NewUserEvent().Subscribe([](const auto&, bool) {});
        settings = login.NewGenericDataEvent().Subscribe([](const auto&) {});
    }

    int completions = 0;
    login.Login([&](const Base::Error&) { ++completions; });
    while (completions == 0) {
        // The lowest three bits pick the login's status, the next three the later one. For 0x4B
        // these are 475 and 265, and bit 0x40 adds the listeners.
        http->Answer(kStatuses[data[0] % 8], body);
    }
    login.Requests().GetReceivedAppRequests(nullptr);
    // An answer may open further requests, so their number is bounded.
    for (int answers = 0; answers < 8 && http->OpenCount() > 0; ++answers) {
        http->Answer(kStatuses[data[0] / 8 % 8], body);
    }
    if (completions != 1 || !host.TakeErrors().empty()) {
        std::abort();
    }
    return 0;
}
