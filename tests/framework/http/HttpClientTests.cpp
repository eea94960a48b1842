/*
 * Sends requests over loopback to a scripted server and checks what the different HTTP clients
 * report back. Answers arrive through callbacks while frames run, so most tests collect them in
 * one shared list and wait for it to fill. Holding the server keeps requests open, which makes
 * timeouts, cancelling and ordering observable. The retry tests put a fake client underneath and
 * answer each send by hand, and the CurlTest cases drive transfers directly, without frames.
 */
#include "framework/http/CurlHttpClient.h"
#include "framework/http/CurlHttpStreamClient.h"
#include "framework/http/RetryHttpClient.h"
#include "framework/http/WebRequestHttpClient.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"
#include "tests/fixtures/framework_http/LoopbackServer.h"

#include <gmock/gmock.h>

namespace Orvane::Network {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Testing::LoopbackServer;
using Testing::Reply;
using enum HttpRequest::MethodType;

class HttpClientTest : public Testing::FrameworkTest {
protected:
    template <class Client>
    std::shared_ptr<Client> Make() {
        return std::make_shared<Client>(Resolve<Utils::ICoroutineRunner>());
    }

    // The callback writes into the fixture, so it must not be called after the fixture is gone.
    HttpResponseDelegate Collect() {
        return [this](const HttpResponse& response) { responses.push_back(response); };
    }

    HttpResponse Exchange(IHttpClient& client, const HttpRequest& request) {
        // Emptying the list first makes index 0 the answer to this request. It also means that
        // answers gathered earlier are lost.
        responses.clear();
        client.Send(request, Collect());
        EXPECT_TRUE(WaitUntil([&] { return !responses.empty(); }));
        return responses.at(0);
    }

    HttpRequest Get(std::string_view path, HttpRequestPriority priority = HttpRequestPriority::Normal) {
        HttpRequest request(server.Url(path));
        request.SetPriority(priority);
        return request;
    }

    LoopbackServer server;
    std::vector<HttpResponse> responses;
    // Members are destroyed in reverse order, so the client goes before the list its callbacks
    // write to and before the server it talks to. Keep it declared last.
    std::shared_ptr<CurlHttpClient> client = Make<CurlHttpClient>();
};

TEST_F(HttpClientTest, CarriesEveryEncodingBothWays) {
    for (const std::string encoding : {"", "gzip", "deflate", "lz4"}) {
        SCOPED_TRACE(encoding);
        server.On("/echo", [=](const auto& request) {
            return Reply{.body = request.body + "!", .headers = {{"x-time", "12:30:05"}}, .encoding = encoding};
        });
        HttpRequest request(server.Url("echo/?a=1%202"), POST);
        request.SetBody(std::string(20'000, 'x'));
        request.SetBodyEncoding(encoding);

        const HttpResponse response = Exchange(*client, request);

        EXPECT_EQ(response.BodyText(), std::string(20'000, 'x') + "!");
        // 20,001 nearly identical bytes shrink to under 1000 in each of the encodings, while the
        // plain reply stays at full size. The comparison thus has to be true for a named encoding
        // and false for the empty one.
        EXPECT_EQ(response.OriginalBody().size() < 1000, !encoding.empty());
        EXPECT_EQ(response.DownloadSize, response.OriginalBody().size());
        // The value has colons of its own, so a header line may be split only at the first one.
        // The lookup ignores case.
        EXPECT_EQ(response.GetHeader("X-Time"), "12:30:05");
        // The query has to arrive still escaped, neither decoded nor escaped a second time.
        EXPECT_EQ(server.Requests().back().query, "a=1%202");
    }
}

TEST_F(HttpClientTest, FailuresBecomeStatuses) {
    server.On("/dropped", Reply{.fault = Reply::Fault::Drop});
    server.On("/cut", Reply{.body = "0123456789", .fault = Reply::Fault::Truncate});
    server.On("/loop", Reply{.status = 302, .headers = {{"Location", "/loop"}}});
    // Failures without a usable HTTP status get one of their own. The cut body is curl error 18
    // and has no special mapping, so it becomes 600 + 18 = 618. Addresses that are not absolute
    // HTTP ones are refused with 400.
    const std::pair<std::string, int> cases[] = {{server.Url("missing"), 404},
                                                 {server.Url("dropped"), 475},
                                                 {server.Url("cut"), 618},
                                                 {server.Url("loop"), 475},
                                                 {LoopbackServer::DeadUrl(), 475},
                                                 {"http://backend.invalid/a", 475},
                                                 {"file://localhost/etc/passwd", 400},
                                                 {"legal/agreement", 400}};
    for (const auto& [url, status] : cases) {
        const HttpResponse response = Exchange(*client, HttpRequest(url));
        EXPECT_EQ(response.StatusCode(), status) << url;
        EXPECT_EQ(response.ErrorCode(), status) << url;
    }
    // Without an address there is no connection to return, but the callback still runs, and does
    // so before Send returns, so no wait is needed.
    EXPECT_EQ(client->Send(HttpRequest(), Collect()), nullptr);
    EXPECT_EQ(responses.back().StatusCode(), 400);
}

// The body of a login holds the player's security token, which only the backend it was meant for may read.
TEST_F(HttpClientTest, ARedirectIsFollowedOnlyOnItsOwnServer) {
    LoopbackServer elsewhere;
    // The other server answers any path with this body, so a redirect followed to it would show up
    // in the response text.
    elsewhere.On("", Reply{.body = "taken"});
    server.On("/there", [](const auto& request) { return Reply{.body = request.body}; });
    // This keeps the colon, the number and the closing slash, so that "there" can be appended
    // directly.
    const std::string port = server.Url().substr(server.Url().rfind(':'));
    // Each row holds a redirect target and the body expected back, empty where the redirect must
    // be refused. Another host name or scheme counts as another server, even when the port is the
    // same.
    const std::pair<std::string, std::string> cases[] = {{"/there", "security_token=secret"},
                                                         {server.Url("there"), "security_token=secret"},
                                                         {elsewhere.Url("there"), ""},
                                                         {"http://localhost" + port + "there", ""},
                                                         {"https://127.0.0.1" + port + "there", ""}};
    for (const auto& [location, body] : cases) {
        SCOPED_TRACE(location);
        // A 307 keeps the method and the body, so following it would send the token again.
        server.On("/login", Reply{.status = 307, .headers = {{"Location", location}}});
        HttpRequest request(server.Url("login"), POST);
        request.SetBody("security_token=secret");

        const HttpResponse response = Exchange(*client, request);

        EXPECT_EQ(response.StatusCode(), body.empty() ? 400 : 200);
        EXPECT_EQ(response.BodyText(), body);
    }
    // A stream is sent by the same transfers, and is held to its server as well.
    server.On("/login", Reply{.status = 307, .headers = {{"Location", elsewhere.Url("there")}}});
    HttpRequest request(server.Url("login"));
    responses.clear();
    const auto streams = Make<CurlHttpStreamClient>();
    const auto stream = streams->Connect(request, Collect());
    ASSERT_TRUE(WaitUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses[0].StatusCode(), 400);
    EXPECT_THAT(elsewhere.Requests(), IsEmpty());
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
    // The requests are accepted but not answered. One has a limit on its whole duration and the
    // other on the time without activity, and both must end as 408.
    server.SetHolding(true);
    HttpRequest whole = Get("a"), idle = Get("b");
    whole.SetTimeout(1);
    idle.SetActivityTimeout(1);
    client->Send(whole, Collect());
    client->Send(idle, Collect());
    ASSERT_TRUE(WaitUntil([&] { return responses.size() == 2; }));
    EXPECT_THAT(responses, Each(Property(&HttpResponse::StatusCode, 408)));
}

TEST_F(HttpClientTest, AllRequestsLeaveAtOnceAndPriorityOrdersTheAnswers) {
    server.On("", [](const auto& request) { return Reply{.body = request.path}; });
    server.SetHolding(true);
    client->Send(Get("low", HttpRequestPriority::Low), Collect());
    client->Send(Get("first"), Collect());
    client->Send(Get("second"), Collect());
    client->Send(Get("high", HttpRequestPriority::High), Collect());
    // All four requests reach the server before any of them is answered, so none waits on the
    // client's side for another to finish.
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 4; }));
    server.SetHolding(false);
    ASSERT_TRUE(WaitUntil([&] { return responses.size() == 4; }));

    std::string order;
    for (const HttpResponse& response : responses) {
        order += response.BodyText();
    }
    // The request sent first is answered first, even at low priority. Among the rest high goes
    // ahead, and equal priorities keep the order in which they were sent.
    EXPECT_EQ(order, "/low/high/first/second");
}

TEST_F(HttpClientTest, CancelAnswersOnceAndReleaseNever) {
    server.SetHolding(true);
    const auto running = client->Send(Get("a"), Collect());
    const auto released = client->Send(Get("b"), Collect());
    released->Release();
    // Cancelling normally answers the callback, but after Release it must stay silent.
    released->Cancel();
    running->Cancel();
    running->Cancel();

    // Cancel calls back before it returns, so the list is checked without a wait, and the second
    // Cancel adds nothing.
    ASSERT_EQ(responses.size(), 1u);
    // A cancelled request has no HTTP status, so StatusCode is 0 and only the error carries the
    // 409.
    EXPECT_EQ(responses[0].StatusCode(), 0);
    EXPECT_EQ(responses[0].GetError(), Base::Error(409, "Connection was cancelled"));
    server.SetHolding(false);
    EXPECT_EQ(Exchange(*client, Get("c")).StatusCode(), 404);
}

TEST(CurlTest, ATransferCancelledAfterItsHeaderIsNoSuccess) {
    LoopbackServer server;
    server.On("", Reply{.body = "fine"});
    Curl curl;
    const auto transfer = curl.CreateConnection();
    transfer->Send(Curl::RequestStruct(HttpRequest(server.Url())));
    // No frames run here, so the loop moves the transfer along itself until Update reports that it
    // has finished.
    while (!transfer->Update()) {
        curl.Wait();
    }
    // The argument marks the transfer as cancelled. That outweighs the complete reply that has
    // already arrived.
    EXPECT_EQ(transfer->TakeResponse(true).StatusCode(), 409);

    curl.Dispose();
    EXPECT_THROW(curl.Update(), Support::InvalidOperationException);
}

// Each reply here is well under its own cap, but three held at once would pass what all may hold together, whether
// they come to one client or to two. The bound is made small, so that the test need not move hundreds of megabytes.
TEST(CurlTest, RepliesUnderWayShareOneBudget) {
    // kSize is 1,048,576 / 8 * 3 = 393,216 bytes. Two replies take 786,432 and fit in the budget,
    // while three would take 1,179,648 and do not.
    constexpr std::size_t kBudget = 1024 * 1024, kSize = kBudget / 8 * 3;
    Curl::SetMaxBytesInFlight(kBudget);
    // The limit is static and would carry over into later tests. A shared_ptr calls its deleter
    // even for a null pointer, so the normal limit returns however the test ends.
    const std::shared_ptr<void> restore(nullptr, [](void*) { Curl::SetMaxBytesInFlight(Curl::kMaxBytesInFlight); });
    LoopbackServer server;
    server.On("", Reply{.body = std::string(kSize, 'x')});
    Curl first, second;
    const auto Start = [&](Curl& curl) {
        auto transfer = curl.CreateConnection();
        transfer->Send(Curl::RequestStruct(HttpRequest(server.Url())));
        return transfer;
    };
    std::unique_ptr<Curl::Connection> transfers[] = {Start(first), Start(second), Start(first)};
    const auto Finish = [&](Curl::Connection& transfer) {
        while (!transfer.Update()) {
            // Both objects are updated, whichever of them owns the transfer, so that the other
            // transfers advance as well.
            first.Update();
            second.Update();
            first.Wait();
        }
    };
    for (const auto& transfer : transfers) {
        Finish(*transfer);
    }

    std::vector<std::pair<int, std::size_t>> outcomes;
    // Responses are taken only after all three transfers have ended. Taking one earlier would free
    // its share of the budget and could let the third through.
    for (const auto& transfer : transfers) {
        const HttpResponse response = transfer->TakeResponse();
        outcomes.emplace_back(response.StatusCode(), response.Body().size());
    }
    // Which transfer loses out is not fixed, so the order is left open. The failed one must also
    // hand out no partial body.
    EXPECT_THAT(outcomes, UnorderedElementsAre(Pair(200, kSize), Pair(200, kSize), Pair(Ne(200), 0)));

    // What was taken is held no more.
    const auto again = Start(second);
    Finish(*again);
    EXPECT_EQ(again->TakeResponse().Body().size(), kSize);
}

TEST(CurlTest, TheRequestRecordAndTheErrorNumbersAreWhatTheLibraryExpects) {
    HttpRequest request("http://h/a//?a=1&b=2#top", POST);
    request.SetTimeout(0.9F);
    request.SetActivityTimeout(60);
    const Curl::RequestStruct record(request);
    // One trailing slash and the fragment are dropped, and the query is kept apart from the
    // address. Timeouts are cut to whole seconds, so 0.9 becomes 0.
    EXPECT_EQ(std::tuple(record.Url, record.Query, record.Method, record.Timeout, record.ActivityTimeout),
              std::tuple("http://h/a/", "a=1&b=2", "POST", 0, 60));
    EXPECT_TRUE(record.Body.empty());

    HttpRequest secret("http://h/p?session_id=hush&level=3", POST);
    secret.AddHeader("Authorization", "hush");
    secret.SetBody("security_token=hush");
    // The text form keeps harmless parameters readable but hides the session id, the authorization
    // header and the token in the body.
    EXPECT_THAT(Curl::RequestStruct(secret).ToString(), AllOf(HasSubstr("level=3"), Not(HasSubstr("hush"))));

    // These are curl error numbers: 28, a timeout, becomes 408, and 42, an abort by callback,
    // becomes 409. A number without a mapping of its own is added to 600, so 4 gives 604 and 91
    // gives 691.
    const std::pair<int, int> statuses[] = {{3, 400},  {28, 408}, {35, 475}, {42, 409}, {51, 475},
                                            {53, 476}, {60, 476}, {90, 476}, {4, 604},  {91, 691}};
    for (const auto& [number, status] : statuses) {
        EXPECT_EQ(Curl::StatusOfError(number), status) << number;
    }
}

TEST_F(HttpClientTest, ACallbackThatThrowsIsLoggedAndStopsNothing) {
    client->Send(Get("a"), [](const HttpResponse&) { throw Support::Exception("broken listener"); });
    // The exception must not escape into the code that delivers answers, or this second request
    // would never complete.
    EXPECT_EQ(Exchange(*client, Get("b")).StatusCode(), 404);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken listener")));
}

TEST_F(HttpClientTest, DisposingCancelsTheQueuedAndSilencesTheRunning) {
    client->SetAppEvents(&Events());
    server.SetHolding(true);
    const auto running = client->Send(Get("running"), Collect());
    client->Send(Get("a"), Collect());
    client->Send(Get("b"), Collect());
    // The app goes into the background before Dispose and comes back after it, so the second event
    // fires when the client has already been disposed.
    Events().TriggerWillGoBackground();

    client->Dispose();
    client->Dispose();
    running->Cancel();
    Events().TriggerWasOnBackground();
    RunFrames(2);

    // Three requests were sent but only two answers arrive. Neither the second Dispose nor the
    // late Cancel adds another.
    EXPECT_THAT(responses, AllOf(SizeIs(2), Each(Property(&HttpResponse::ErrorCode, 409))));
}

TEST_F(HttpClientTest, AStreamExchangesDataUntilTheServerCloses) {
    server.On("", [](const auto& request) { return Reply{.body = "got " + request.body}; });
    const auto streams = Make<CurlHttpStreamClient>();
    HttpRequest request(server.Url("talk"), POST);
    request.SetBody("a");
    const auto stream = streams->Connect(request, Collect());
    std::string heard;
    const auto listening =
        stream->DataReceived().Subscribe([&](const IO::Bytes& data) { heard.append(data.begin(), data.end()); });

    // The pauses let the parts travel separately. The request's own body "a" goes first and the
    // bytes sent later are appended to it.
    RunFrames(5);
    stream->SendData(IO::Bytes{'b', 'c'});
    RunFrames(5);
    EXPECT_TRUE(stream->Active());
    // Sending no bytes ends the upload. Only then does the server have the whole body and answer
    // "got abc".
    stream->SendData({});
    ASSERT_TRUE(WaitUntil([&] { return !stream->Active(); }));

    EXPECT_EQ(heard, "got abc");
    EXPECT_THAT(responses, ElementsAre(Property(&HttpResponse::StatusCode, 200)));
}

TEST_F(HttpClientTest, StreamsRunSideBySideAndEndWithTheirClient) {
    server.On("/slow", Reply{.delay = 1h});
    server.On("/quick", Reply{.body = "unheard"});
    const auto streams = Make<CurlHttpStreamClient>();
    const auto slow = streams->Connect(Get("slow"), Collect());
    streams->Connect(Get("quick"), Collect());
    ASSERT_TRUE(WaitUntil([&] { return !responses.empty(); }));
    // Nobody subscribed to this stream's data, so the body is found in the final response.
    EXPECT_EQ(responses[0].BodyText(), "unheard");

    streams->Dispose();
    // Dispose ends the open stream at once: it is inactive and its 409 has been delivered without
    // running another frame.
    EXPECT_FALSE(slow->Active());
    EXPECT_EQ(responses.at(1).ErrorCode(), 409);
}

TEST_F(HttpClientTest, RetriesRecoverableFailuresUpToFourSends) {
    struct Case {
        std::vector<int> statuses;
        bool givesUp;
    };
    // Each row lists the answers to successive sends. A 404 is final at once, while 475, 503, 408
    // and 500 lead to another send. The fourth send is the last, so four times 503 gives up.
    for (const auto& [statuses, givesUp] : {Case{{404}, false}, Case{{475, 200}, false},
                                            Case{{503, 408, 500, 200}, false}, Case{{503, 503, 503, 503}, true}}) {
        const auto inner = std::make_shared<Testing::FakeHttpClient>();
        RetryHttpClient retrying(inner);
        bool gaveUp = false;
        retrying.RetryFailed = [&](const auto&, const auto&) { gaveUp = true; };
        responses.clear();

        retrying.Send(Get("a"), Collect());
        for (const int status : statuses) {
            inner->Answer(status);
        }

        // The caller gets one answer, that of the last send; the failures before it are not passed
        // on.
        EXPECT_THAT(responses, ElementsAre(Property(&HttpResponse::StatusCode, statuses.back())));
        EXPECT_EQ(inner->OpenCount(), 0);
        EXPECT_EQ(gaveUp, givesUp);
    }
}

TEST_F(HttpClientTest, ReleaseAndCancelReachAResend) {
    const auto inner = std::make_shared<Testing::FakeHttpClient>();
    RetryHttpClient retrying(inner);
    const auto connection = retrying.Send(Get("a"), Collect());
    // This answer sets off a second send, so the connection held by the caller now has to control
    // a request that it did not start with.
    inner->Answer(503);

    connection->Release();
    connection->Cancel();

    EXPECT_EQ(inner->OpenCount(), 0);
    EXPECT_THAT(responses, IsEmpty());
}

TEST_F(HttpClientTest, AWebRequestSetsTheReservedHeadersItself) {
    server.On("", Reply{.status = 500});
    HttpRequest request(server.Url("a"), POST);
    request.SetBody("text");
    request.AddHeader("Host", "elsewhere");
    request.AddHeader("X-Own", "kept");

    EXPECT_EQ(Exchange(*Make<WebRequestHttpClient>(), request).GetError(), Base::Error(500, "Internal Server Error"));

    const HttpHeaders seen = server.Requests().at(0).headers;
    // The caller's Host value is dropped for the real one, while a header of its own passes
    // through. The content type is filled in because the request names none.
    EXPECT_THAT(seen.GetHeader("Host"), Optional(StartsWith("127.0.0.1")));
    EXPECT_EQ(seen.GetHeader("X-Own"), "kept");
    EXPECT_EQ(seen.GetHeader("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, AWebRequestFailsByHowFarItGot) {
    const auto web = Make<WebRequestHttpClient>();
    server.On("/cut", Reply{.body = "0123456789", .fault = Reply::Fault::Truncate});
    server.On("/slow", Reply{.delay = 1h});
    HttpRequest upload(LoopbackServer::DeadUrl(), POST), late = Get("slow");
    upload.SetBody("text");
    late.SetTimeout(1);

    // The same dead address gives 475 for an upload and 600 for a request without a body. The cut
    // reply is 475 here, where the curl client reports 618.
    EXPECT_EQ(Exchange(*web, upload).StatusCode(), 475);
    EXPECT_EQ(Exchange(*web, Get("cut")).StatusCode(), 475);
    EXPECT_EQ(Exchange(*web, late).StatusCode(), 408);
    EXPECT_THAT(Exchange(*web, HttpRequest(LoopbackServer::DeadUrl())).GetError().ToString(),
                StartsWith("600: From callback, "));

    responses.clear();
    const auto running = web->Send(Get("slow"), Collect());
    // This request is cancelled while an earlier one is still running, so it never reaches the
    // server. It is answered all the same, as is the running one.
    web->Send(Get("never"), Collect())->Cancel();
    running->Cancel();
    RunFrames(2);
    EXPECT_THAT(responses, AllOf(SizeIs(2), Each(Property(&HttpResponse::StatusCode, 600))));
    EXPECT_THAT(server.Requests("/never"), IsEmpty());
}

TEST_F(HttpClientTest, TheImmediateClientAnswersInsideSendAndEncodesNothing) {
    server.On("", Reply{.body = "done"});
    ImmediateWebRequestHttpClient immediate;
    HttpRequest request(server.Url("a"), PUT);
    request.SetBody("plain");
    request.SetCompressBody(true);

    immediate.Send(request, Collect());

    // No wait is needed, because the callback has already run when Send returns.
    EXPECT_EQ(responses.at(0).BodyText(), "done");
    EXPECT_EQ(server.Requests().at(0).method, "PUT");
    EXPECT_FALSE(server.Requests().at(0).headers.HasHeader("Content-Encoding"));
    // An unreachable server makes Send throw, so callers of this client have to catch the failure
    // and cannot rely on a status.
    EXPECT_THROW(immediate.Send(HttpRequest(LoopbackServer::DeadUrl()), Collect()), Support::IOException);
}

} // namespace
} // namespace Orvane::Network
