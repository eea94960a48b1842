#pragma once

#include "host/assets/Stored.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Base {

/// Lets a build force the backend's URL.
class EnvironmentSettings : public Host::Asset {
public:
    static constexpr std::string_view FolderName = "Environment/";
    static constexpr std::string_view FileName = "Environment";
    /// The name under which build scripts know the forced URL.
    static constexpr std::string_view EnvironmentUrlEnvironmentKey = "QZ_DEFAULT_ENVIRONMENT";

    /// An empty one when the content has none.
    [[nodiscard]] static EnvironmentSettings& Instance();

    [[nodiscard]] const std::string& EnvironmentUrl() const { return m_environmentUrl; }
    void SetEnvironmentUrl(std::string url) { m_environmentUrl = std::move(url); }

    void Describe(Host::Fields& fields) override;

private:
    std::string m_environmentUrl;
};

/// The names of the program's scenes, for tools.
class ScenesData : public Host::Asset {
public:
    static constexpr std::string_view FolderName = "ScenesData/";
    static constexpr std::string_view FileName = "ScenesData";

    /// An empty one when the content has none.
    [[nodiscard]] static ScenesData& Instance();

    [[nodiscard]] const std::vector<std::string>& ScenesNames() const { return m_scenesNames; }

    void Describe(Host::Fields& fields) override;

private:
    std::vector<std::string> m_scenesNames;
};

/// Where tools keep the framework's configuration within a project.
namespace ConfigPaths {

inline constexpr std::string_view VantorConfigPath = "Assets/Vantor/Config/";
inline constexpr std::string_view VantorConfigBuildServerOptionsPath = "Assets/Vantor/Config/BuildServerOptions/";
inline constexpr std::string_view VantorConfigBuildSetPath = "Assets/Vantor/Config/BuildSet/";
inline constexpr std::string_view VantorConfigEditorPath = "Assets/Vantor/Config/Editor/";
inline constexpr std::string_view VantorConfigResourcesPath = "Assets/Vantor/Config/Resources/";
inline constexpr std::string_view VantorConfigInstallersPath = "Assets/Vantor/Config/Resources/Installers/";

} // namespace ConfigPaths
} // namespace Orvane::Base
