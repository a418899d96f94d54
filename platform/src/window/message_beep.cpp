// MessageBeep: the device's beep, counted so that tests can hear it.
#include <platform/input.h>
#include <platform/test/input.h>

namespace {
int g_beeps = 0;
}

BOOL MessageBeep(UINT) {
    ++g_beeps;
    return TRUE;
}

namespace platform::test {

int BeepCount() { return g_beeps; }

void ResetBeepCount() { g_beeps = 0; }

}  // namespace platform::test
