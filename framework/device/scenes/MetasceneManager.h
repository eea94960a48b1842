#pragma once

#include "host/assets/Stored.h"

#include <vector>

namespace Orvane::ScenesManagement {

/// A scene as content names it.
using SceneField = std::string;

/// A main scene and those that are loaded on top of it.
class MetaSceneAsset : public Host::Asset {
public:
    SceneField MainScene;
    std::vector<SceneField> SceneNames;

    void Describe(Host::Fields& fields) override;
};

class MetasceneManager : public Host::Asset {
public:
    /// Replaces the open scenes.
    static void LoadMetaScene(const MetaSceneAsset& metaScene);
};

} // namespace Orvane::ScenesManagement
