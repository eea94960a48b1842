#pragma once

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/effects/AEffect.h"
#include "engine/effects/PieceBehaviour.h"
#include "engine/view/ITransform.h"
#include "engine/view/animation/AnimationData.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Testing {

using testing::ElementsAre;
using testing::IsEmpty;
using Vesk::Direction;
using Vesk::Vector2Int;

/// The view that was hung under this one last.
inline Vesk::ViewRef LastChildOf(Vesk::ViewRef view) {
    return view->GetChild(view->ChildCount() - 1);
}

/// An animation that remembers its runs, and lasts for its duration.
class Probe final : public Vesk::Data::Piece::Animation::AnimationData {
public:
    using Played = Vesk::Data::Piece::Animation::AnimationRun;

    mutable std::vector<Played> runs;

private:
    Support::Coroutine Animate(Played run) const override {
        runs.push_back(run);
        co_yield Vesk::Utils::WaitForTime(Duration());
    }
};

/// Adds to a board or level fixture the means to write effects and behaviours as content does.
/// They can name the fixture's kinds as "Pieces/S" or "Blockers/I", and `probe` as "Probe".
template <class Base>
class WithEffects : public Base {
protected:
    using BlockerType = EngineContent::BlockerType;
    using PieceType = EngineContent::PieceType;

    WithEffects() { Host::GetResources().Add("Probe", probe); }

    /// `keys` are the members of a JSON object, without its braces.
    template <class T>
    static Host::AssetPtr<T> Make(const std::string& type, const std::string& keys = {}) {
        return Host::FromContentJson<Host::AssetPtr<T>>(
            fmt::format(R"({{"$type": "{}"{}{}}})", type, keys.empty() ? "" : ",", keys));
    }

    static void Give(BlockerType& kind, const std::string& type, const std::string& keys = {}) {
        auto behaviours = kind.Behaviours();
        behaviours.push_back(Make<Vesk::Data::Blocker::ABlockerBehaviour>("Vesk.Data.Blocker." + type, keys));
        kind.SetBehaviours(behaviours);
    }

    static void Give(PieceType& kind, const std::string& type, const std::string& keys = {}) {
        auto behaviours = kind.Behaviours();
        behaviours.push_back(
            Make<Vesk::Data::Piece::Behaviour::PieceBehaviour>("Vesk.Data.Piece.Behaviour." + type, keys));
        kind.SetBehaviours(behaviours);
    }

    /// A layer that effects break, and that is never protected.
    BlockerType& AddLayer(char letter, int weight = 1) {
        BlockerType& kind = this->AddBlockerKind(letter, weight);
        kind.SetDestroyBySpecial(true);
        kind.SetInitialProtectTime(-1);
        kind.SetDelayProtectTime(-1);
        return kind;
    }

    BlockerType& AddWideLayer(char letter, Vector2Int size) {
        BlockerType& kind = AddLayer(letter);
        kind.SetMultislot(true);
        kind.SetSize(size);
        return kind;
    }

    Vesk::Data::TemplateRef AddTemplate(const std::string& path, const std::string& keys = R"("tag": "")") {
        this->WriteContent(path, R"({"$type": "Template", )" + keys + "}");
        return Host::GetResources().LoadTemplate(path);
    }

    /// Hits the cell as an effect would, and lets no time pass.
    void Strike(Vector2Int coords) {
        const Vesk::SlotList selection{&this->SlotAt(coords)};
        selection.front()->ActivateByEffect(1, &selection, nullptr);
    }

    /// Plays a move to its end, in which nothing happens but for hits on these cells.
    void MakeMove(std::initializer_list<Vector2Int> struck = {}) {
        this->Events().Board.OnDestabilized(true, true);
        this->GetBoard().SetIsIdling(false);
        for (const Vector2Int& coords : struck) {
            Strike(coords);
        }
        this->RunUntilIdle();
    }

    /// How often the letter is in the board's picture.
    [[nodiscard]] int CountOf(char letter) const {
        int count = 0;
        for (const std::string& row : this->Picture()) {
            count += static_cast<int>(std::ranges::count(row, letter));
        }
        return count;
    }

    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
};

} // namespace Testing
