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
        // What the device saves it must read back at the next start, or that start would find no player.
        if (const std::size_t saved = model->ToJson().size(); saved > Host::kLargestSavedFile) {
            throw Support::FormatException(fmt::format("it would be saved at {} bytes, more than the {} that the game "
                                                       "reads back",
                                                       saved, Host::kLargestSavedFile));
        }
    } catch (const Support::Exception& exception) {
        Host::LogWarning(std::string("The server's player document is ignored: ") + exception.what());
        return nullptr;
    }
    return model;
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
/// taking the list would lose what the device holds under that name.
std::optional<std::string> UnnamedItem(const Host::Json& sent, const NamedItems& items, const std::string& place) {
    const auto* list = sent.As<Host::Json::Array>();
    if (list == nullptr) {
        return std::nullopt;
    }
    for (const Host::Json& item : *list) {
        const Host::Json* name = item.Find(items.nameKey);
        const std::string* text = name != nullptr ? name->As<std::string>() : nullptr;
        if (text == nullptr || text->empty()) {
            return fmt::format("The server's player document holds an item of {} without a name: {:.60}", place,
                               item.ToString());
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
    for (std::size_t index = 0; index < items.size(); ++index) {
        if constexpr (requires { items[index] == nullptr; }) {
            if (items[index] == nullptr) {
                continue;
            }
        }
        auto& item = Deref(items[index]);
        const auto twin = std::ranges::find_if(local, [&](const auto& other) {
            if constexpr (requires { other == nullptr; }) {
                if (other == nullptr) {
                    return false;
                }
            }
            return nameOf(Deref(other)) == nameOf(item);
        });
        (void)KeepMembersNotSent(item, twin != local.end() ? &Deref(*twin) : nullptr, &(*sent)[index],
                                 place + "." + nameOf(item));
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

/// Where the server's document is further on than the device's, what it did not send whole stays as the device has
/// it: the rest is the server's.
void KeepLocalMembersOfServer(GameModel& remote, const Host::Json& document, const GameModel& local) {
    if (KeepPartNotSent(remote.Boosters, local.Boosters, document, "_boosters",
                        NamedItems{"_boosters", "_boosterId"})) {
        KeepItemMembersNotSent(remote.Boosters->Boosters, local.Boosters->Boosters, *document.Find("_boosters"),
                               "_boosters", "_boosters", [](const auto& booster) { return booster.BoosterId; });
    }
    (void)KeepPartNotSent(remote.Lives, local.Lives, document, "_lives");
    (void)KeepPartNotSent(remote.Player, local.Player, document, "_player");
    if (KeepPartNotSent(remote.Resources, local.Resources, document, "_resources", NamedItems{"_resources", "_name"})) {
        KeepItemMembersNotSent(remote.Resources->Resources, local.Resources->Resources, *document.Find("_resources"),
                               "_resources", "_resources", [](const auto& resource) { return resource.Name; });
    }
    if (KeepPartNotSent(remote.TutorialList, local.TutorialList, document, "_tutorialList",
                        NamedItems{"_tutorials", "_tutorialId"})) {
        KeepItemMembersNotSent(remote.TutorialList->Tutorials(), local.TutorialList->Tutorials(),
                               *document.Find("_tutorialList"), "_tutorials", "_tutorialList",
                               [](const auto& tutorial) { return tutorial.TutorialId(); });
    }
    (void)KeepPartNotSent(remote.Store, local.Store, document, "_store");
    (void)KeepPartNotSent(remote.Levels, local.Levels, document, "_levels");
    (void)KeepPartNotSent(remote.Settings, local.Settings, document, "_settings");
}

/// The counts that a document's text holds as whole numbers outside the values that the game keeps them in, each
/// told as the reader tells a member that it skips. One that its type cannot hold, the reader skips already.
std::vector<std::string> CountsOutOfRange(M3Core::GameModel& model, const Host::Json& document,
                                          const std::string& name) {
    std::vector<std::string> lines;
    for (const M3Core::DocumentCount& count : M3Core::CountsOf(model)) {
        const Host::Json* value = count.locate(document);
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
    for (const M3Core::DocumentCount& count : M3Core::CountsOf(remote)) {
        const Host::Json* value = count.locate(document);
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
        const int* kept = local != nullptr ? count.find(*local) : nullptr;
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
    if (const auto model = GetFinalModel(remoteAttrModel)) {
        model->FillAbsentParts(*Host::DeepCopy(*m_gameModelTemplate));
        m_gameModel = model;
    }
}

std::shared_ptr<GameModel> GameDataLoader::GetFinalModel(const RemoteData& remoteAttrModel) const {
    switch (ModelLoadingMode) {
    case ConfigLoadingMode::UseNewest: {
        std::shared_ptr<GameModel> local = GetSavedModel();
        if (!local) {
            local = GetModelOfReplacedIdentity();
        }
        const std::string text = RemoteText(remoteAttrModel);
        std::vector<std::string> skipped;
        const std::shared_ptr<GameModel> chosen = MergeModels(local, ReadRemoteModel(text, skipped));
        if (chosen && chosen != local) {
            CheckServerDocument(*chosen, text, skipped, local.get());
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
        return remote;
    }
    default: return nullptr;
    }
}

// What the server did not send whole is the device's; where the device has nothing, the parts come from the template,
// and their counts are checked as the server's are.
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
}

std::shared_ptr<GameModel> GameDataLoader::GetModelOfReplacedIdentity() {
    const auto login = Orvane::Dependency::Services::Resolve<Orvane::Login::ILogin>();
    const std::uint64_t replaced = login ? login->ReplacedUserId() : 0;
    if (replaced == 0 || replaced == login->UserId() || !IsAbsentWithItsCopy(ModelFilePath())) {
        return nullptr;
    }
    const fs::path file = JsonPath() / std::to_string(replaced) / ModelFilePath().filename();
    auto model = GetSavedModel(file);
    if (model) {
        Host::LogWarning(fmt::format("The backend refused the identity {} of a player who has only played on this "
                                     "device; the progress kept for it goes on under the new identity {}",
                                     replaced, login->UserId()));
        // At once, so that the next start finds it under the new identity whatever this one does.
        Host::GetSavedFileWriter().Save(ModelFilePath(), model->ToJson(), std::nullopt, HearProgressSaved);
    }
    return model;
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
                for (const M3Core::DocumentCount& count : M3Core::CountsOf(*read)) {
                    const Host::Json* value = count.locate(document);
                    const int* copied = count.find(*model);
                    if (value != nullptr && copied != nullptr && M3Core::CountProblem(*value, count.range)) {
                        *count.value = *copied;
                    }
                }
                model = read;
                return model->ToJson();
            },
    };
    return Host::ReadSavedFile(file, reader) ? model : nullptr;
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
    std::string text = m_gameModel->ToJson();
    if (KeepTimes && (std::exchange(m_keepTimes, false) || text != m_lastSaved)) {
        KeepTimes();
        text = m_gameModel->ToJson();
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
        if (Host::ReadSavedFile(SectionFile(ConfigPath(), identifier), {.read = read, .readOver = readOver})) {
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
