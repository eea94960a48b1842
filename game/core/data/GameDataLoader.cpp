#include "game/core/data/GameDataLoader.h"

#include "framework/backend/login/ILogin.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/dependency/Services.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/Counts.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/store/StoreData.h"
#include "game/tutorial/TutorialData.h"
#include "host/Console.h"
#include "host/Runtime.h"
#include "host/assets/Fields.h"
#include "host/assets/Json.h"
#include "host/platform/Platform.h"
#include "host/platform/SaveOutcomes.h"
#include "host/platform/SavedFileWriter.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <map>
#include <unordered_map>
#include <unordered_set>

namespace GameData {
namespace {

using M3Core::GameModel;
using M3Core::SerializedConfig;
using Orvane::Attributes::Attr;
namespace fs = std::filesystem;

/// What the saves of the player's document report as, whoever the player is.
constexpr char kProgress[] = "the player's progress";

/// Only identifiers of our own sections come here, never one that the server made up.
fs::path SectionFile(const fs::path& folder, const std::string& identifier) {
    return (folder / identifier).replace_extension("json");
}

std::string RemoteText(const GameDataLoader::RemoteData& remote) {
    return remote ? Orvane::Attributes::JsonAttrSerializer().SerializeString(*remote) : "{}";
}

/// What the server's player document is called in messages.
constexpr char kServerDocument[] = "the server's player document";

/// Null for a text that is no such document. `skipped` tells of each member of the wrong kind.
std::shared_ptr<GameModel> ReadRemoteModel(const std::string& text, std::vector<std::string>& skipped) {
    const auto model = std::make_shared<GameModel>();
    try {
        skipped = Host::ReadFieldJson(*model, text, kServerDocument);
    } catch (const Support::Exception& exception) {
        Host::LogWarning(std::string("The server's player document is ignored: ") + exception.what());
        return nullptr;
    }
    return model;
}

/// The bytes that the player's document is saved as. What the device saves it must read back at the next start, or
/// that start would find no player, so a document from elsewhere is measured as these, whole as it would be saved.
std::string SavedForm(const GameModel& model) {
    return model.ToJson();
}

/// Whether the server's document, as the device would save it once its parts are filled and merged, lies past what a
/// read of the player's files takes back; it is then told as ignored.
bool TooLargeToSave(const GameModel& model) {
    const std::uintmax_t saved = Host::LargestSavedFileSize(SavedForm(model));
    if (saved <= Host::kLargestSavedFile) {
        return false;
    }
    Host::LogWarning(fmt::format("The server's player document is ignored: it would be saved at {} bytes, more than "
                                 "the {} that the game reads back",
                                 saved, Host::kLargestSavedFile));
    return true;
}

template <class T>
T& Deref(T& value) {
    return value;
}

template <class T>
T& Deref(const std::shared_ptr<T>& value) {
    return *value;
}

/// Why the server's value of a member is not whole, or nothing when it is. It is read again into the member, which
/// then holds what the server sent, as far as that reads. Members skipped within it count only unless `byItems`,
/// which tells of a list whose items are judged one by one.
std::optional<std::string> NotWhole(const Host::Fields::Field& field, const Host::Json* sent, const std::string& place,
                                    bool byItems) {
    if (sent == nullptr) {
        return fmt::format("The server's player document holds no {}", place);
    }
    Host::FieldReader reader(Host::FieldReader::Mode::Document, kServerDocument);
    const bool read = reader.ReadMember(place, field.value, *field.operations, *sent);
    const std::vector<std::string> skipped = reader.TakeSkipped();
    if (!read || (!byItems && !skipped.empty())) {
        return Support::Join(skipped, "; ");
    }
    return std::nullopt;
}

/// A list whose items are told apart by a name, and judged one by one against the device's item of that name.
struct NamedItems {
    std::string_view key;
    std::string_view nameKey;
};

/// Why the server's list of named items cannot be judged item by item, or nothing when it can: each item must be an
/// object that holds a name of its own, since an item without one has no item of the device to answer for it, and
/// taking the list would lose what the device holds under that name. Two items of one name make the list as broken,
/// since either could be the one meant.
std::optional<std::string> UnnamedItem(const Host::Json& sent, const NamedItems& items, const std::string& place) {
    const auto* list = sent.As<Host::Json::Array>();
    if (list == nullptr) {
        return std::nullopt;
    }
    std::unordered_set<std::string_view> names;
    names.reserve(list->size());
    for (const Host::Json& item : *list) {
        const std::string* name = M3Core::NameOfItem(item, items.nameKey);
        if (name == nullptr || name->empty()) {
            return fmt::format("The server's player document holds an item of {} without a name: {:.60}", place,
                               item.ToString());
        }
        if (!names.insert(*name).second) {
            return fmt::format("The server's player document holds two items of {} named {:.60}", place, *name);
        }
    }
    return std::nullopt;
}

/// Each member of a record of the server's document that the server left out, or sent as a value that does not read
/// whole, takes the value of the device's record, with a warning that names it. Without a record on the device, a
/// member of the wrong kind keeps what the reader left, and the warning is the reader's. True when the list `byItems`
/// is the server's, read as a whole, so that its items stand in the order that the server sent them.
template <class Record>
bool KeepMembersNotSent(Record& record, const Record* local, const Host::Json* sent, const std::string& place,
                        std::optional<NamedItems> byItems = std::nullopt) {
    bool itemsSent = false;
    const Host::Fields fields = Host::Fields::Of(record);
    const std::optional<Host::Fields> kept = local != nullptr ? std::optional(Host::Fields::Of(*local)) : std::nullopt;
    std::map<std::string_view, std::optional<std::string>> notWhole;
    for (const Host::Fields::Field& field : fields.All()) {
        const Host::Json* value = sent != nullptr ? sent->Find(field.key) : nullptr;
        const bool named = byItems && field.key == byItems->key;
        const std::string member = place + "." + std::string(field.key);
        std::optional<std::string> why = NotWhole(field, value, member, named);
        if (!why && named) {
            why = UnnamedItem(*value, *byItems, member);
        }
        notWhole[field.key] = std::move(why);
    }
    for (std::size_t index = 0; index < fields.All().size(); ++index) {
        const Host::Fields::Field& field = fields.All()[index];
        const bool named = byItems && field.key == byItems->key;
        const std::optional<std::string>& why = notWhole[field.key];
        // The seconds left and the last end of a timer go with its end: the server's with the server's end, even when
        // it left them out, and the device's with the device's.
        if (const std::optional<std::string_view> end = M3Core::EndKeptWith<Record>(field.key)) {
            if (!notWhole[*end]) {
                continue;
            }
            if (kept) {
                Host::FieldCopier copier;
                field.operations->copy(field.value, kept->All()[index].value, copier);
            }
            continue;
        }
        if (!why) {
            itemsSent = itemsSent || named;
            continue;
        }
        if (kept) {
            Host::FieldCopier copier;
            field.operations->copy(field.value, kept->All()[index].value, copier);
            Host::LogWarning(fmt::format("{}; the device's value is kept", *why));
        } else if (sent != nullptr && sent->Find(field.key) != nullptr) {
            Host::LogWarning(*why);
        }
    }
    return itemsSent;
}

/// The device's items of a named list by their names, the first of each name.
template <class Local, class Name>
auto ByName(const Local& local, const Name& nameOf) {
    using Item = std::remove_cvref_t<decltype(Deref(*local.begin()))>;
    std::unordered_map<std::string, const Item*> items;
    items.reserve(local.size());
    for (const auto& item : local) {
        if constexpr (requires { item == nullptr; }) {
            if (item == nullptr) {
                continue;
            }
        }
        items.try_emplace(nameOf(Deref(item)), &Deref(item));
    }
    return items;
}

/// The same for each item of a list whose items are told apart by a name, judged against the device's item of that
/// name. Only for a list that the server sent whole: one that was kept from the device holds the device's items, which
/// need not stand where the server's do.
template <class Items, class Local, class Name>
void KeepItemMembersNotSent(Items& items, const Local& local, const Host::Json& part, std::string_view key,
                            const std::string& place, const Name& nameOf) {
    const Host::Json* list = part.Find(key);
    const auto* sent = list != nullptr ? list->As<Host::Json::Array>() : nullptr;
    if (sent == nullptr || sent->size() != items.size()) {
        return;
    }
    const auto twins = ByName(local, nameOf);
    for (std::size_t index = 0; index < items.size(); ++index) {
        if constexpr (requires { items[index] == nullptr; }) {
            if (items[index] == nullptr) {
                continue;
            }
        }
        auto& item = Deref(items[index]);
        const auto twin = twins.find(nameOf(item));
        (void)KeepMembersNotSent(item, twin != twins.end() ? twin->second : nullptr, &(*sent)[index],
                                 place + "." + nameOf(item));
    }
}

/// Each item of the device that the server's list, sent whole, lacks: the server tells nothing of it, so it stays as
/// the device has it, after the server's items, with one warning for the list.
template <class Items, class Local, class Name, class Add>
void KeepItemsNotSent(const Items& items, const Local& local, const std::string& place, const Name& nameOf,
                      const Add& add) {
    std::unordered_set<std::string> sent;
    sent.reserve(items.size());
    for (const auto& item : items) {
        if constexpr (requires { item == nullptr; }) {
            if (item == nullptr) {
                continue;
            }
        }
        sent.insert(nameOf(Deref(item)));
    }
    std::vector<std::string> kept;
    for (const auto& item : local) {
        if constexpr (requires { item == nullptr; }) {
            if (item == nullptr) {
                continue;
            }
        }
        if (sent.insert(nameOf(Deref(item))).second) {
            kept.push_back(nameOf(Deref(item)));
            add(item);
        }
    }
    if (!kept.empty()) {
        Host::LogWarning(fmt::format("The server's player document holds no item of {} named {:.200}; the device's "
                                     "{} kept",
                                     place, Support::Join(kept, ", "), kept.size() == 1 ? "is" : "are"));
    }
}

/// A part that the server left out, or sent as a value that does not read whole, is the device's; of one that it
/// sent, each member that it did not send whole. True when the part's list `byItems` is the server's.
template <class Part>
bool KeepPartNotSent(std::shared_ptr<Part>& part, const std::shared_ptr<Part>& local, const Host::Json& document,
                     std::string_view key, std::optional<NamedItems> byItems = std::nullopt) {
    if (!local) {
        return false;
    }
    if (!part) {
        Host::FieldCopier copier;
        Host::CopyField(part, local, copier);
        Host::LogWarning(fmt::format("The server's player document holds no whole {}; the device's is kept", key));
        return false;
    }
    return KeepMembersNotSent(*part, local.get(), document.Find(key), std::string(key), byItems);
}

/// The ids of the products bought and what the purchases gave are one record, taken or kept whole: the server's when
/// it sent both whole, or the ids alone, as a record kept before the grants were holds them; else the device's.
void KeepRecordOfPurchases(std::shared_ptr<Store::StoreModel>& remote, const std::shared_ptr<Store::StoreModel>& local,
                           const Host::Json& document) {
    if (!local) {
        return;
    }
    const Host::Json* sent = document.Find(GameModel::kStoreKey);
    std::optional<std::string> why;
    if (!remote) {
        why = fmt::format("The server's player document holds no whole {}", GameModel::kStoreKey);
    }
    Store::StoreModel scratch;
    const Host::Fields fields = Host::Fields::Of(scratch);
    for (const Host::Fields::Field& field : fields.All()) {
        const Host::Json* value = sent != nullptr ? sent->Find(field.key) : nullptr;
        if (why || (value == nullptr && field.key == Store::StoreModel::kGrantsKey)) {
            continue;
        }
        why = NotWhole(field, value, fmt::format("{}.{}", GameModel::kStoreKey, field.key), false);
    }
    if (why) {
        Host::FieldCopier copier;
        Host::CopyField(remote, local, copier);
        Host::LogWarning(fmt::format("{}; the device's record of purchases is kept", *why));
    }
}

/// Where the server's document is further on than the device's, what it did not send whole stays as the device has
/// it: the rest is the server's.
void KeepLocalMembersOfServer(GameModel& remote, const Host::Json& document, const GameModel& local) {
    using M3Core::Boosters::BoosterListModel;
    using M3Core::Boosters::BoosterModel;
    using M3Core::GameResources::ResourceModel;
    using M3Core::GameResources::ResourcesListModel;
    using Tutorial::TutorialListModel;
    using Tutorial::TutorialModel;
    if (KeepPartNotSent(remote.Boosters, local.Boosters, document, "_boosters",
                        NamedItems{BoosterListModel::kListKey, BoosterModel::kIdKey})) {
        const auto nameOf = [](const BoosterModel& booster) { return booster.BoosterId; };
        auto& boosters = remote.Boosters->Boosters;
        KeepItemMembersNotSent(boosters, local.Boosters->Boosters, *document.Find("_boosters"),
                               BoosterListModel::kListKey, "_boosters", nameOf);
        KeepItemsNotSent(boosters, local.Boosters->Boosters, "_boosters._boosters", nameOf,
                         [&](const BoosterModel& booster) { boosters.push_back(booster); });
    }
    (void)KeepPartNotSent(remote.Lives, local.Lives, document, "_lives");
    (void)KeepPartNotSent(remote.Player, local.Player, document, "_player");
    if (KeepPartNotSent(remote.Resources, local.Resources, document, "_resources",
                        NamedItems{ResourcesListModel::kListKey, ResourceModel::kNameKey})) {
        const auto nameOf = [](const ResourceModel& resource) { return resource.Name; };
        auto& resources = remote.Resources->Resources;
        KeepItemMembersNotSent(resources, local.Resources->Resources, *document.Find("_resources"),
                               ResourcesListModel::kListKey, "_resources", nameOf);
        KeepItemsNotSent(resources, local.Resources->Resources, "_resources._resources", nameOf,
                         [&](const ResourceModel& resource) { resources.push_back(resource); });
    }
    if (KeepPartNotSent(remote.TutorialList, local.TutorialList, document, "_tutorialList",
                        NamedItems{TutorialListModel::kListKey, TutorialModel::kIdKey})) {
        const auto nameOf = [](const TutorialModel& tutorial) { return tutorial.TutorialId(); };
        TutorialListModel& tutorials = *remote.TutorialList;
        KeepItemMembersNotSent(tutorials.Tutorials(), local.TutorialList->Tutorials(), *document.Find("_tutorialList"),
                               TutorialListModel::kListKey, "_tutorialList", nameOf);
        KeepItemsNotSent(tutorials.Tutorials(), local.TutorialList->Tutorials(), "_tutorialList._tutorials", nameOf,
                         [&](const std::shared_ptr<TutorialModel>& tutorial) {
                             std::shared_ptr<TutorialModel> copy;
                             Host::FieldCopier copier;
                             Host::CopyField(copy, tutorial, copier);
                             tutorials.AddTutorial(std::move(copy));
                         });
    }
    KeepRecordOfPurchases(remote.Store, local.Store, document);
    (void)KeepPartNotSent(remote.Levels, local.Levels, document, "_levels");
    (void)KeepPartNotSent(remote.Settings, local.Settings, document, "_settings");
}

/// The counts that a document's text holds as whole numbers outside the values that the game keeps them in, each
/// told as the reader tells a member that it skips. One that its type cannot hold, the reader skips already.
std::vector<std::string> CountsOutOfRange(M3Core::GameModel& model, const Host::Json& document,
                                          const std::string& name) {
    std::vector<std::string> lines;
    for (const M3Core::DocumentCount& count : M3Core::CountsOf(model, &document)) {
        const Host::Json* value = count.sent;
        if (value == nullptr || !M3Core::WholeCount(*value)) {
            continue;
        }
        if (const auto problem = M3Core::CountProblem(*value, count.range)) {
            lines.push_back(
                fmt::format("{}: {}: {}; the member {} is skipped", name, count.place, *problem, count.place));
        }
    }
    return lines;
}

/// Each count of the server's document that is not one the game keeps, or that its reader dropped, keeps the value
/// of the device's document, with a warning; without one it is brought into its range. The rest is the server's.
void KeepLocalCountsOfServer(M3Core::GameModel& remote, const Host::Json& document, M3Core::GameModel* local) {
    for (const M3Core::DocumentCount& count : M3Core::CountsOf(remote, &document, local)) {
        const Host::Json* value = count.sent;
        // One that its reader dropped is told of, and kept from the device, with the other members.
        if (value == nullptr || (local != nullptr && !M3Core::WholeCount(*value))) {
            continue;
        }
        const auto problem = M3Core::CountProblem(*value, count.range);
        if (!problem) {
            // Also where the reader skipped the list around it.
            *count.value = static_cast<int>(*M3Core::WholeCount(*value));
            continue;
        }
        const int* kept = count.twin;
        if (kept != nullptr) {
            *count.value = *kept;
        } else if (const auto whole = M3Core::WholeCount(*value)) {
            *count.value = count.range.Clamp(*whole);
        }
        Host::LogWarning(fmt::format("The server's player document holds {} that the game does not keep ({}); {} {}",
                                     count.place, *problem, kept != nullptr ? "the device's value is kept:" : "it is",
                                     *count.value));
    }
}

void TakeCountdown(M3Core::StoredCountdown to, M3Core::StoredCountdown from) {
    to.end = from.end;
    to.left = from.left;
    to.lastEnd = from.lastEnd;
    to.bootEnd = from.bootEnd;
    to.boot = from.boot;
}

/// What one purchase that the server's document does not hold gave, added to it: the coins and the boosters where the
/// server's count is the one taken, since one kept from the device holds what the purchase gave already, and the
/// periods as the device has them where they end later, since the device's ends hold what the purchase added.
void Give(GameModel& remote, GameModel& local, const Store::PurchaseGrant& grant,
          const std::unordered_set<std::string>& taken) {
    const M3Core::CountRange amounts;
    const auto fromServer = [&](std::string_view part, std::string_view name) {
        return taken.contains(fmt::format("{}.{}._amount", part, name));
    };
    if (grant.Coins > 0 && remote.Resources &&
        fromServer("_resources", M3Core::GameResources::ResourcesManager::kCoinsResource)) {
        auto& resources = remote.Resources->Resources;
        auto coins =
            std::ranges::find(resources, std::string_view(M3Core::GameResources::ResourcesManager::kCoinsResource),
                              &M3Core::GameResources::ResourceModel::Name);
        if (coins == resources.end()) {
            coins = resources.insert(resources.end(), {M3Core::GameResources::ResourcesManager::kCoinsResource, 0});
        }
        coins->Amount = amounts.Clamp(std::int64_t{coins->Amount} + grant.Coins);
    }
    if (remote.Boosters) {
        for (const Store::BoosterGrant& given : grant.Boosters) {
            if (remote.Boosters->Find(given.BoosterId) != nullptr && !fromServer("_boosters", given.BoosterId)) {
                continue;
            }
            M3Core::Boosters::BoosterModel& booster = remote.Boosters->FindOrAdd(given.BoosterId);
            booster.Amount = amounts.Clamp(std::int64_t{booster.Amount} + std::max(given.Amount, 0));
            booster.UnlockedOnStore = true;
        }
    }
    if (grant.InfiniteLives > 0 && remote.Lives && local.Lives &&
        local.Lives->TimeStampInfiniteLives > remote.Lives->TimeStampInfiniteLives) {
        TakeCountdown(remote.Lives->InfiniteLives(), local.Lives->InfiniteLives());
    }
    if (grant.Semidurables > 0 && remote.Boosters && local.Boosters) {
        for (M3Core::Boosters::BoosterModel& kept : local.Boosters->Boosters) {
            const M3Core::Boosters::BoosterModel* found = remote.Boosters->Find(kept.BoosterId);
            if (found == nullptr || kept.TimestampSemidurable > found->TimestampSemidurable) {
                M3Core::Boosters::BoosterModel& booster = remote.Boosters->FindOrAdd(kept.BoosterId);
                TakeCountdown(booster.Semidurable(), kept.Semidurable());
                booster.UnlockedOnStore = booster.UnlockedOnStore || kept.UnlockedOnStore;
            }
        }
    }
}

/// The ids of the purchases that a document's record holds, as it was sent: the one reader of the record, for a
/// server's document and for one that the backend took alike.
std::unordered_set<std::string> PurchasesHeld(const Host::Json& document) {
    std::unordered_set<std::string> held;
    const Host::Json* store = document.Find(GameModel::kStoreKey);
    const Host::Json* grants = store != nullptr ? store->Find(Store::StoreModel::kGrantsKey) : nullptr;
    const auto* list = grants != nullptr ? grants->As<Host::Json::Array>() : nullptr;
    for (const Host::Json& grant : list != nullptr ? *list : Host::Json::Array{}) {
        if (const std::string* id = M3Core::NameOfItem(grant, Store::PurchaseGrant::kPurchaseIdKey);
            id != nullptr && !id->empty()) {
            held.insert(*id);
        }
    }
    return held;
}

/// Each purchase of the device that the server's document does not hold, told by its id: the server has not heard of
/// it, so what the player paid for stays theirs, and the record goes on with it. One that a server's document has
/// counted already is there, whatever the record beside it holds, so it gives nothing again. A purchase recorded before
/// its id was kept cannot be told, and its document's record tells it alone.
void KeepPurchasesNotHeld(GameModel& remote, const Host::Json& document, GameModel& local) {
    if (!remote.Store || !local.Store) {
        return;
    }
    std::unordered_set<std::string> taken;
    for (const M3Core::DocumentCount& count : M3Core::CountsOf(remote, &document)) {
        if (count.sent != nullptr && !M3Core::CountProblem(*count.sent, count.range)) {
            taken.insert(count.place);
        }
    }
    std::unordered_set<std::string> held = PurchasesHeld(document);
    std::unordered_set<std::string> recorded;
    for (const Store::PurchaseGrant& grant : remote.Store->ProductsBoughtGrants) {
        recorded.insert(grant.PurchaseId);
    }
    std::vector<std::string> kept;
    for (const Store::PurchaseGrant& grant : local.Store->ProductsBoughtGrants) {
        if (grant.PurchaseId.empty() || grant.CarriedToServer || !held.insert(grant.PurchaseId).second) {
            continue;
        }
        Give(remote, local, grant, taken);
        if (!recorded.contains(grant.PurchaseId)) {
            remote.Store->MarkProductAsBought(grant);
        }
        kept.push_back(std::to_string(grant.Id));
    }
    if (!kept.empty()) {
        Host::LogWarning(fmt::format("The server's player document does not hold {} made on this device (of the "
                                     "store's items {:.200}); what {} gave is kept",
                                     kept.size() == 1 ? "a purchase" : fmt::format("{} purchases", kept.size()),
                                     Support::Join(kept, ", "), kept.size() == 1 ? "it" : "they"));
    }
}

/// Every purchase in the record of a server's document that the player goes on with, as the server sent it, is in a
/// server's document. One that the merge added is not until the backend takes a document holding it: that document may
/// never reach the server, and a later one that never counted the purchase must give it.
void MarkCarriedToServer(GameModel& remote, const Host::Json& document) {
    if (!remote.Store) {
        return;
    }
    const std::unordered_set<std::string> held = PurchasesHeld(document);
    for (Store::PurchaseGrant& grant : remote.Store->ProductsBoughtGrants) {
        grant.CarriedToServer = grant.CarriedToServer || (!grant.PurchaseId.empty() && held.contains(grant.PurchaseId));
    }
}

/// What became of a save of the player's document, for the window to tell while the saves fail.
void HearProgressSaved(const Host::SaveOutcome& outcome) {
    Host::SaveOutcomes& outcomes = Host::GetSaveOutcomes();
    if (outcome.Saved()) {
        outcomes.Saved(kProgress);
    } else if (outcome.told) {
        // Told already, such as by the save that found the data folder gone.
        outcomes.Failed(kProgress, "");
    } else {
        outcomes.Failed(kProgress, "Your progress cannot be saved on this device. " + outcome.failure);
    }
}

/// Whether the file and its last good copy both hold the text, and no save of the file waits to change that; a file
/// that cannot be read does not.
bool IsSavedAs(const fs::path& file, const std::string& text) {
    if (Host::GetSavedFileWriter().Holds(file)) {
        return false;
    }
    try {
        return Support::ReadFile(file, text.size()) == text &&
               Support::ReadFile(Host::LastGoodCopyOf(file), text.size()) == text;
    } catch (const Support::IOException&) {
        return false;
    }
}

/// Whether neither the file nor its last good copy is there, nor a save of the file waits; a file that cannot be looked
/// at may be there.
bool IsAbsentWithItsCopy(const fs::path& file) {
    if (Host::GetSavedFileWriter().Holds(file)) {
        return false;
    }
    for (const fs::path& path : {file, Host::LastGoodCopyOf(file)}) {
        std::error_code unknown;
        if (fs::symlink_status(path, unknown).type() != fs::file_type::not_found) {
            return false;
        }
    }
    return true;
}

/// When the file or its last good copy was last written, whichever is later; nothing when neither can be told.
std::optional<fs::file_time_type> LastWritten(const fs::path& file) {
    std::optional<fs::file_time_type> last;
    for (const fs::path& path : {file, Host::LastGoodCopyOf(file)}) {
        std::error_code unknown;
        if (const fs::file_time_type written = fs::last_write_time(path, unknown); !unknown) {
            last = std::max(last.value_or(written), written);
        }
    }
    return last;
}

/// Whether the device wrote the document after the other one. A device plays under one identity at a time, so the
/// one written last holds where the player is.
bool WrittenAfter(const fs::path& document, const fs::path& other) {
    const std::optional<fs::file_time_type> written = LastWritten(document);
    const std::optional<fs::file_time_type> otherWritten = LastWritten(other);
    return written && otherWritten && *written > *otherWritten;
}

/// Keeps the document of the current identity beside it, as a document that is not read, before a newer one of the
/// device takes its place: nothing of a player's is deleted.
void SetAsideOlderDocument(std::uint64_t current) {
    const fs::path file = GameDataLoader::ModelFilePath();
    try {
        const std::optional<std::string> bytes = Support::ReadFile(file, Host::kLargestSavedFile);
        const std::optional<fs::path> aside = bytes ? Host::SetAsideRefused(file, *bytes) : std::nullopt;
        Host::LogWarning(fmt::format("The document that the device kept for the identity {} is older than the one "
                                     "that it played on past it{}",
                                     current, aside ? ", and is kept as " + aside->filename().string() : ""));
    } catch (const Support::IOException& failure) {
        Host::LogWarning(
            fmt::format("The older document of the identity {} cannot be kept: {}", current, failure.what()));
    }
}

std::vector<SerializedConfig> ValuesOf(const GameDataLoader::SerializedConfigs& configs) {
    const auto values = configs | std::views::values;
    return {values.begin(), values.end()};
}

} // namespace

void GameDataLoader::Init() {
    m_gameModel = Host::DeepCopy(*m_gameModelTemplate);
    m_gameConfig = m_gameConfigTemplate->MakeClone();
}

fs::path GameDataLoader::JsonPath() {
    return Host::GetPlatform().persistentDataPath / "SavedData";
}

fs::path GameDataLoader::UserJsonPath() {
    const auto login = Orvane::Dependency::Services::Resolve<Orvane::Login::ILoginData>();
    return JsonPath() / std::to_string(login ? login->UserId() : 0);
}

void GameDataLoader::RemoveUnfinishedWrites() {
    Support::RemoveUnfinishedWrites(UserJsonPath());
    Support::RemoveUnfinishedWrites(ConfigPath());
}

void GameDataLoader::LoadModel(const RemoteData& remoteAttrModel) {
    MoveProgressOfReplacedIdentity();
    if (const auto model = GetFinalModel(remoteAttrModel)) {
        model->FillAbsentParts(*Host::DeepCopy(*m_gameModelTemplate));
        m_gameModel = model;
    }
}

std::shared_ptr<GameModel> GameDataLoader::GetFinalModel(const RemoteData& remoteAttrModel) const {
    switch (ModelLoadingMode) {
    case ConfigLoadingMode::UseNewest: {
        std::shared_ptr<GameModel> local = GetSavedModel();
        const auto login = Orvane::Dependency::Services::Resolve<Orvane::Login::ILoginData>();
        if (!local && m_moved && m_moved->model && m_moved->userId == (login ? login->UserId() : 0)) {
            local = Host::DeepCopy(*m_moved->model);
        }
        const std::string text = RemoteText(remoteAttrModel);
        std::vector<std::string> skipped;
        const std::shared_ptr<GameModel> chosen = MergeModels(local, ReadRemoteModel(text, skipped));
        if (chosen && chosen != local) {
            CheckServerDocument(*chosen, text, skipped, local.get());
            if (TooLargeToSave(*chosen)) {
                return local;
            }
        } else {
            Host::WarnOfSkippedMembers(skipped);
        }
        return chosen;
    }
    case ConfigLoadingMode::Saved: return GetSavedModel();
    case ConfigLoadingMode::Remote: {
        const std::string text = RemoteText(remoteAttrModel);
        std::vector<std::string> skipped;
        const std::shared_ptr<GameModel> remote = ReadRemoteModel(text, skipped);
        if (remote) {
            CheckServerDocument(*remote, text, skipped, nullptr);
        }
        return remote && !TooLargeToSave(*remote) ? remote : nullptr;
    }
    default: return nullptr;
    }
}

// What the server did not send whole is the device's, and so is what each purchase of the device that the server does
// not hold gave; where the device has nothing, the parts come from the template, and their counts are checked as the
// server's are.
void GameDataLoader::CheckServerDocument(GameModel& remote, const std::string& text,
                                         const std::vector<std::string>& skipped, GameModel* local) const {
    const Host::Json document = Host::Json::Parse(text);
    if (local != nullptr) {
        KeepLocalMembersOfServer(remote, document, *local);
    } else {
        Host::WarnOfSkippedMembers(skipped);
    }
    remote.FillAbsentParts(*Host::DeepCopy(*m_gameModelTemplate));
    KeepLocalCountsOfServer(remote, document, local);
    if (local != nullptr) {
        KeepPurchasesNotHeld(remote, document, *local);
    }
    MarkCarriedToServer(remote, document);
}

void GameDataLoader::HearDocumentTaken(const Attr& document) {
    if (!m_gameModel || !m_gameModel->Store) {
        return;
    }
    const std::unordered_set<std::string> taken =
        PurchasesHeld(Host::Json::Parse(Orvane::Attributes::JsonAttrSerializer().SerializeString(document)));
    bool marked = false;
    for (Store::PurchaseGrant& grant : m_gameModel->Store->ProductsBoughtGrants) {
        if (!grant.CarriedToServer && !grant.PurchaseId.empty() && taken.contains(grant.PurchaseId)) {
            grant.CarriedToServer = true;
            marked = true;
        }
    }
    if (marked) {
        // At once, rather than at the next save: a kill before that would leave the purchase unmarked on the device,
        // and a later document that counts it without its record would give it again.
        Host::GetSavedFileWriter().Save(ModelFilePath(), SavedForm(*m_gameModel), std::nullopt, HearProgressSaved);
    }
}

void GameDataLoader::MoveProgressOfReplacedIdentity() {
    const auto login = Orvane::Dependency::Services::Resolve<Orvane::Login::ILogin>();
    const std::uint64_t replaced = login ? login->ReplacedUserId() : 0;
    const std::uint64_t current = login ? login->UserId() : 0;
    if (replaced == 0 || replaced == current || Host::GetSavedFileWriter().Holds(ModelFilePath())) {
        // A document being written under the current identity tells the login when it is there.
        return;
    }
    const fs::path file = JsonPath() / std::to_string(replaced) / ModelFilePath().filename();
    const bool heldHere = !IsAbsentWithItsCopy(ModelFilePath());
    // A document of the current identity that the device wrote before its last one of the old identity is older than
    // where the player is, as a kill of an earlier version left it: the copy made under the new identity, and the
    // preferences still on the old one, on which the player played on.
    if (IsAbsentWithItsCopy(file) || (heldHere && !WrittenAfter(file, ModelFilePath()))) {
        // The old identity has no document to move, or the current one has its own.
        login->ForgetReplacedUser(replaced);
        return;
    }
    const std::shared_ptr<GameModel> model = GetSavedModel(file);
    if (!model) {
        // It cannot be read now; a later start tries again.
        return;
    }
    Host::LogWarning(fmt::format("The login gave up the identity {} of a player who has only played on this device; "
                                 "the progress kept for it goes on under the new identity {}",
                                 replaced, current));
    // What the device must remember to move the progress is on the disk before anything is written under the new
    // identity: a kill in between would leave the next start on the old identity, without the mark, beside a copy
    // under the new one that it plays past.
    try {
        login->StoreIdentity();
    } catch (const Support::IOException& failure) {
        Host::LogWarning(std::string("The identity given up cannot be stored before its progress moves: ") +
                         failure.what());
    }
    if (heldHere) {
        SetAsideOlderDocument(current);
    }
    m_moved = std::make_shared<MovedProgress>(MovedProgress{.userId = current, .model = model});
    const std::weak_ptr<MovedProgress> moved = m_moved;
    // The login is held weakly: a save that ends after the game has gone must not bring the services back.
    const std::weak_ptr<Orvane::Login::ILogin> heldLogin = login;
    Host::GetSavedFileWriter().Save(ModelFilePath(), model->ToJson(), std::nullopt,
                                    [moved, heldLogin, replaced, current](const Host::SaveOutcome& outcome) {
                                        HearProgressSaved(outcome);
                                        const auto login = heldLogin.lock();
                                        if (outcome.Saved() && login && login->UserId() == current) {
                                            login->ForgetReplacedUser(replaced);
                                        }
                                        if (const auto written = moved.lock(); written && outcome.Saved()) {
                                            written->model = nullptr;
                                        }
                                    });
}

std::shared_ptr<GameModel> GameDataLoader::GetSavedModel(const fs::path& file) {
    std::shared_ptr<GameModel> model;
    const Host::SavedFileReader reader{
        .read =
            [&](const std::string& text, const std::string& name) {
                auto read = std::make_shared<GameModel>();
                std::vector<std::string> skipped = Host::ReadFieldJson(*read, text, name);
                if (!read->Player) {
                    throw Support::FormatException("it holds no player");
                }
                // The game never writes such a count, so it is damage that a whole copy repairs.
                for (std::string& line : CountsOutOfRange(*read, Host::Json::Parse(text), name)) {
                    skipped.push_back(std::move(line));
                }
                model = std::move(read);
                return skipped;
            },
        .readOver =
            [&](const std::string& text, const std::string& name) {
                const auto read = Host::DeepCopy(*model);
                (void)Host::ReadFieldJson(*read, text, name);
                const Host::Json document = Host::Json::Parse(text);
                for (const M3Core::DocumentCount& count : M3Core::CountsOf(*read, &document, model.get())) {
                    if (count.sent != nullptr && count.twin != nullptr &&
                        M3Core::CountProblem(*count.sent, count.range)) {
                        *count.value = *count.twin;
                    }
                }
                model = read;
                return model->ToJson();
            },
    };
    return Host::GoOnFrom(Host::ReadSavedFile(file, reader)) ? model : nullptr;
}

std::shared_ptr<GameModel> GameDataLoader::MergeModels(std::shared_ptr<GameModel> local,
                                                       std::shared_ptr<GameModel> remote) {
    const bool hasLocal = local && local->Player;
    if (remote && remote->Player && (!hasLocal || remote->Player->Level > local->Player->Level)) {
        return remote;
    }
    return hasLocal ? local : nullptr;
}

std::string GameDataLoader::SerializeModelToJson(const fs::path& path, bool prettyPrint) const {
    std::string text = m_gameModel->ToJson(prettyPrint);
    Host::GetSavedFileWriter().Save(path, text, std::nullopt, HearProgressSaved);
    return text;
}

Attr GameDataLoader::OnAutoSync() {
    std::string text = SavedForm(*m_gameModel);
    if (KeepTimes && (std::exchange(m_keepTimes, false) || text != m_lastSaved)) {
        KeepTimes();
        text = SavedForm(*m_gameModel);
    }
    m_lastSaved = text;
    // Whatever becomes of the save, the server's copy may be the only one, so the document is sent all the same.
    Host::GetSavedFileWriter().Save(ModelFilePath(), text, std::nullopt, HearProgressSaved);
    return Orvane::Attributes::JsonAttrParser().ParseString(text).value();
}

void GameDataLoader::GetFinalConfig(const RemoteData& remoteAttrConfigs) {
    const SerializedConfigs remote = ConvertRemoteConfigs(remoteAttrConfigs);
    switch (ConfigurationLoadingMode) {
    case ConfigLoadingMode::UseNewest:
        m_gameConfig->LoadFromJson(ValuesOf(MergeConfigs(GetSavedConfigs(), remote)), false);
        break;
    case ConfigLoadingMode::Saved: m_gameConfig->LoadFromJson(ValuesOf(GetSavedConfigs()), true); break;
    case ConfigLoadingMode::Remote: m_gameConfig->LoadFromJson(ValuesOf(remote), true); break;
    case ConfigLoadingMode::DataAssets: break;
    }
}

GameDataLoader::SerializedConfigs GameDataLoader::GetSavedConfigs() const {
    SerializedConfigs configs;
    for (const auto& [identifier, section] : m_gameConfig->GetAllConfigs()) {
        SerializedConfig config;
        const auto read = [&](const std::string& text, const std::string& name) {
            SerializedConfig saved;
            std::vector<std::string> skipped = Host::ReadFieldJson(saved, text, name);
            // Its data is applied only later, but data that is cut short or holds a member of the wrong kind damages
            // the file as much as the members around it do, and its last good copy is then the one to read.
            for (std::string& line : Host::ReadFieldJson(*Host::DeepCopy(*section), saved.Data, name + " Data")) {
                skipped.push_back(std::move(line));
            }
            config = std::move(saved);
            return skipped;
        };
        // The section's own members lie in the text of its data: each that reads whole comes from the file, and the
        // copy keeps the others.
        const auto readOver = [&](const std::string& text, const std::string& name) {
            SerializedConfig own;
            (void)Host::ReadFieldJson(own, text, name);
            Host::Json data = Host::Json::Parse(config.Data);
            const Host::Json ownData = Host::Json::Parse(own.Data);
            // Both were read as sections, so both are objects.
            for (const Host::Json::Member& member : *ownData.As<Host::Json::Object>()) {
                const std::string alone = Host::Json(Host::Json::Object{member}).ToString();
                if (Host::ReadFieldJson(*Host::DeepCopy(*section), alone, name + " Data").empty()) {
                    data[member.key] = member.value;
                }
            }
            (void)Host::ReadFieldJson(config, text, name);
            config.Data = data.ToString();
            return Host::ToFieldJson(config);
        };
        if (Host::GoOnFrom(
                Host::ReadSavedFile(SectionFile(ConfigPath(), identifier), {.read = read, .readOver = readOver}))) {
            configs.Add(identifier, std::move(config));
        }
    }
    return configs;
}

GameDataLoader::SerializedConfigs GameDataLoader::ConvertRemoteConfigs(const RemoteData& remoteConfig) {
    SerializedConfigs configs;
    const Attr references = remoteConfig ? (*remoteConfig)["game"]["References"] : Attr();
    for (const Attr& element : references.AsList()) {
        const SerializedConfig config{element["Identifier"].ToValue<std::string>(), element["Version"].ToLong(),
                                      element["Data"].ToValue<std::string>()};
        if (!configs.TryAdd(config.Identifier, config)) {
            Host::LogWarning("The server repeats the configuration section \"" + config.Identifier + "\".");
        }
    }
    return configs;
}

GameDataLoader::SerializedConfigs GameDataLoader::MergeConfigs(SerializedConfigs local,
                                                               const SerializedConfigs& remote) {
    for (const auto& [identifier, config] : remote) {
        const SerializedConfig* saved = local.Find(identifier);
        local.Set(identifier, saved != nullptr ? SerializedConfig::GetNewer(*saved, config) : config);
    }
    return local;
}

void GameDataLoader::SerializeCurrentConfigToJson(const fs::path& folder) const {
    // A start that finds no file of a section reads the one that the game brings, so a section that holds just that
    // needs no file; the others are written only when they change, since each write waits for the disk.
    std::map<std::string, std::string> shipped;
    for (const SerializedConfig& config : m_gameConfigTemplate->ToJson()) {
        shipped.emplace(config.Identifier, Host::ToFieldJson(config));
    }
    // One line tells a save of the configuration that fails, as when the first section's save stopped the others.
    const auto told = std::make_shared<bool>(false);
    for (const SerializedConfig& config : m_gameConfig->ToJson()) {
        const fs::path file = SectionFile(folder, config.Identifier);
        const std::string text = Host::ToFieldJson(config);
        const auto ships = shipped.find(config.Identifier);
        if (IsSavedAs(file, text) || (ships != shipped.end() && ships->second == text && IsAbsentWithItsCopy(file))) {
            continue;
        }
        Host::GetSavedFileWriter().Save(file, text, std::nullopt, [told](const Host::SaveOutcome& outcome) {
            // One told already, such as that the data folder has gone, is left out as the log leaves it out.
            if (!outcome.Saved() && !outcome.told && !std::exchange(*told, true)) {
                Host::LogException(Support::IOException(outcome.failure), "saving the configuration");
            }
        });
    }
}

void GameDataLoader::SerializeTemplateConfigToJson(const fs::path& folder, bool prettyPrint) const {
    for (const SerializedConfig& config : m_gameConfigTemplate->ToJson(prettyPrint)) {
        Support::WriteFileAtomically(SectionFile(folder, config.Identifier), config.Data);
    }
}

void GameDataLoader::CopyCurrentConfigToTemplates() {
    if (m_gameConfig) {
        m_gameConfigTemplate->LoadFromJson(m_gameConfig->ToJson(), true);
    }
}

void GameDataLoader::CopyTemplatesConfigToCurrent() {
    if (m_gameConfig) {
        m_gameConfig->LoadFromJson(m_gameConfigTemplate->ToJson(), true);
    }
}

void GameDataLoader::Describe(Host::Fields& fields) {
    fields("gameModelTemplate", m_gameModelTemplate);
    fields("gameConfigTemplate", m_gameConfigTemplate);
}

void GameDataLoader::OnLoaded() {
    if (!m_gameModelTemplate || !m_gameConfigTemplate) {
        throw Host::ContentError("", "expected a gameModelTemplate and a gameConfigTemplate");
    }
}

} // namespace GameData
