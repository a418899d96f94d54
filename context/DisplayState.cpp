#include <context/DisplayState.h>

#include <context/StoredDate.h>

DisplayState g_DisplayState;
int g_WorkAreaWidth = 240;
int g_WorkAreaHeight = 320;

DisplayState::DisplayState() = default;

void DisplayState::Reset() {
    DWORD now = DateToStoredHours(CeDateTime::GetCurrentTime());
    periodStart = 0;
    periodEnd = now / 24 * 24 + 24;
    currentTransactionId = 0;
    categoryKind = 'A';
    accountOrder = 2;
    currentAccountId = static_cast<DWORD>(-1);
    displayScale = IsVga() ? 2 : 1;
    currentCategoryId = 0;
}

bool DisplayState::IsVga() {
    if (g_WorkAreaWidth == 640) {
        g_WorkAreaHeight = 480;
        return true;
    }
    return g_WorkAreaWidth == 480 && (g_WorkAreaHeight == 640 || g_WorkAreaHeight == 480);
}
