/*
 * Gathers the counts of a game document (level, level attempts, cap of lives, amounts of resources
 * and boosters) into one flat list, and checks whether a JSON value can serve as such a count.
 * `CountsOf` walks the parts that the model has and pairs each number with the same one in a JSON
 * text and in a second model, by key or by item name. The entries point into the two models and
 * the text instead of copying, so all must outlive the list, and the item vectors must not
 * reallocate meanwhile. `CountProblem` relies on `WholeCount` to read a value before testing its
 * range.
 */
#include "game/economy/Counts.h"

#include "game/core/data/GameModel.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "host/assets/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace M3Core {
namespace {

// Passes a null object on as null, so that lookups can be nested without a check at each level: a
// text without the part gives null for the member as well.
const Host::Json* MemberOf(const Host::Json* object, std::string_view key) {
    return object != nullptr ? object->Find(key) : nullptr;
}

/// A part's list, as {"_resources": {"_resources": [{"_name": "Coins"}]}} holds it.
const Host::Json* ListOf(const Host::Json* text, std::string_view part, std::string_view list) {
    return MemberOf(MemberOf(text, part), list);
}

DocumentCount PlayerCount(Player::PlayerModel& player, int Player::PlayerModel::* member, std::string_view key,
                          const Host::Json* text, GameModel* other) {
    return {.place = "_player." + std::string(key),
            .value = &(player.*member),
            .sent = MemberOf(MemberOf(text, "_player"), key),
            .twin = other != nullptr && other->Player ? &((*other->Player).*member) : nullptr};
}

// The first of several items with one name is kept, since `try_emplace` leaves an existing entry
// alone. The keys are views of the items' own names, so the index holds only while the vector and
// those names stay unchanged.
template <class Item>
std::unordered_map<std::string_view, Item*> ByName(std::vector<Item>* items, std::string Item::* name) {
    std::unordered_map<std::string_view, Item*> index;
    if (items != nullptr) {
        index.reserve(items->size());
        for (Item& item : *items) {
            index.try_emplace(item.*name, &item);
        }
    }
    return index;
}

/// The amount of each item of a named list, matched by its name with the item of that name in the text's list and in
/// the other document's.
template <class Item>
void AddAmounts(std::vector<DocumentCount>& counts, std::vector<Item>& items, std::vector<Item>* others,
                const Host::Json* sentList, std::string_view part, std::string_view nameKey, std::string Item::* name,
                CountRange (*rangeOf)(std::string_view)) {
    const std::unordered_map<std::string_view, Item*> twins = ByName(others, name);
    const std::unordered_map<std::string_view, const Host::Json*> sent = ItemsByName(sentList, nameKey);
    // The model's items decide what is listed: an item found only in the text or in the other
    // document gets no entry, and one missing from either has null there.
    for (Item& item : items) {
        const std::string_view itemName = item.*name;
        const auto twin = twins.find(itemName);
        const auto sentItem = sent.find(itemName);
        counts.push_back({.place = fmt::format("{}.{}.{}", part, itemName, Item::kAmountKey),
                          .range = rangeOf(itemName),
                          .value = &item.Amount,
                          .sent = sentItem != sent.end() ? MemberOf(sentItem->second, Item::kAmountKey) : nullptr,
                          .twin = twin != twins.end() ? &twin->second->Amount : nullptr});
    }
}

} // namespace

// The clamp comes before the cast, so a value too large for an int ends at the bound instead of
// wrapping. This needs `min` <= `max`, both within int.
int CountRange::Clamp(std::int64_t value) const {
    return static_cast<int>(std::clamp(value, min, max));
}

CountRange RangeOfResource(std::string_view name) {
    return name == GameResources::ResourcesManager::kLivesResource ? kRangeOfLives : CountRange{};
}

const std::string* NameOfItem(const Host::Json& item, std::string_view nameKey) {
    const Host::Json* name = item.Find(nameKey);
    return name != nullptr ? name->As<std::string>() : nullptr;
}

// A name that occurs more than once is left out altogether, as it doesn't tell which item is
// meant; items without a string name are skipped. Anything but an array gives an empty map.
std::unordered_map<std::string_view, const Host::Json*> ItemsByName(const Host::Json* list, std::string_view nameKey) {
    std::unordered_map<std::string_view, const Host::Json*> items;
    const auto* array = list != nullptr ? list->As<Host::Json::Array>() : nullptr;
    if (array == nullptr) {
        return items;
    }
    items.reserve(array->size());
    std::unordered_set<std::string_view> repeated;
    for (const Host::Json& item : *array) {
        if (const std::string* name = NameOfItem(item, nameKey);
            name != nullptr && !items.try_emplace(*name, &item).second) {
            repeated.insert(*name);
        }
    }
    // Erased only after the loop: with a name listed three times, erasing it at the second would
    // let the third back in as if it were unique.
    for (const std::string_view name : repeated) {
        items.erase(name);
    }
    return items;
}

std::vector<DocumentCount> CountsOf(GameModel& model, const Host::Json* text, GameModel* other) {
    using GameResources::ResourceModel;
    using GameResources::ResourcesListModel;
    std::vector<DocumentCount> counts;
    if (model.Player) {
        counts.push_back(PlayerCount(*model.Player, &Player::PlayerModel::Level, "_level", text, other));
        counts.push_back(
            PlayerCount(*model.Player, &Player::PlayerModel::LevelAttempts, "_levelAttempts", text, other));
    }
    if (model.Lives) {
        counts.push_back({.place = "_lives._maxLives",
                          .range = kRangeOfCapOfLives,
                          .value = &model.Lives->MaxLives,
                          .sent = MemberOf(MemberOf(text, "_lives"), "_maxLives"),
                          .twin = other != nullptr && other->Lives ? &other->Lives->MaxLives : nullptr});
    }
    if (model.Resources) {
        AddAmounts(counts, model.Resources->Resources,
                   other != nullptr && other->Resources ? &other->Resources->Resources : nullptr,
                   ListOf(text, "_resources", ResourcesListModel::kListKey), "_resources", ResourceModel::kNameKey,
                   &ResourceModel::Name, RangeOfResource);
    }
    if (model.Boosters) {
        using Boosters::BoosterListModel;
        using Boosters::BoosterModel;
        AddAmounts(counts, model.Boosters->Boosters,
                   other != nullptr && other->Boosters ? &other->Boosters->Boosters : nullptr,
                   ListOf(text, "_boosters", BoosterListModel::kListKey), "_boosters", BoosterModel::kIdKey,
                   &BoosterModel::BoosterId, [](std::string_view) { return CountRange{}; });
    }
    return counts;
}

// Gives 3 for both 3 and 3.0, and nothing for 3.5, text or a number outside int.
std::optional<std::int64_t> WholeCount(const Host::Json& value) {
    // Other writers of documents may give a whole number a fraction of zero, which the reader takes.
    std::optional<std::int64_t> number;
    if (const auto* integer = value.As<std::int64_t>()) {
        number = *integer;
    } else if (const auto* real = value.As<double>();
               real != nullptr && std::trunc(*real) == *real && std::abs(*real) < 0x1p53) {
        number = static_cast<std::int64_t>(*real);
    }
    return number && std::in_range<int>(*number) ? number : std::nullopt;
}

// Nothing returned means that the value is fit; the message quotes at most 60 characters of it.
std::optional<std::string> CountProblem(const Host::Json& value, const CountRange& range) {
    if (const auto number = WholeCount(value); number && range.Holds(*number)) {
        return std::nullopt;
    }
    return fmt::format("expected a whole number from {} to {}, found {:.60}", range.min, range.max, value.ToString());
}

} // namespace M3Core
