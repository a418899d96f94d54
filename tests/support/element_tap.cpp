#include "element_tap.h"

#include <platform/test/input.h>

void TapMiddleOf(const CeElement& element) {
    RECT at = element.bounds;
    element.MapFromPanel(at, false);
    platform::test::Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
}
