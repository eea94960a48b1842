#pragma once

#include "host/Math.h"
#include "host/assets/Stored.h"

#include <memory>
#include <vector>

namespace Host {

class Sprite;
class Texture;

/// Pictures that are about to be drawn, such as the one that the loading screen of a coming change of scenes shows, so
/// that a back end that makes large pictures on other threads has them ready by the frame that first draws them. Each
/// is asked for with the magnification at which it will be drawn, for as long as the caller holds what `Ask` gives.
class PicturesAhead {
public:
    struct Picture {
        AssetPtr<Sprite> sprite;
        /// As a draw list's batch has it: the most screen pixels that one pixel of the picture will cover.
        float magnification;
    };

    /// Null for no sprite.
    [[nodiscard]] std::shared_ptr<const Picture> Ask(AssetPtr<Sprite> sprite, float magnification);
    /// Those still held, in the order in which they were asked for.
    [[nodiscard]] std::vector<std::shared_ptr<const Picture>> Held();

private:
    std::vector<std::weak_ptr<const Picture>> m_asked;
};

/// The current runtime's.
[[nodiscard]] PicturesAhead& GetPicturesAhead();

/// The magnification at which a picture is drawn that covers the whole screen, cropped to its shape, as an image with
/// `ImageFit::Cover` does that fills the screen.
[[nodiscard]] float CoveringTheScreen(const Sprite& sprite);

} // namespace Host
