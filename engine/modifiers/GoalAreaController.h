#pragma once

#include "engine/board/Forward.h"
#include "support/Event.h"

#include <string_view>

namespace Vesk::Modifiers {

class TaggedGoalArea;

/// The goal areas of a board, which share out its width anew when one of them is removed.
class GoalAreaController final : public Support::Object {
public:
    /// Comes before the others move.
    Support::Event<TaggedGoalArea&> GoalAreaRemoved;
    /// All that are left have moved. Not raised when none is left.
    Support::Event<> GoalAreasResized;

    explicit GoalAreaController(Board& board) : m_board(board) {}

    /// In the order in which they were built.
    [[nodiscard]] const std::vector<std::shared_ptr<TaggedGoalArea>>& GoalAreas() const { return m_goalAreas; }
    void AddGoalArea(std::shared_ptr<TaggedGoalArea> area) { m_goalAreas.push_back(std::move(area)); }
    [[nodiscard]] TaggedGoalArea* FindByTag(std::string_view tag) const;
    /// Does not call back for an unknown tag.
    void RemoveAreaAndRedimension(std::string_view tag, Callback callback);
    [[nodiscard]] Host::Vector2 GetReferenceSlotSize() const;

private:
    void Redimension(Callback callback);

    Board& m_board;
    std::vector<std::shared_ptr<TaggedGoalArea>> m_goalAreas;
};

} // namespace Vesk::Modifiers
