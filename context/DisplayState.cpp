/*
 * Holds the one shared DisplayState and the work-area size, and keeps two popup menus in step with
 * the selection. Each selection setter stores the id, then enables or grays fixed item ids on the
 * menu given to SetSelectionMenus; until that menu is set, the setter only stores the id.
 */
#include <context/DisplayState.h>

#include <context/StoredDate.h>

#include <foundation/StaticOrder.h>

#include <platform/menu.h>

#include <initializer_list>

DisplayState g_DisplayState PURSA_STATIC_RANK(kStaticRankDisplayState);
int g_WorkAreaWidth = 240;
int g_WorkAreaHeight = 320;

DisplayState::DisplayState() = default;

void DisplayState::Reset() {
    DWORD now = DateToStoredHours(CeDateTime::GetCurrentTime());
    periodStart = 0;
    // Rounds the current hour down to midnight and adds one day: hour 1000 gives 984 + 24 = 1008.
    periodEnd = now / 24 * 24 + 24;
    currentTransactionId = 0;
    categoryKind = 'A';
    accountOrder = 2;
    currentAccountId = static_cast<DWORD>(-1);
    displayScale = IsVga() ? 2 : 1;
    currentCategoryId = 0;
}

namespace {

void EnableItems(HMENU menu, std::initializer_list<UINT> items, bool enable) {
    if (!menu) return;
    for (UINT item : items) EnableMenuItem(menu, item, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

void DisplayState::SetSelectionMenus(HMENU accountMenu, HMENU categoryMenu) {
    accountMenu_ = accountMenu;
    categoryMenu_ = categoryMenu;
}

void DisplayState::SetCurrentAccountId(DWORD id) {
    currentAccountId = id;
    EnableItems(accountMenu_, {5, 6, 8, 9}, id != 0 && id != static_cast<DWORD>(-1));
}

void DisplayState::SetCurrentCategoryId(DWORD id) {
    currentCategoryId = id;
    EnableItems(categoryMenu_, {6, 7}, id != 0);
}

bool DisplayState::IsVga() {
    // A 640-wide area also overwrites the stored height with 480, so any later reader of the
    // height sees that value.
    if (g_WorkAreaWidth == 640) {
        g_WorkAreaHeight = 480;
        return true;
    }
    return g_WorkAreaWidth == 480 && (g_WorkAreaHeight == 640 || g_WorkAreaHeight == 480);
}
