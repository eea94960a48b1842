#include "game/economy/Counts.h"

#include "game/core/data/GameModel.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "host/assets/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace M3Core {
namespace {

/// The item of a part's list whose `idKey` is `id`, as {"_resources": {"_resources": [{"_name": "Coins"}]}} holds it.
const Host::Json* ItemOf(const Host::Json& document, std::string_view part, std::string_view idKey,
                         std::string_view id) {
    const Host::Json* owner = document.Find(part);
    const Host::Json* list = owner != nullptr ? owner->Find(part) : nullptr;
    const auto* items = list != nullptr ? list->As<Host::Json::Array>() : nullptr;
    if (items == nullptr) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(*items, [&](const Host::Json& item) {
        const Host::Json* name = item.Find(idKey);
        return name != nullptr && name->As<std::string>() != nullptr && *name->As<std::string>() == id;
    });
    return found != items->end() ? &*found : nullptr;
}

const Host::Json* MemberOf(const Host::Json* object, std::string_view key) {
    return object != nullptr ? object->Find(key) : nullptr;
}

DocumentCount PlayerCount(Player::PlayerModel& player, int Player::PlayerModel::* member, std::string key) {
    return {.place = "_player." + key,
            .value = &(player.*member),
            .find = [member](GameModel& other) { return other.Player ? &((*other.Player).*member) : nullptr; },
            .locate = [key](const Host::Json& document) { return MemberOf(document.Find("_player"), key); }};
}

} // namespace

int CountRange::Clamp(std::int64_t value) const {
    return static_cast<int>(std::clamp(value, min, max));
}

CountRange RangeOfResource(std::string_view name) {
    return name == GameResources::ResourcesManager::kLivesResource ? CountRange{.max = kMostLives} : CountRange{};
}

std::vector<DocumentCount> CountsOf(GameModel& model) {
    std::vector<DocumentCount> counts;
    if (model.Player) {
        counts.push_back(PlayerCount(*model.Player, &Player::PlayerModel::Level, "_level"));
        counts.push_back(PlayerCount(*model.Player, &Player::PlayerModel::LevelAttempts, "_levelAttempts"));
    }
    if (model.Lives) {
        counts.push_back(
            {.place = "_lives._maxLives",
             .range = {.min = 1, .max = kMostLives},
             .value = &model.Lives->MaxLives,
             .find = [](GameModel& other) { return other.Lives ? &other.Lives->MaxLives : nullptr; },
             .locate = [](const Host::Json& document) { return MemberOf(document.Find("_lives"), "_maxLives"); }});
    }
    if (model.Resources) {
        for (GameResources::ResourceModel& resource : model.Resources->Resources) {
            const std::string name = resource.Name;
            counts.push_back({.place = "_resources." + name + "._amount",
                              .range = RangeOfResource(name),
                              .value = &resource.Amount,
                              .find = [name](GameModel& other) -> int* {
                                  if (!other.Resources) {
                                      return nullptr;
                                  }
                                  auto& all = other.Resources->Resources;
                                  const auto found = std::ranges::find(all, name, &GameResources::ResourceModel::Name);
                                  return found != all.end() ? &found->Amount : nullptr;
                              },
                              .locate =
                                  [name](const Host::Json& document) {
                                      return MemberOf(ItemOf(document, "_resources", "_name", name), "_amount");
                                  }});
        }
    }
    if (model.Boosters) {
        for (Boosters::BoosterModel& booster : model.Boosters->Boosters) {
            const std::string id = booster.BoosterId;
            counts.push_back({.place = "_boosters." + id + "._amount",
                              .value = &booster.Amount,
                              .find = [id](GameModel& other) -> int* {
                                  Boosters::BoosterModel* found = other.Boosters ? other.Boosters->Find(id) : nullptr;
                                  return found != nullptr ? &found->Amount : nullptr;
                              },
                              .locate =
                                  [id](const Host::Json& document) {
                                      return MemberOf(ItemOf(document, "_boosters", "_boosterId", id), "_amount");
                                  }});
        }
    }
    return counts;
}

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

std::optional<std::string> CountProblem(const Host::Json& value, const CountRange& range) {
    if (const auto number = WholeCount(value); number && range.Holds(*number)) {
        return std::nullopt;
    }
    return fmt::format("expected a whole number from {} to {}, found {:.60}", range.min, range.max, value.ToString());
}

} // namespace M3Core
