/*
 * Pairs the difficulty values from -1 to 2 with their names as text.
 */
#pragma once

#include <string_view>

namespace Vesk::Data {

enum class Difficulty { Easy = -1, Normal, Hard, SuperHard };

constexpr std::string_view EnumNames(Difficulty) {
    return "Easy=-1 Normal=0 Hard SuperHard";
}

} // namespace Vesk::Data
