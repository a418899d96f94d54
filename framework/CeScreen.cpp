/*
 * Provides the shared behaviour of a screen. Edit commands go to whichever window has the focus.
 * Pop-up placement maps an element's frame to the screen, checks it against the work area, and
 * stores the result in popupX and popupY for a later ShowPanels in mode 1. OnShow stretches the
 * background window over the work area, and most command hooks do nothing here.
 */
#include "framework/CeScreen.h"

#include "framework/CeBackgroundWnd.h"
#include "framework/CeElement.h"
#include "framework/CeElementPanel.h"
#include "framework/CeHelpViewer.h"
#include "framework/CeInPlaceEdit.h"

#include <context/DisplayState.h>

#include <platform/controls.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/shell.h>
#include <platform/window.h>

CeScreen::~CeScreen() {
    // Only the two arrays are freed, not the panels or elements they point to.
    delete[] panels;
    delete[] elements;
}

CeElementPanel* CeScreen::GetPanel(int index) const {
    if (index < 0 || index >= panelCount) return nullptr;
    return panels[index];
}

int CeScreen::ShowPanels(bool show, int x, int y, int mode) {
    if (mode == 0) {
        for (int i = 0; i < panelCount; ++i) {
            CeElementPanel* panel = panels[i];
            // Empty slots in the panel array are skipped.
            if (!panel) continue;
            if (panel->IsShownWithScreen() && show) {
                ShowWindow(panel->GetHandle(), SW_SHOW);
                InvalidateRect(panel->GetHandle(), nullptr, FALSE);
            } else {
                ShowWindow(panel->GetHandle(), SW_HIDE);
            }
        }
        // A panel comes to the front when it is shown: the editor that the activation started
        // on a field of one would lie hidden behind it.
        if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared(); show && editor) editor->BringToFront();
        return 0;
    }
    // Mode 1 needs a panel 0; without one, 0 is returned and nothing is shown.
    if (mode == 1 && panelCount > 0 && panels[0]) {
        // Placing the panel after g_BackgroundWindow in z-order puts it in front of the
        // background.
        SetWindowPos(panels[0]->GetHandle(), g_BackgroundWindow, x, y, 0, 0, SWP_NOSIZE);
        return panels[0]->RunPopup();
    }
    return 0;
}

void CeScreen::OnOk() {}
void CeScreen::OnCancel() {}

namespace {

LRESULT SendToFocus(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    HWND focus = GetFocus();
    // Without a focused window no message is sent, and the caller gets 0.
    if (!focus) return 0;
    return SendMessageW(focus, message, wParam, lParam);
}

RECT WorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The element's frame rectangle in screen coordinates.
RECT MappedFrame(const CeElement& element) {
    RECT frame = element.frameRect;
    element.MapFromPanel(frame, true);
    return frame;
}

// The pop-up's y next to the mapped rectangle `r` for a pop-up `height` high. The room below
// mixes the work area's height with the element's screen position: kept as the callers have
// always placed their pop-ups.
int PopupTop(const RECT& r, int height) {
    const RECT area = WorkArea();
    // For example, a work area from 0 to 300, an element from 200 to 250 and a height of 80 leave
    // 50 pixels below. That is less than 80, so y = 200 - 80 = 120, above the element.
    int y = area.bottom - area.top - r.bottom < height ? r.top - height - area.top : r.bottom - area.top;
    // A pop-up that would start above the top is clamped to 0.
    return y < 0 ? 0 : y;
}

}  // namespace

LRESULT CeScreen::Undo() { return SendToFocus(WM_UNDO); }
LRESULT CeScreen::CanUndo() { return SendToFocus(EM_CANUNDO); }
LRESULT CeScreen::Cut() { return SendToFocus(WM_CUT); }
LRESULT CeScreen::Copy() { return SendToFocus(WM_COPY); }
LRESULT CeScreen::Paste() { return SendToFocus(WM_PASTE); }
LRESULT CeScreen::Clear() { return SendToFocus(WM_CLEAR); }
LRESULT CeScreen::SelectAll() { return SendToFocus(EM_SETSEL, 0, static_cast<LPARAM>(-1)); }

CeRect CeScreen::PopupSize() const {
    // Without element 0 the size is an empty rectangle, so width and height are 0.
    if (elementCount > 0 && elements[0]) return elements[0]->bounds;
    return CeRect();
}

void CeScreen::PlacePopupNear(CeElement* element) {
    if (!element) return;
    const RECT r = MappedFrame(*element);
    const CeRect size = PopupSize();
    popupY = PopupTop(r, size.Height());
    const int w = size.Width();
    // For example, an element from 10 to 100 and a width of 120 put popupX at 10 (left edges
    // aligned), since 100 is less than 120.
    popupX = r.right >= w ? r.right - w : r.left;
    if (popupX < 0) popupX = 0;
}

void CeScreen::PlacePopupNearOr(CeElement* element, CeElement* fallback) {
    if (!element || !fallback) return;
    const RECT r = MappedFrame(*element);
    const CeRect size = PopupSize();
    popupY = PopupTop(r, size.Height());
    const int w = size.Width();
    popupX = r.right - w;
    if (popupX < 0) {
        const RECT r2 = MappedFrame(*fallback);
        // For example, with a work area 320 wide, a fallback at left 250 and a width of 120, there
        // are only 70 pixels, so popupX becomes 0.
        popupX = g_WorkAreaWidth - r2.left >= w ? r2.left : 0;
    }
}

void CeScreen::OnCommand32848() {}
void CeScreen::OnCommand32845() {}
void CeScreen::OnClose() {}
void CeScreen::OnCommand32846() {}
void CeScreen::OnCommand32836() {}
void CeScreen::OnNew() {}
void CeScreen::OnSave() {}
void CeScreen::OnCommand32844() {}
void CeScreen::OnCommand32856() {}

void CeScreen::OnHelp() { CeHelpViewer::Show(L"file:OrvikPursa.htm#Main_Contents"); }

void CeScreen::OnBrowse() {}
void CeScreen::OnCommand32839() {}
void CeScreen::OnCommand32840() {}
void CeScreen::OnCommand32841() {}
void CeScreen::OnCommand32842() {}
void CeScreen::OnCommand32843() {}
void CeScreen::OnDelete() {}
void CeScreen::OnCommand32853() {}
void CeScreen::OnCopyFromPast() {}
void CeScreen::OnCommand32855() {}

void CeScreen::OnShow(bool flag) {
    shownAfresh_ = flag;
    const RECT area = WorkArea();
    // The work area's right and bottom are stored as its width and height.
    g_WorkAreaWidth = area.right;
    g_WorkAreaHeight = area.bottom;
    // The background window is sized to the work area from the origin and kept topmost.
    SetWindowPos(g_BackgroundWindow, HWND_TOPMOST, 0, 0, g_WorkAreaWidth, g_WorkAreaHeight, SWP_SHOWWINDOW);
    SHFullScreen(g_BackgroundWindow, SHFS_SHOWSIPBUTTON);
    ShowWindow(g_BackgroundWindow, SW_SHOW);
}

void CeScreen::OnFrameButton() {}
