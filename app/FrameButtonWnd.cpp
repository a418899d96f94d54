#include <app/FrameButtonWnd.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <framework/CeScreen.h>

void FrameButtonWnd::OnLButtonUp(WPARAM, UINT, UINT, bool& handled) {
    // The button control releases its capture and pushed look on its own release.
    DefaultProc();
    handled = true;
    ScreenManager& screens = g_AppContext.GetScreenManager();
    if (CeScreen* screen = screens.GetScreen(screens.GetCurrentScreenId())) screen->OnFrameButton();
}
