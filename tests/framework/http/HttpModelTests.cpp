/*
 * Exercises the HTTP request and response models and the body codecs in memory, without opening a
 * connection. Requests are built up with headers, parameters or a body and then read back as a
 * URL, text, bytes or attributes, while responses get a status and an encoded body and are asked
 * to classify or decode it. The codec tests pin down exact output bytes and the refusal of damaged
 * input. Each test makes its own objects, so none depends on another having run.
 */
#include "framework/http/HttpEncoding.h"
#include "framework/http/IHttpClient.h"
#include "framework/http/Url.h"
#include "tests/fixtures/framework_core/Json.h"

#include <gmock/gmock.h>

namespace Orvane::Network {
namespace {

using namespace testing;
using IO::Bytes;
using enum HttpRequest::MethodType;

TEST(HttpRequestTest, AcceptCompressedKeepsOtherEncodings) {
    HttpRequest request;
    EXPECT_EQ(request.ToStringHeaders(), "Accept-Encoding: deflate,gzip,lz4\n");
    request.SetAcceptCompressed(false);
    EXPECT_THAT(request.Headers(), IsEmpty());
    // The blank entry is dropped, gzip keeps its place instead of being listed twice, and the
    // missing names go to the end: "br, ,gzip" becomes "br,gzip,deflate,lz4".
    request.AddHeader("Accept-Encoding", "br, ,gzip");
    request.SetAcceptCompressed(true);
    EXPECT_EQ(request.GetHeader("Accept-Encoding"), "br,gzip,deflate,lz4");
}

TEST(HttpRequestTest, RefusesRepeatedAndMultiLineHeaders) {
    HttpRequest request;
    // A new request already carries Accept-Encoding, so even this first call counts as a repeat.
    EXPECT_THROW(request.AddHeader("Accept-Encoding", "br"), Support::ArgumentException);
    // Written out as it is, the line break would make "Cookie: b" a header line of its own.
    EXPECT_THROW(request.AddHeader("If-None-Match", "a\r\nCookie: b"), Support::ArgumentException);
    EXPECT_THROW(request.AddHeader("A\nB", "c"), Support::ArgumentException);
}

TEST(HttpRequestTest, ParametersGoIntoTheBodyOfAFormPostAndElseIntoTheQuery) {
    HttpRequest get("http://h/p?a=1#top"), form("http://h/p", POST), json("http://h/p", POST);
    json.AddHeader("Content-Type", "application/json");
    for (HttpRequest* request : {&get, &form, &json}) {
        request->AddParam("b", "x&y");
        request->AddParam("c", 3);
    }
    // Parameters join the existing query with "&" and stay in front of the fragment. The "&"
    // inside the value becomes %26, or "y" would read as a parameter of its own.
    EXPECT_EQ(get.Url(), "http://h/p?a=1&b=x%26y&c=3#top");
    EXPECT_EQ(form.BodyText(), "b=x%26y&c=3");
    // The JSON post splits the two: the text value b lands in the body and the number c in the
    // query.
    EXPECT_EQ(json.BodyText(), "b=x%26y");
    EXPECT_EQ(json.Url(), "http://h/p?c=3");

    // A copy has parameters of its own, so taking b out of it must leave the form's b in place.
    HttpRequest copy = form;
    copy.RemoveParam("b");
    EXPECT_EQ(copy.BodyText(), "c=3");
    EXPECT_TRUE(form.HasParam("b"));
}

TEST(HttpRequestTest, EncodesItsBodyOnce) {
    HttpRequest request("http://h/", POST);
    request.SetBody("abc");
    request.SetCompressBody(true);
    // The second call has to find the body already encoded. Were it compressed twice, the single
    // Decode below would return gzip bytes instead of "abc".
    request.BeforeSend();
    request.BeforeSend();
    EXPECT_THAT(HttpEncoding::Decode(request.Body(), "gzip"), ElementsAre('a', 'b', 'c'));
    EXPECT_THROW(request.SetBodyEncoding("lz4"), Support::InvalidOperationException);

    // An encoded body locks its encoding. A new body drops the old Content-Encoding header and
    // lifts the lock, so an encoding may be chosen again.
    request.SetBody("new");
    EXPECT_FALSE(request.HasHeader("Content-Encoding"));
    EXPECT_NO_THROW(request.SetBodyEncoding("lz4"));
}

TEST(HttpRequestTest, SurvivesBeingStored) {
    HttpRequest request("http://h/p?a=1", PUT);
    request.SetBody(Bytes{0, 255, 7, 1});
    request.SetTimeout(2.9f);
    request.SetPriority(HttpRequestPriority::High);

    const HttpRequest copy = request.Clone();

    // The bytes 0, 255, 7 and 1 are no valid text, so the stored form holds them as Base64.
    EXPECT_EQ(Testing::ToJson(copy.ToAttr().Get("body")), "\"AP8HAQ==\"");
    // The timeout comes back in whole seconds: 2.9 turns into 2.0.
    EXPECT_EQ(std::tuple(copy.Url(), copy.Method(), copy.Body(), copy.Timeout(), copy.Priority()),
              std::tuple(request.Url(), PUT, request.Body(), 2.0f, HttpRequestPriority::High));
    EXPECT_THROW(HttpRequest(Testing::Json("{'method': 'get'}")), Support::ArgumentException);
}

TEST(HttpResponseTest, ClassifiesStatuses) {
    // The pairs 199/200, 399/400 and 599/600 sit on both sides of a boundary. 476 lies between two
    // recoverable codes, so a range check from 475 to 477 would fail here. Status 0 is an error,
    // but not a recoverable one.
    for (const auto& [status, error, recoverable] : {std::tuple(0, true, false),
                                                     {199, true, false},
                                                     {200, false, false},
                                                     {399, false, false},
                                                     {400, true, false},
                                                     {408, true, true},
                                                     {475, true, true},
                                                     {476, true, false},
                                                     {477, true, true},
                                                     {500, true, true},
                                                     {599, true, true},
                                                     {600, true, false}}) {
        EXPECT_EQ(HttpResponse(status).HasError(), error) << status;
        EXPECT_EQ(HttpResponse(status).HasRecoverableError(), recoverable) << status;
    }
}

TEST(HttpResponseTest, DecodesByAHeaderOfAnyCase) {
    HttpResponse response(200, {{"content-encoding", "gzip"}});
    response.SetOriginalBody(HttpEncoding::Encode(Bytes{'4', '2'}, "gzip"));
    EXPECT_EQ(response.TryParseJson(), 42);

    response.SetOriginalBody("not gzip");
    // Body lets the decoding error out, while TryParseJson turns the same error into an empty
    // result.
    EXPECT_THROW((void)response.Body(), Support::FormatException);
    EXPECT_EQ(response.TryParseJson(), std::nullopt);
}

TEST(HttpDiagnosticsTest, ShowNoSecrets) {
    HttpRequest request("http://me:hush@h/p?session_id=hush&level=3", POST);
    request.AddHeader("Authorization", "hush");
    request.AddParam("security_token", "hush");
    HttpResponse response(200, {{"Set-Cookie", "hush"}});
    // The JSON breaks off inside a string, so hiding the value must not depend on the text being
    // parseable.
    response.SetOriginalBody(R"({"login_data": {"level": 3, "session_id": "hush)");

    for (const std::string& text :
         {request.ToString(), response.ToString(),
          RedactAttr(Testing::Json("[{'level': 3, 'fb_access_token': 'hush'}]")).ToString()}) {
        // The level has to survive, so blanking out the whole text would not pass either.
        EXPECT_THAT(text, AllOf(HasSubstr("level"), HasSubstr("3"), Not(HasSubstr("hush"))));
    }
}

TEST(HttpEncodingTest, WritesTheFormatsThatPeersExpect) {
    EXPECT_EQ(HttpEncoding::Encode({}, "lz4"), Bytes(8));
    // Two bytes come back unchanged behind an eight-byte header, whereas the 4096 equal bytes
    // below have to shrink to fewer than 64.
    EXPECT_EQ(HttpEncoding::Encode(Bytes{7, 8}, "lz4"), (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 7, 8}));
    EXPECT_THAT(HttpEncoding::Encode(Bytes(4096), "lz4"), SizeIs(Lt(64u)));
    EXPECT_EQ(HttpEncoding::Encode(Bytes{'a'}, "deflate"), (Bytes{0x4b, 0x04, 0x00}));
    EXPECT_EQ(HttpEncoding::Encode(Bytes{'a'}, "gzip")[1], 139);
    EXPECT_THROW((void)HttpEncoding::Encode({}, "GZIP"), Support::ArgumentException);
}

TEST(HttpEncodingTest, RefusesCutAndOversizedBodies) {
    const Bytes plain(100'000, 'z');
    for (const std::string_view name : HttpEncoding::CompressedEncodings) {
        Bytes encoded = HttpEncoding::Encode(plain, name);
        EXPECT_EQ(HttpEncoding::Decode(encoded, name, plain.size()), plain) << name;
        // The last argument caps the decoded size: 100000 bytes pass under a limit of 100000 and
        // fail under 99999. The cut body further down is decoded without a limit, so there the
        // missing byte alone causes the refusal.
        EXPECT_THROW((void)HttpEncoding::Decode(encoded, name, plain.size() - 1), Support::FormatException) << name;
        encoded.pop_back();
        EXPECT_THROW((void)HttpEncoding::Decode(encoded, name), Support::FormatException) << name;
    }
}

TEST(HttpEncodingTest, ReadsDeflateInTheZlibFormatAndRaw) {
    // "abc" in the zlib format, as HTTP names it, and as the raw stream that we write.
    const Bytes zlib{0x78, 0x9c, 0x4b, 0x4c, 0x4a, 0x06, 0x00, 0x02, 0x4d, 0x01, 0x27};
    const Bytes raw{0x4b, 0x4c, 0x4a, 0x06, 0x00};
    for (const Bytes& body : {zlib, raw}) {
        EXPECT_EQ(HttpEncoding::Decode(body, "deflate"), (Bytes{'a', 'b', 'c'})) << int(body[0]);
    }
    Bytes damaged = zlib;
    // A zlib stream ends in a checksum. Changing one bit of it leaves the compressed data intact,
    // so only a decoder that compares the checksum notices.
    damaged.back() ^= 1;
    EXPECT_THROW((void)HttpEncoding::Decode(damaged, "deflate"), Support::FormatException);
}

} // namespace
} // namespace Orvane::Network
