/*
 * For each compressed encoding, checks that the input comes back from encoding and decoding, then
 * uses it as the headers and body of a response labelled with that encoding. Parsing results are
 * ignored, since there only an escaping exception or a crash counts.
 */
#include "framework/http/HttpEncoding.h"
#include "framework/http/HttpResponse.h"
#include "framework/http/Url.h"

#include <algorithm>
#include <cstdlib>

/// Any bytes survive each encoding, and as a server's answer they decode or are refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(data, size);
    const std::string text(data, data + size);
    for (const std::string_view name : HttpEncoding::CompressedEncodings) {
        if (!std::ranges::equal(HttpEncoding::Decode(HttpEncoding::Encode(bytes, name), name), bytes)) {
            std::abort();
        }
        Orvane::Network::HttpResponse response(200, {{"Content-Encoding", std::string(name)}});
        response.ReadHeaderLines(text);
        response.SetOriginalBody(text);
        (void)response.TryParseJson();
        (void)response.LastModified();
        (void)response.ToString();
    }
    (void)Orvane::Network::RedactUrl(text);
    return 0;
}
