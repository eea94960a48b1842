#include "game/core/data/GameDataLoader.h"

#include "framework/backend/login/ILogin.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/dependency/Services.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/assets/Json.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"

namespace GameData {
namespace {

using M3Core::GameModel;
using M3Core::SerializedConfig;
using Orvane::Attributes::Attr;
namespace fs = std::filesystem;

/// Only identifiers of our own sections come here, never one that the server made up.
fs::path SectionFile(const fs::path& folder, const std::string& identifier) {
    return (folder / identifier).replace_extension("json");
}

std::shared_ptr<GameModel> ReadRemoteModel(const GameDataLoader::RemoteData& remote) {
    const auto model = std::make_shared<GameModel>();
    try {
        model->LoadFromJson(remote ? Orvane::Attributes::JsonAttrSerializer().SerializeString(*remote) : "{}");
    } catch (const Support::Exception& exception) {
        Host::LogWarning(std::string("The server's player document is ignored: ") + exception.what());
        return nullptr;
    }
    return model;
}

/// Whether the file and its last good copy both hold the text; a file that cannot be read does not.
bool IsSavedAs(const fs::path& file, const std::string& text) {
    try {
        return Support::ReadFile(file, text.size()) == text &&
               Support::ReadFile(Host::LastGoodCopyOf(file), text.size()) == text;
    } catch (const Support::IOException&) {
        return false;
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
    if (const auto model = GetFinalModel(remoteAttrModel)) {
        model->FillAbsentParts(*Host::DeepCopy(*m_gameModelTemplate));
        m_gameModel = model;
    }
}

std::shared_ptr<GameModel> GameDataLoader::GetFinalModel(const RemoteData& remoteAttrModel) const {
    switch (ModelLoadingMode) {
    case ConfigLoadingMode::UseNewest: return MergeModels(GetSavedModel(), ReadRemoteModel(remoteAttrModel));
    case ConfigLoadingMode::Saved: return GetSavedModel();
    case ConfigLoadingMode::Remote: return ReadRemoteModel(remoteAttrModel);
    default: return nullptr;
    }
}

std::shared_ptr<GameModel> GameDataLoader::GetSavedModel() {
    std::shared_ptr<GameModel> model;
    const Host::SavedFileReader reader{
        .read =
            [&](const std::string& text, const std::string& name) {
                auto read = std::make_shared<GameModel>();
                std::vector<std::string> skipped = Host::ReadFieldJson(*read, text, name);
                if (!read->Player) {
                    throw Support::FormatException("it holds no player");
                }
                model = std::move(read);
                return skipped;
            },
        .readOver =
            [&](const std::string& text, const std::string& name) {
                const auto read = Host::DeepCopy(*model);
                (void)Host::ReadFieldJson(*read, text, name);
                model = read;
                return model->ToJson();
            },
    };
    return Host::ReadSavedFile(ModelFilePath(), reader) ? model : nullptr;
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
    Host::WriteSavedFile(path, text);
    return text;
}

Attr GameDataLoader::OnAutoSync() {
    const std::string text = m_gameModel->ToJson();
    try {
        Host::WriteSavedFile(ModelFilePath(), text);
        m_savingFails = false;
    } catch (const Support::RepeatedIOException&) {
        // Told already, such as by the save that found the data folder gone.
        m_savingFails = true;
    } catch (const Support::IOException& exception) {
        // The server's copy is then the only one, so the document is still sent.
        if (!std::exchange(m_savingFails, true)) {
            Host::LogError(std::string("Your progress cannot be saved on this device. ") + exception.what());
        }
    }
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
    for (const SerializedConfig& config : m_gameConfig->ToJson()) {
        const fs::path file = SectionFile(folder, config.Identifier);
        // Most starts change nothing, and each write waits for the disk.
        const std::string text = Host::ToFieldJson(config);
        if (!IsSavedAs(file, text)) {
            Host::WriteSavedFile(file, text);
        }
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
