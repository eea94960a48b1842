#include "game/core/data/GameDataLoader.h"

#include "framework/backend/login/ILogin.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/dependency/Services.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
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

void SetAside(const fs::path& file, const std::string& reason) {
    std::error_code error;
    fs::path aside = file.string() + ".unreadable";
    for (int number = 2; fs::exists(aside, error); ++number) {
        aside = file.string() + ".unreadable" + std::to_string(number);
    }
    fs::rename(file, aside, error);
    const std::string outcome = error ? "cannot be set aside either" : "is set aside as " + aside.filename().string();
    Host::LogWarning(file.string() + " cannot be read and " + outcome + ": " + reason);
}

/// False when the file is missing, or when it is unreadable and has been set aside.
bool ReadSaved(const fs::path& file, const std::function<void(const std::string&)>& read) {
    try {
        const auto text = Support::ReadFile(file);
        if (text) {
            read(*text);
        }
        return text.has_value();
    } catch (const Support::Exception& exception) {
        SetAside(file, exception.what());
        return false;
    }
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
    const auto model = std::make_shared<GameModel>();
    const bool found = ReadSaved(ModelFilePath(), [&](const std::string& text) {
        model->LoadFromJson(text);
        if (!model->Player) {
            throw Support::FormatException("it holds no player");
        }
    });
    return found ? model : nullptr;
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
    Support::WriteFileAtomically(path, text);
    return text;
}

Attr GameDataLoader::OnAutoSync() {
    const std::string text = m_gameModel->ToJson();
    try {
        Support::WriteFileAtomically(ModelFilePath(), text);
        m_savingFails = false;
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
    for (const std::string& identifier : m_gameConfig->GetConfigsPaths()) {
        SerializedConfig config;
        if (ReadSaved(SectionFile(ConfigPath(), identifier),
                      [&](const std::string& text) { Host::OverwriteFromFieldJson(config, text); })) {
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
        if (const std::string text = Host::ToFieldJson(config); Support::ReadFile(file) != text) {
            Support::WriteFileAtomically(file, text);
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
