#pragma once

#include "support/Event.h"

#include <string_view>
#include <vector>

namespace App {

/// Plays one level without the game around it. There are no popups, so the console tells how it ends; Escape ends the
/// program, during the level or after it.
class SingleLevel {
public:
    /// Throws when the resource path names no level.
    explicit SingleLevel(std::string_view path);

private:
    std::vector<Support::Subscription> m_outcomes;
};

} // namespace App
