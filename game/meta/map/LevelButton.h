#pragma once

#include "game/widgets/Buttons.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// Opens its level's pre-level popup, or tells why it cannot.
class LevelButton : public UI::PPButton {
public:
    static constexpr int kNoMoreLevels = -1;

    /// On the map the label is the bare number.
    void Initialize(int level, bool onMap);
    void OnClick();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    static constexpr const char* kFunnelAction = "node_click";

    void SendFunnel(GameManager& game) const;

    Host::Ref<Host::Text> m_levelText;
    int m_level = kNoMoreLevels;
};

namespace Match3MapUtils {

/// Opens the pre-level popup of a level that has been built. A replay shows whether the attempt cost a life.
void OpenStartMatch3Popup(int levelIndex, bool replay, bool shouldLoseLife);

/// Makes a level the current one, builds it and opens its popup. False when there is no such level.
bool OpenLevel(int levelIndex);

} // namespace Match3MapUtils
} // namespace M3Core
