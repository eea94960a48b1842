#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

    [[nodiscard]] constexpr bool Holds(std::int64_t value) const { return value >= min && value <= max; }
    [[nodiscard]] int Clamp(std::int64_t value) const;
};

/// No grant of the game takes lives beyond their cap, which a document or a configuration may raise only to this
/// (`LivesModel`, `LivesConfig`), and a gift beyond the cap is kept; a count beyond this is no gift.
inline constexpr int kMostLives = 99;
inline constexpr CountRange kRangeOfLives{.max = kMostLives};
/// Of the cap itself.
inline constexpr CountRange kRangeOfCapOfLives{.min = 1, .max = kMostLives};

[[nodiscard]] CountRange RangeOfResource(std::string_view name);

/// The name of an item of a named list in a document's JSON text, or null when it has none that is a text.
[[nodiscard]] const std::string* NameOfItem(const Host::Json& item, std::string_view nameKey);
/// The items of a named list in a document's JSON text by their names; none of a list that is no array, nor an item
/// without a name, nor of a name that two items hold, since either could be the one meant.
[[nodiscard]] std::unordered_map<std::string_view, const Host::Json*> ItemsByName(const Host::Json* list,
                                                                                  std::string_view nameKey);

/// One count of a player's document: where it lies, the values that the game keeps it in, and its value.
struct DocumentCount {
    /// For messages, such as "_resources.Coins._amount".
    std::string place;
    CountRange range;
    int* value = nullptr;
    /// Its value in the JSON text that was given, or null when that holds none.
    const Host::Json* sent = nullptr;
    /// The same count in the other document that was given, or null when that holds none.
    int* twin = nullptr;
};

/// Each count that the document holds, with its value in a document's JSON text and its twin in another document where
/// they are given. Items are matched by their names through maps, so that a long list takes time in proportion.
[[nodiscard]] std::vector<DocumentCount> CountsOf(GameModel& model, const Host::Json* text = nullptr,
                                                  GameModel* other = nullptr);

/// Why a document's JSON value for the count is not one that the game keeps, or nothing when it is.
[[nodiscard]] std::optional<std::string> CountProblem(const Host::Json& value, const CountRange& range);
/// The value of a whole number that lies within the type of a count, or nothing.
[[nodiscard]] std::optional<std::int64_t> WholeCount(const Host::Json& value);

} // namespace M3Core
