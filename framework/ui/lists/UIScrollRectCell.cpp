/*
 * Numbers items from 1 with a counter per runtime; a cell without data reports 0.
 */
#include "framework/ui/lists/UIScrollRectCell.h"

#include "host/PerRuntime.h"

namespace Orvane::GUIControl {

namespace {

struct Identities {
    int last = 0;
};

} // namespace

UIScrollRectCellData::UIScrollRectCellData() : UID(++Host::PerRuntime<Identities>().last), m_identity(UID) {}

} // namespace Orvane::GUIControl
