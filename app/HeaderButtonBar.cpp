/*
 * Draws a row of header buttons and a name label as children of a composite element. The
 * constructor sets up both styles, the normal and pressed picture strips, and the scaled slot and
 * source rectangles. CreateButtons makes or refreshes the children and hides them, and then
 * PlaceButton puts each button into a slot. A pen down shows the button's name on tap-and-hold, or
 * else swaps in the pressed strip. The pen up hides the label and restores the normal strip.
 */
#include <app/HeaderButtonBar.h>

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeFontSet.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/paint.h>
#include <platform/shell.h>

namespace {

// The strips' names in the font set's image table, and the names of buttons 1 to 10.
constexpr int kNormalStripName = 0;
constexpr int kPressedStripName = 1;
// Indexed by button number, so entry 0 is unused; ShowButtonLabel reads only entries 1 to 10.
constexpr UINT kButtonNames[11] = {0, 33212, 33213, 33214, 33215, 33216, 33221, 33217, 33218, 33219, 33220};

// The slots' left and right edges in units; every slot runs from y 0 to 30.
constexpr int kSlotEdges[HeaderButtonBar::kSlotCount][2] = {{0, 30},    {34, 64},   {68, 98},  {102, 132},
                                                            {138, 168}, {170, 200}, {202, 232}};

void SetPlace(CeElement& element, const CeRect& rect) {
    element.bounds = rect;
    element.frameRect = rect;
    element.textRect = rect;
}

CeBitmap Strip(int nameIndex) {
    const CeString name(CeFontSet::GetImageName(nameIndex));
    return g_AppContext.GetImage(AppContext::GetImageResourceId(name), name);
}

}  // namespace

HeaderButtonBar::HeaderButtonBar() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    buttonStyle_.opaque = 0;
    buttonStyle_.shape = kShapeFill;
    buttonStyle_.alignment = kAlignCenter;
    buttonStyle_.textColor = 0x000000;
    buttonStyle_.font = fonts.GetFont(1);
    normalStrip_ = Strip(kNormalStripName);
    pressedStrip_ = Strip(kPressedStripName);
    labelStyle_.opaque = 1;
    labelStyle_.fillColor = 0xFFFFFF;
    labelStyle_.backgroundColor = 0xFFFFFF;
    labelStyle_.fillBounds = 1;
    labelStyle_.borderColor = 0x000000;
    labelStyle_.textColor = 0x000000;
    labelStyle_.font = fonts.GetFont(2);
    labelStyle_.alignment = kAlignCenter;
    labelStyle_.shape = kShapeOutlineDouble;
    const int s = g_DisplayState.displayScale;
    // Each slot edge is multiplied by the display scale: at scale 2, slot 1 runs from x 68 to 128
    // and y 0 to 60.
    for (int i = 0; i < kSlotCount; ++i) slots_[i].Set(kSlotEdges[i][0] * s, 0, kSlotEdges[i][1] * s, 30 * s);
    // Child k draws the k-th 30-unit square of a strip: at scale 2, child 2 takes x 120 to 180.
    for (int k = 0; k < kChildCount; ++k) sources_[k].Set(30 * k * s, 0, (30 * k + 30) * s, 30 * s);
}

void HeaderButtonBar::CreateButtons(int, bool create) {
    if (create) {
        CeCompositeElement::SetChildCount(kChildCount, true);
        // The children were just replaced, so any pointer to a pressed one would be stale.
        pressedElement_ = nullptr;
    }
    for (int k = 0; k < GetChildCount(); ++k) {
        CeElement* child = GetChild(k);
        child->style = &buttonStyle_;
        child->text = CeString();
        child->sourceRect = sources_[k];
        child->bitmap = normalStrip_;
    }
    // The label starts hidden in the last slot, with its text rectangle moved 10 units up and
    // left.
    if (CeElement* label = GetChild(kLabel)) {
        label->text = CeString();
        SetPlace(*label, slots_[kSlotCount - 1]);
        const int s = g_DisplayState.displayScale;
        label->textRect.OffsetRect(-10 * s, -10 * s);
        label->style = &labelStyle_;
        label->visible = 0;
    }
    // Every button ends up hidden with an empty place, so a screen must call PlaceButton for each
    // button it wants.
    HideAllButtons(false);
}

void HeaderButtonBar::HideAllButtons(bool visible) {
    // The loop stops before kLabel, so the label keeps its place and visibility.
    for (int k = 0; k < kLabel; ++k) {
        if (CeElement* child = GetChild(k)) {
            child->visible = visible ? 1 : 0;
            SetPlace(*child, CeRect());
        }
    }
}

void HeaderButtonBar::PlaceButton(int slot, int button, bool visible) {
    if (slot < 0 || slot >= kSlotCount || button < 0 || button >= kChildCount) return;
    CeElement* child = GetChild(button);
    if (!child) return;
    SetPlace(*child, slots_[slot]);
    child->sourceRect = sources_[button];
    child->visible = visible ? 1 : 0;
}

void HeaderButtonBar::ShowButtonLabel(int button) {
    CeElement* label = GetChild(kLabel);
    CeElement* child = GetChild(button);
    if (!label || !child) return;
    // Any other button number keeps whatever text the label already has.
    if (button >= 1 && button <= 10) label->text = LoadLocalizedString(kButtonNames[button], g_Instance, 100);
    // Measured in the font the label is drawn in, so that the whole name fits.
    RECT measured{0, 0, 1, 1};
    HDC dc = GetDC(g_BackgroundWindow);
    HGDIOBJ oldFont = labelStyle_.font ? SelectObject(dc, labelStyle_.font) : nullptr;
    DrawTextW(dc, label->text.GetText(), -1, &measured, DT_CALCRECT);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(g_BackgroundWindow, dc);
    const int s = g_DisplayState.displayScale;
    CeRect place = child->bounds;
    // The label goes 15 units left of the button unless the button's left edge is 15 units or
    // less; then it goes 5 units right. At scale 1, left 68 gives 53 and left 0 gives 5.
    place.left = place.left > 15 * s ? place.left - 15 * s : place.left + 5 * s;
    place.top += 2 * s;
    place.bottom = place.top + (measured.bottom - measured.top) + 4 * s;
    place.right = place.left + (measured.right - measured.left) + 10 * s;
    SetPlace(*label, place);
    label->visible = 1;
    label->Invalidate(true);
}

bool HeaderButtonBar::OnPenDown(WPARAM, int x, int y, CeElement*) {
    // Every pen down ends the shared in-place edit and clears pressedButton_, even when it misses
    // every button.
    CeInPlaceEdit::EndSharedEdit();
    pressedButton_ = -1;
    const int hit = HitTest(x, y);
    if (hit < 0) return false;
    SHRGINFO gesture{};
    gesture.cbSize = 20;
    gesture.hwndClient = owner ? owner->GetHandle() : nullptr;
    gesture.ptDown = POINT{x, y};
    gesture.dwFlags = SHRG_RETURNCMD | SHRG_NOANIMATION;
    // SHRecognizeGesture reports GN_CONTEXTMENU for a held pen, and a plain tap leaves held false.
    const bool held = SHRecognizeGesture(&gesture) == GN_CONTEXTMENU;
    // Capture is taken in both cases, so the pen up comes back to this bar.
    if (owner) owner->SetCapture(true);
    if (held) {
        // A hold only shows the name: there is no pressed look, and pressedButton_ stays -1.
        ShowButtonLabel(hit);
        return true;
    }
    pressedElement_ = GetChild(hit);
    pressedElement_->bitmap = pressedStrip_;
    pressedElement_->Invalidate(true);
    pressedButton_ = hit;
    return true;
}

bool HeaderButtonBar::OnPenUp(WPARAM, int x, int y, CeElement*, int) {
    if (CeElement* label = GetChild(kLabel)) {
        label->visible = 0;
        label->Invalidate(true);
    }
    if (pressedElement_) {
        pressedElement_->bitmap = normalStrip_;
        pressedElement_->Invalidate(true);
        pressedElement_ = nullptr;
    }
    const int hit = HitTest(x, y);
    if (hit < 0) return false;
    // pressedButton_ is kept only when the pen lifts over the button it went down on; sliding off
    // resets it to -1.
    if (hit != pressedButton_) pressedButton_ = -1;
    return true;
}
