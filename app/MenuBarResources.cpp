/*
 * Loads the menu bar's tooltip texts into a global array of fixed-size buffers and adds the
 * toolbar bitmap that suits the display to a bar; BuildMenuBarTooltips replaces any earlier array
 * and FreeMenuBarTooltips releases it.
 */
#include <app/MenuBarResources.h>

#include <app/AppContext.h>
#include <context/DisplayState.h>
#include <context/StringIds.h>

#include <foundation/SystemServices.h>

#include <platform/menubar.h>
#include <platform/resource.h>

LPWSTR* g_MenuBarTooltips = nullptr;

namespace {

constexpr int kTooltipLength = 32;
constexpr int kImageCount = 25;

}  // namespace

void BuildMenuBarTooltips() {
    // A previous array is freed first, so calling this again does not leak the old buffers.
    FreeMenuBarTooltips();
    g_MenuBarTooltips = new LPWSTR[kMenuBarTooltipCount];
    for (int i = 0; i < kMenuBarTooltipCount; ++i) {
        // Zero-filled, so the skipped positions 3 and 5 and any string that fails to load stay
        // empty; LoadStringW truncates each text to 32 characters.
        g_MenuBarTooltips[i] = new wchar_t[kTooltipLength + 1]();
        if (i == 3 || i == 5) continue;
        // By this formula positions 7 and 8 both read kTextFirstTooltip + 7.
        const UINT id = i <= 7 ? kTextFirstTooltip + i : kTextFirstTooltip + i - 1;
        LoadStringW(g_Instance, id, g_MenuBarTooltips[i], kTooltipLength + 1);
    }
}

void FreeMenuBarTooltips() {
    if (!g_MenuBarTooltips) return;
    for (int i = 0; i < kMenuBarTooltipCount; ++i) delete[] g_MenuBarTooltips[i];
    delete[] g_MenuBarTooltips;
    g_MenuBarTooltips = nullptr;
}

int AddMenuBarBitmap(HWND bar) {
    if (DisplayState::IsVga()) return CommandBar_AddBitmap(bar, g_Instance, 136, kImageCount, 32, 32);
    return CommandBar_AddBitmap(bar, g_Instance, IsOsVersionAtLeast4() ? 135 : 137, kImageCount, 16, 16);
}
