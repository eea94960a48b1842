#pragma once

#include "engine/data/modifiers/ModifierData.h"
#include "engine/modifiers/IModifier.h"
#include "engine/view/IBoardView.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/engine/BoardTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>

namespace Testing {

/// Lets the letters of a drawn board place modifiers that are written as content writes them.
template <class Base>
class WithModifiers : public Base {
protected:
    WithModifiers() {
        for (int index = 0; index < 4; ++index) {
            WriteView(index, R"("components": {"SpriteRenderer": {}})");
        }
        this->Settings().SetInitialSpeed(10);
    }

    /// The template that every kind has at that index. It is named after the index.
    void WriteView(int index, std::string_view fields) {
        this->WriteContent(fmt::format("Views/{}", index), fmt::format(R"({{"$type": "Template", {}}})", fields));
    }

    void Place(char letter, std::string_view family, std::string_view placement = {}, std::string_view kind = {}) {
        const auto more = [](std::string_view fields) { return fields.empty() ? "" : ", " + std::string(fields); };
        const std::string path = fmt::format("Modifiers/{}", ++m_kinds);
        this->WriteContent(path, fmt::format(R"({{"$type": "Vesk.Data.Modifiers.{}TypeData",
            "modifierTemplate": ["Views/0", "Views/1", "Views/2", "Views/3"]{}}})",
                                             family, more(kind)));
        this->WriteContent(path + "Level", fmt::format(R"({{"$type": "LevelData", "grid": ["X"], "stages": [{{}}],
            "legend": {{"X": {{"modifiers": [{{"type": "{}"{}}}]}}}}}})",
                                                       path, more(placement)));
        const auto level = Host::GetResources().Load<Vesk::Data::LevelData>(path + "Level");
        this->AddModifier(letter, level->GetSlot(0, 0)->Modifiers().at(0));
    }

    template <class Modifier = Vesk::Modifiers::IModifier>
    [[nodiscard]] Modifier* ModifierAt(Vesk::Vector2Int coords) const {
        return this->SlotAt(coords).template FindModifier<Modifier>();
    }

    /// Hits a cell as an effect would.
    void Strike(Vesk::Vector2Int coords) {
        const Vesk::SlotList selection{&this->SlotAt(coords)};
        this->SlotAt(coords).ActivateByEffect(1, &selection, nullptr);
    }

    /// What the level announces when the board has settled after one of the player's moves.
    void EndMove() { this->Events().Board.OnStartedIdling(true); }

    /// The template's index and the angle, counter-clockwise from 0 to 359, as in "2@90".
    [[nodiscard]] static std::string Look(Vesk::ViewRef view, Vesk::ViewRef turned = nullptr) {
        const long angle = std::lround(Host::ToEuler((turned ? turned : view)->Rotation()).z) % 360;
        return fmt::format("{}@{}", view->Name().front(), angle);
    }

    /// Of the modifiers that leave a cell from now on.
    [[nodiscard]] const int& CountDestroyed() {
        m_watch = this->Events().Modifier.Destroyed.Subscribe([this](auto&) { ++m_destroyed; });
        return m_destroyed;
    }

private:
    int m_kinds = 0;
    int m_destroyed = 0;
    Support::Subscription m_watch;
};

using ModifierTest = WithModifiers<BoardTest>;

} // namespace Testing
