#pragma once

#include "engine/board/Forward.h"

// Each call makes a level with strategies of its own, and with the settings at "SettingsData" if there are any.
namespace Vesk {

/// The variant in which pieces are swapped.
struct Match3Factory {
    [[nodiscard]] static std::shared_ptr<Level> CreateLevel();
};

/// The variant in which groups are tapped.
struct Match2Factory {
    [[nodiscard]] static std::shared_ptr<Level> CreateLevel();
};

} // namespace Vesk
