/*
 * Plays levels on a single `Level` object and updates it until the component is destroyed. `Awake`
 * settles the variant first, because the first run creates the level from it and later runs reuse
 * that level.
 */
#include "engine/level/tools/DefaultLevelRunner.h"

#include "engine/level/Level.h"
#include "engine/level/LevelFactories.h"
#include "engine/level/tools/DebugOverlay.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"

namespace Vesk {

void DefaultLevelRunner::Describe(Host::Fields& fields) {
    fields("m_levelToRunOnPlayMode", m_levelToRunOnPlayMode);
}

void DefaultLevelRunner::Awake() {
    // Without settings the variant stays at its default, `Match3`.
    if (const auto settings = Host::GetResources().Load<Data::SettingsData>("SettingsData")) {
        m_gameType = settings->GetGameType();
    }
    if (m_levelToRunOnPlayMode) {
        RunLevelFromPlayMode(m_levelToRunOnPlayMode);
    }
}

void DefaultLevelRunner::RunLevelWhenPlayModeStarts(Host::AssetPtr<Data::LevelData> levelData) {
    m_levelToRunOnPlayMode = std::move(levelData);
}

void DefaultLevelRunner::RunLevelFromPlayMode(Host::AssetPtr<Data::LevelData> levelData) {
    if (!m_level) {
        m_level = m_gameType == GameType::Match2 ? Match2Factory::CreateLevel() : Match3Factory::CreateLevel();
        m_overlay = DebugOverlay::CreateObject();
    }
    m_level->Build(std::move(levelData), &Owner());
    m_level->Play();
}

void DefaultLevelRunner::Update() {
    // The copy keeps the level alive through this update, even if `OnDestroy` empties the field
    // meanwhile.
    if (const auto level = m_level) {
        level->Update();
        if (m_overlay) {
            m_overlay->DrawDebugOverlay(*level);
        }
    }
}

void DefaultLevelRunner::OnDestroy() {
    // The field is emptied before `Dispose`, so code that this calls finds no level here.
    if (const auto level = std::exchange(m_level, nullptr)) {
        level->Dispose();
    }
    if (m_overlay) {
        Host::Destroy(&m_overlay->Owner());
    }
}

} // namespace Vesk
