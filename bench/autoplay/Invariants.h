#pragma once

#include <string>
#include <vector>

namespace Vesk {
class Level;
}

namespace Autoplay {

/// Describes whatever must not be so on a board that waits for the player.
[[nodiscard]] std::vector<std::string> FindBrokenInvariants(Vesk::Level& level);

} // namespace Autoplay
