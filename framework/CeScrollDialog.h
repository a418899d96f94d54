// CeScrollDialog: a dialog that scrolls its content vertically once it becomes lower than it
// was at start (the input panel covers its lower part), and scrolls it back when it grows again.
// Without shell flags it first fits itself to the desktop the input panel leaves visible.
#pragma once

#include "framework/CeDialog.h"

class CeScrollDialog : public CeDialog {
public:
    explicit CeScrollDialog(UINT templateId) : CeDialog(templateId) {}
    explicit CeScrollDialog(LPCWSTR templateName) : CeDialog(templateName) {}

    // Takes the initial client size and switches scrolling on; without shell flags moves the
    // dialog onto the visible desktop first. Returns 1.
    int OnInitDialog() override;
    // Scrolls while the dialog is lower than its initial client height.
    void OnSize(WPARAM sizeType, UINT width, UINT height, bool& handled) override;
    // The vertical range over the initial client height.
    void OnRelayout() override;
    // WM_VSCROLL and WM_HSCROLL: Scroll on their axis.
    LRESULT OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Scrolls the content by the scroll code on the axis (SB_VERT or SB_HORZ) while scrolling
    // on that axis is active: by 20 pixels at 96 dots per inch a line, by the client extent a
    // page, never before 0 nor past maximum - extent + 1.
    void Scroll(int axis, int code, int thumbPosition);
    // Fixed width and height := the visible desktop's, less 1; false when the shell cannot
    // say (the fixed sizes stay 0).
    bool FitToVisibleDesktop();

    bool IsVerticalScrollActive() const { return verticalActive_ != 0; }

private:
    void SetVerticalScroll(int minimum, int maximum, UINT page);

    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    int scrollEnabled_ = 0;
    int initialClientWidth_ = 0;
    int initialClientHeight_ = 0;
    int verticalActive_ = 0;
    int horizontalActive_ = 0;
};
