#pragma once

#include "framework/core/attributes/Attr.h"
#include "game/core/data/GameConfig.h"
#include "game/core/data/GameModel.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace GameData {

/// Owns the current player document and configuration. It chooses them from the content, the device and the server,
/// and writes them to the player's folder.
class GameDataLoader : public Host::Asset {
public:
    enum class ConfigLoadingMode { UseNewest, DataAssets, Saved, Remote };

    using SerializedConfigs = Support::OrderedMap<std::string, M3Core::SerializedConfig>;
    using RemoteData = std::optional<Orvane::Attributes::AttrDic>;

    /// Not stored: a loader always starts with the newest of everything.
    ConfigLoadingMode ModelLoadingMode = ConfigLoadingMode::UseNewest;
    ConfigLoadingMode ConfigurationLoadingMode = ConfigLoadingMode::UseNewest;

    /// Starts over with working copies of the templates.
    void Init();
    [[nodiscard]] const std::shared_ptr<M3Core::GameModel>& GetGameModel() const { return m_gameModel; }
    [[nodiscard]] const std::shared_ptr<M3Core::GameConfig>& GetGameConfig() const { return m_gameConfig; }
    /// The game's own configuration, which its content brings.
    [[nodiscard]] const std::shared_ptr<M3Core::GameConfig>& GetGameConfigTemplate() const {
        return m_gameConfigTemplate;
    }

    /// They follow the user who is logged in at that moment.
    [[nodiscard]] static std::filesystem::path JsonPath();
    [[nodiscard]] static std::filesystem::path UserJsonPath();
    [[nodiscard]] static std::filesystem::path ConfigPath() { return UserJsonPath() / "Config"; }
    [[nodiscard]] static std::filesystem::path ModelFilePath() { return UserJsonPath() / "model.json"; }
    /// Removes what writes that an earlier run cut short left in the folders of the player who is logged in.
    static void RemoveUnfinishedWrites();

    void LoadModel(const RemoteData& remoteAttrModel);
    /// Null when the current document should stay.
    [[nodiscard]] std::shared_ptr<M3Core::GameModel> GetFinalModel(const RemoteData& remoteAttrModel) const;
    /// Null when there is none. A file that cannot be understood is set aside, never deleted, and its last good copy
    /// is read in its place.
    [[nodiscard]] static std::shared_ptr<M3Core::GameModel> GetSavedModel() { return GetSavedModel(ModelFilePath()); }
    [[nodiscard]] static std::shared_ptr<M3Core::GameModel> GetSavedModel(const std::filesystem::path& file);
    /// Has the document that the device kept for an identity that the login gave up for a new one go on under the new
    /// one, when that has none on the device, or one that the device wrote before it, which is set aside: it is the
    /// same player's, who has only played here. The login stores the old identity before anything is written under
    /// the new one, and forgets it only once the document is written there, so that a kill at any moment has the next
    /// start, offline or online, move it. It runs before a document is chosen, once the login has settled on an
    /// identity, so that the identities that a login tries on the way get no copy.
    void MoveProgressOfReplacedIdentity();
    /// The backend has taken that document: the purchases in its record are in the server's document from now on.
    void HearDocumentTaken(const Orvane::Attributes::Attr& document);
    /// The one whose player is further, taken whole; the local one of equals. Null when neither has a player.
    [[nodiscard]] static std::shared_ptr<M3Core::GameModel> MergeModels(std::shared_ptr<M3Core::GameModel> local,
                                                                        std::shared_ptr<M3Core::GameModel> remote);
    std::string SerializeModelToJson(const std::filesystem::path& path, bool prettyPrint) const;
    std::string SaveModelLocally() const { return SerializeModelToJson(ModelFilePath(), false); }
    /// Saves the document, and returns it for the server. Whether the save worked goes to `Host::GetSaveOutcomes`.
    [[nodiscard]] Orvane::Attributes::Attr OnAutoSync();
    /// Writes into the document what changes only as time goes by, such as the seconds that a timer has left. A save
    /// runs it when it is asked for, or when something else in the document changed, so that time going by alone
    /// sends the server nothing new.
    std::function<void()> KeepTimes;
    /// Has the next save keep the times, whether or not anything else changed.
    void KeepTimesAtNextSave() { m_keepTimes = true; }

    void LoadConfig(const RemoteData& remoteAttrConfigs) { GetFinalConfig(remoteAttrConfigs); }
    void GetFinalConfig(const RemoteData& remoteAttrConfigs);
    [[nodiscard]] SerializedConfigs GetSavedConfigs() const;
    [[nodiscard]] static SerializedConfigs ConvertRemoteConfigs(const RemoteData& remoteConfig);
    [[nodiscard]] static SerializedConfigs MergeConfigs(SerializedConfigs local, const SerializedConfigs& remote);
    void SaveConfigLocally() const { SerializeCurrentConfigToJson(ConfigPath()); }
    void SerializeCurrentConfigToJson(const std::filesystem::path& folder) const;
    void SerializeTemplateConfigToJson(const std::filesystem::path& folder, bool prettyPrint) const;
    void CopyCurrentConfigToTemplates();
    void CopyTemplatesConfigToCurrent();

    void Describe(Host::Fields& fields) override;
    void OnLoaded() override;

private:
    void CheckServerDocument(M3Core::GameModel& remote, const std::string& text,
                             const std::vector<std::string>& skipped, M3Core::GameModel* local) const;

    Host::AssetPtr<M3Core::GameModel> m_gameModelTemplate;
    std::shared_ptr<M3Core::GameConfig> m_gameConfigTemplate;
    std::shared_ptr<M3Core::GameModel> m_gameModel;
    std::shared_ptr<M3Core::GameConfig> m_gameConfig;
    bool m_keepTimes = false;
    /// A document on its way to the folder of the identity, which the choice reads while it is written.
    struct MovedProgress {
        std::uint64_t userId = 0;
        std::shared_ptr<const M3Core::GameModel> model;
    };
    std::shared_ptr<MovedProgress> m_moved;
    /// The document as the last save wrote it.
    std::string m_lastSaved;
};

} // namespace GameData
