#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class Json;
}

namespace M3Core {

class GameModel;

/// The values that the game keeps a count of the player's in. One rule serves the player's files and the server's
/// documents alike.
struct CountRange {
    std::int64_t min = 0;
    std::int64_t max = std::numeric_limits<int>::max();

    [[nodiscard]] bool Holds(std::int64_t value) const { return value >= min && value <= max; }
    [[nodiscard]] int Clamp(std::int64_t value) const;
};

/// No grant of the game takes lives beyond their cap, which a document may raise only to this (`LivesModel`), and a
/// gift beyond the cap is kept; a count beyond this is no gift.
inline constexpr int kMostLives = 99;

[[nodiscard]] CountRange RangeOfResource(std::string_view name);

/// One count of a player's document: where it lies, the values that the game keeps it in, and its value.
struct DocumentCount {
    /// For messages, such as "_resources.Coins._amount".
    std::string place;
    CountRange range;
    int* value = nullptr;
    /// The same count in another document, or null when that holds none.
    std::function<int*(GameModel&)> find;
    /// Its value in a document's JSON, or null when that holds none.
    std::function<const Host::Json*(const Host::Json&)> locate;
};

/// Each count that the document holds.
[[nodiscard]] std::vector<DocumentCount> CountsOf(GameModel& model);

/// Why a document's JSON value for the count is not one that the game keeps, or nothing when it is.
[[nodiscard]] std::optional<std::string> CountProblem(const Host::Json& value, const CountRange& range);
/// The value of a whole number that lies within the type of a count, or nothing.
[[nodiscard]] std::optional<std::int64_t> WholeCount(const Host::Json& value);

} // namespace M3Core
