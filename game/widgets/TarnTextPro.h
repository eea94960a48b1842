#pragma once

#include "framework/ui/widgets/QZText.h"

namespace Orvane::GUIControl {

/// The game's label. A text set with `SetText` shows at once; while there is a key, the next change of language shows
/// the key's translation again.
class TarnTextPro : public QZText {};

} // namespace Orvane::GUIControl
