#pragma once

#include "engine/level/tools/BoardDiagnostics.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Autoplay {

using Vesk::Diagnostics::Data::Movement;

/// A hash that is the same in every build.
class Digest {
public:
    void Add(std::string_view text);
    void Add(int number) { Add(std::to_string(number)); }
    void Add(const Vesk::Diagnostics::Data::State& state);

    [[nodiscard]] std::string ToString() const;

private:
    std::uint64_t m_hash = 0xcbf29ce484222325;
};

/// All that is needed to play a game again, and the digest of the state in which it ended.
struct Game {
    std::string level;
    int seed = 0;
    int fps = 60;
    /// Those chosen before the level.
    std::vector<std::string> boosters;
    std::vector<Movement> moves;
    std::string digest;

    [[nodiscard]] static Game Load(const std::filesystem::path& file);
    void Save(const std::filesystem::path& file) const;
};

} // namespace Autoplay
