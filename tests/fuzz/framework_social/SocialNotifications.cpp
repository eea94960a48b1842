#include "framework/core/attributes/Json.h"
#include "tests/fixtures/framework_social/SocialWorld.h"
#include "tests/fixtures/host/HostTest.h"

#include <array>
#include <cstdlib>

using namespace Orvane;

/// Whatever the server pushes, on any topic, as pending or as a welcome, no feature fails or hangs. The first byte
/// chooses where the document goes; the rest is the document, which is also sent with every known type.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto& host = *new Testing::HostSession();
    if (size == 0) {
        return 0;
    }
    constexpr std::array kTypes{0,   1,   2,   3,   4,   99,  100, 101, 102, 103, 104, 105, 106, 109, 110, 111,
                                120, 121, 122, 123, 124, 160, 161, 307, 308, 600, 700, 701, 702, 703, 1000};
    std::optional<Attributes::Attr> tree;
    try {
        tree = Attributes::JsonAttrParser().Parse(std::span(data + 1, size - 1));
    } catch (const Attributes::SerializationException&) {
    }
    const Attributes::AttrDic document = tree ? tree->AsDic() : Attributes::AttrDic();

    Testing::SocialWorld world;
    if (data[0] & 1) {
        world.Join();
    }
    if (data[0] & 2) {
        world.connection->Join(document);
    }
    for (const int type : kTypes) {
        world.connection->Push(type, document);
        world.connection->Push(type, document, data[0] & 4 ? "alliance" : "notification");
        world.connection->PushPending(type, document);
        Attributes::AttrDic event = document.Clone();
        event.Set("type", type);
        world.connection->Event(4, event);
    }
    world.chat->ProcessChatServices(document);
    world.alliances->UpdateChatServices(document);
    while (world.connection->PendingCount() > 0) {
        world.connection->Complete(0, std::nullopt, document);
    }
    if (!host.TakeErrors().empty()) {
        std::abort();
    }
    return 0;
}
