/*
 * Keeps weak references to the pictures asked for, so that letting go of the handle from Ask
 * withdraws the request; dead entries are swept out on the next call.
 */
#include "host/render/PicturesAhead.h"

#include "host/PerRuntime.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"

#include <algorithm>

namespace Host {

std::shared_ptr<const PicturesAhead::Picture> PicturesAhead::Ask(AssetPtr<Sprite> sprite, float magnification) {
    if (!sprite) {
        return nullptr;
    }
    auto picture = std::make_shared<const Picture>(Picture{std::move(sprite), magnification});
    std::erase_if(m_asked, [](const std::weak_ptr<const Picture>& asked) { return asked.expired(); });
    m_asked.push_back(picture);
    return picture;
}

std::vector<std::shared_ptr<const PicturesAhead::Picture>> PicturesAhead::Held() {
    std::erase_if(m_asked, [](const std::weak_ptr<const Picture>& asked) { return asked.expired(); });
    std::vector<std::shared_ptr<const Picture>> held;
    for (const std::weak_ptr<const Picture>& asked : m_asked) {
        // Locking keeps the picture alive for the caller.
        if (auto picture = asked.lock()) {
            held.push_back(std::move(picture));
        }
    }
    return held;
}

PicturesAhead& GetPicturesAhead() {
    return PerRuntime<PicturesAhead>();
}

float CoveringTheScreen(const Sprite& sprite) {
    // At least one pixel a side, so the division below never meets zero.
    const Vector2 picture = glm::max(sprite.PixelSize(), Vector2(1));
    const Vector2 ratio = GetScreen().Size() / picture;
    // The larger ratio leaves no gap: 540 by 480 on 1080 by 1920 gives 2 and 4, hence 4.
    return std::max(ratio.x, ratio.y);
}

} // namespace Host
