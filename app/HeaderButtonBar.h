// HeaderButtonBar: the strip of up to seven picture buttons at the top of the home, transaction
// list and category list screens. Each button shows its cell of a strip picture ("btncmds.gif",
// and "btncmdsd.gif" while pressed); a tap presses the button while the stylus is down, and the
// host acts when the stylus is lifted over the same button (GetPressedButton); tap-and-hold
// shows the button's name in a small label instead. Twelve children: the buttons 0 to 10 (1 to
// 10 have names) and, as child 11, the label.
//
// Lengths are layout units: one unit is the display scale in pixels. The bar stands at its
// panel's top-left corner: its slots are panel coordinates.
#pragma once

#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeRect.h>
#include <framework/CeTextStyle.h>

class HeaderButtonBar : public CeCompositeElement, public CeInputTarget {
public:
    static constexpr int kSlotCount = 7;
    static constexpr int kChildCount = 12;
    static constexpr int kLabel = 11;

    // The styles, the two strips (shared with the image cache) and the slot and source
    // rectangles at the current display scale.
    HeaderButtonBar();

    // Makes the twelve children (when `create`; the count is not used), gives each the button
    // style, its cell of the normal strip and no text, makes child 11 the hidden label, and
    // hides every button.
    void CreateButtons(int count, bool create);
    // The bar builds its children only this way.
    void SetChildCount(int count, bool create = true) override { CreateButtons(count, create); }
    // Gives the buttons 0 to 10 the visible flag and empty rectangles; the label stays.
    void HideAllButtons(bool visible = false);
    // Puts button `button` (its picture, cell `button`) into slot 0 to 6; nothing for another
    // slot.
    void PlaceButton(int slot, int button, bool visible);
    // The button tapped last: its index after a stylus-down on it and a lift over it, -1 when
    // the lift was over another button or the stylus was held.
    int GetPressedButton() const { return pressedButton_; }
    // Shows the name of button 1 to 10 in the label next to the button.
    void ShowButtonLabel(int button);

    // The stylus on a button: any in-place edit ends; a hold shows the button's name, a tap
    // presses it. False when no button is under the stylus.
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // The label goes, the pressed button comes up; over another button the pressed button
    // becomes -1. False, keeping the pressed button, when the lift is over no button.
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    void OnScrolled(CeElement*, bool) override {}

private:
    int pressedButton_ = -1;
    CeElement* pressedElement_ = nullptr;
    CeTextStyle buttonStyle_;
    CeBitmap normalStrip_;
    CeBitmap pressedStrip_;
    CeTextStyle labelStyle_;
    CeRect slots_[kSlotCount];
    CeRect sources_[kChildCount];
};
