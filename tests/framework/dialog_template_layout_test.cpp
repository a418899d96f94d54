// A running dialog laid out again from another template of the same controls: moved in dialog
// units, re-labelled with texts and pictures, refused for unnamed labels it cannot tell apart.
#include "framework_fixture.h"

#include "framework/CeRect.h"
#include "framework/DialogTemplateLayout.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/resource.h>
#include <platform/test/input.h>
#include <platform/test/screen.h>
#include <support/text_tap.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace framework_test;

namespace {

// These are the predefined class ordinals an item names after 0xFFFF in place of a class string.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kComboBox = 0x85;
constexpr WORD kIcon = 128;     // the program's icon
constexpr WORD kToolbar = 135;  // the program's toolbar bitmap

// A dialog template written in memory, in the layout DialogBoxIndirectParamW reads: a header in
// the 8-point "Tahoma" font, then the items, each on a four-byte boundary.
class TemplateBytes {
public:
    // If ordinal is non-zero, the title is written as 0xFFFF followed by the ordinal. Otherwise
    // the text is written, and an empty text leaves only its terminating zero.
    struct Title {
        WORD ordinal = 0;  // a resource ordinal when not 0
        std::wstring text;
    };

    // count must equal the number of Item calls, because the dialog manager reads that many items.
    // The dialog is placed at (0, 0) and is 150 by 150 units.
    explicit TemplateBytes(WORD count) {
        Dword(WS_POPUP | DS_SETFONT);
        Dword(0);
        Word(count);
        for (int i = 0; i < 4; ++i) Word(i < 2 ? 0 : 150);  // x, y, cx, cy
        Word(0);                                           // no menu
        Word(0);                                           // the dialog class
        Text(L"Layout");
        Word(8);
        Text(L"Tahoma");
    }
    // Each item starts on a four-byte boundary, as dialog items must. The RECT becomes x, y, cx
    // and cy, so {4, 4, 44, 14} is written as 4, 4, 40, 10. WS_CHILD | WS_VISIBLE is always added
    // to the style.
    TemplateBytes& Item(WORD classOrdinal, WORD id, DWORD style, RECT units, Title title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        Dword(WS_CHILD | WS_VISIBLE | style);
        Dword(0);
        for (LONG v : {units.left, units.top, units.right - units.left, units.bottom - units.top})
            Word(static_cast<WORD>(v));
        Word(id);
        Word(0xFFFF);
        Word(classOrdinal);
        if (title.ordinal) {
            Word(0xFFFF);
            Word(title.ordinal);
        } else {
            Text(title.text);
        }
        Word(0);  // no creation data
        return *this;
    }
    LPCDLGTEMPLATE Get() {
        // The bytes are copied into DWORD storage so the pointer returned is DWORD-aligned. The
        // size rounds up, so 38 bytes take 10 DWORDs. The pointer stays good only until the next
        // Get or until the object is destroyed.
        aligned_.assign((bytes_.size() + 3) / 4, 0);
        std::memcpy(aligned_.data(), bytes_.data(), bytes_.size());
        return reinterpret_cast<LPCDLGTEMPLATE>(aligned_.data());
    }

private:
    void Word(WORD v) {
        // Values are written low byte first, little-endian as the template format expects.
        bytes_.push_back(static_cast<BYTE>(v));
        bytes_.push_back(static_cast<BYTE>(v >> 8));
    }
    void Dword(DWORD v) {
        Word(static_cast<WORD>(v));
        Word(static_cast<WORD>(v >> 16));
    }
    void Text(const std::wstring& text) {
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    std::vector<BYTE> bytes_;
    std::vector<DWORD> aligned_;
};

// The procedure returns TRUE only for WM_INITDIALOG and FALSE for every other message, so those go
// to default handling.
INT_PTR QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class DialogTemplateLayoutTest : public FrameworkTest {
protected:
    HWND Open(TemplateBytes& first) {
        // The dialog is modeless and has no owner. It is kept in dialog so TearDown can destroy it
        // if Open succeeded.
        dialog = CreateDialogIndirectParamW(nullptr, first.Get(), nullptr, &QuietProc, 0);
        return dialog;
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        FrameworkTest::TearDown();
    }
    // Place gives a control's rectangle in the dialog's client coordinates. Pixels maps template
    // units through this dialog's own font, which is the scale the layout is expected to use.
    CeRect Place(int id) const { return CeRect::OfWindowInParent(GetDlgItem(dialog, id)); }
    CeRect Pixels(RECT units) const {
        MapDialogRect(dialog, &units);
        return units;
    }
    static std::wstring Text(HWND control) {
        wchar_t text[64] = {};
        // A text longer than 63 characters would be cut off, but every text compared in these
        // tests is shorter.
        GetWindowTextW(control, text, 64);
        return text;
    }
    HWND dialog = nullptr;
};

}  // namespace

TEST_F(DialogTemplateLayoutTest, ControlsMoveToTheOtherTemplatesPlacesAndTakeItsTextsAndPictures) {
    TemplateBytes first(5);
    first.Item(kStatic, 0xFFFF, SS_LEFT, {4, 4, 44, 14}, {0, L"Name:"})
        .Item(kEdit, 1001, 0, {48, 4, 112, 16}, {})
        .Item(kStatic, 1002, SS_ICON, {4, 20, 24, 40}, {kIcon, {}})
        .Item(kStatic, 1003, SS_BITMAP, {30, 20, 130, 40}, {kToolbar, {}})
        .Item(kButton, IDOK, 0, {10, 60, 54, 74}, {0, L"OK"});
    ASSERT_TRUE(Open(first));
    const LRESULT oldIcon = SendDlgItemMessageW(dialog, 1002, STM_GETIMAGE, IMAGE_ICON, 0);
    const auto oldBitmap = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageW(dialog, 1003, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(oldIcon && oldBitmap);
    // The unnamed label is kept by its handle, found as the first child in z-order, so the later
    // checks follow that exact window.
    HWND label = GetWindow(dialog, GW_CHILD);

    // The same controls, in another place each, with new texts.
    TemplateBytes other(5);
    // The items come in a different order from the first template, so matching by position would
    // put each control in the wrong place. The one unnamed label still gets its new place and
    // text.
    other.Item(kButton, IDOK, 0, {80, 100, 140, 116}, {0, L"Done"})
        .Item(kStatic, 1003, SS_BITMAP, {4, 60, 104, 80}, {kToolbar, {}})
        .Item(kStatic, 1002, SS_ICON, {110, 4, 130, 24}, {kIcon, {}})
        .Item(kEdit, 1001, 0, {4, 30, 140, 44}, {0, L"not an edit's text to take"})
        .Item(kStatic, 0xFFFF, SS_LEFT, {4, 16, 60, 26}, {0, L"Your name:"});
    // A null first argument is accepted when the dialog handle and the template are given.
    EXPECT_TRUE(ApplyDialogTemplateLayout(nullptr, dialog, other.Get()));

    EXPECT_EQ(Place(IDOK), Pixels({80, 100, 140, 116}));
    EXPECT_EQ(Place(1003), Pixels({4, 60, 104, 80}));
    EXPECT_EQ(Place(1002), Pixels({110, 4, 130, 24}));
    EXPECT_EQ(Place(1001), Pixels({4, 30, 140, 44}));
    EXPECT_EQ(CeRect::OfWindowInParent(label), Pixels({4, 16, 60, 26}));
    EXPECT_EQ(Text(GetDlgItem(dialog, IDOK)), L"Done");
    EXPECT_EQ(Text(label), L"Your name:");
    EXPECT_EQ(Text(GetDlgItem(dialog, 1001)), L"") << "only buttons and statics are re-labelled";

    // Each picture static shows a picture of its own kind, newly loaded; the replaced bitmap is gone.
    const LRESULT newIcon = SendDlgItemMessageW(dialog, 1002, STM_GETIMAGE, IMAGE_ICON, 0);
    EXPECT_NE(newIcon, 0);
    EXPECT_NE(newIcon, oldIcon);
    const LRESULT newBitmap = SendDlgItemMessageW(dialog, 1003, STM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_NE(newBitmap, 0) << "a bitmap static gets its bitmap, though its style has a low bit set";
    EXPECT_NE(reinterpret_cast<HGDIOBJ>(newBitmap), oldBitmap);
    // GetObjectW returns 0 for a handle whose object has been deleted.
    EXPECT_EQ(GetObjectW(oldBitmap, 0, nullptr), 0) << "the bitmap it replaced is destroyed";
}

TEST_F(DialogTemplateLayoutTest, TwoUnnamedLabelsAreLeftAloneAndTheLayoutSaysSo) {
    TemplateBytes first(3);
    first.Item(kStatic, 0xFFFF, SS_LEFT, {4, 4, 44, 14}, {0, L"Name:"})
        .Item(kStatic, 0xFFFF, SS_LEFT, {4, 20, 44, 30}, {0, L"Password:"})
        .Item(kEdit, 1001, 0, {48, 4, 112, 16}, {});
    ASSERT_TRUE(Open(first));
    // The two unnamed labels are told apart only by their order among the children.
    HWND name = GetWindow(dialog, GW_CHILD), password = GetWindow(name, GW_HWNDNEXT);

    TemplateBytes other(4);
    other.Item(kStatic, 0xFFFF, SS_LEFT, {4, 40, 44, 50}, {0, L"Name"})
        .Item(kStatic, 0xFFFF, SS_LEFT, {4, 60, 44, 70}, {0, L"Password"})
        .Item(kEdit, 1001, 0, {48, 40, 112, 52}, {})
        .Item(kButton, 4242, 0, {0, 0, 10, 10}, {0, L"Nobody"});  // a control the dialog lacks
    // The result is false, yet the named edit still moves (checked below), so false does not mean
    // nothing was applied.
    EXPECT_FALSE(ApplyDialogTemplateLayout(nullptr, dialog, other.Get()));
    EXPECT_EQ(CeRect::OfWindowInParent(name), Pixels({4, 4, 44, 14})) << "not moved onto the other label's place";
    EXPECT_EQ(CeRect::OfWindowInParent(password), Pixels({4, 20, 44, 30}));
    EXPECT_EQ(Text(name), L"Name:");
    EXPECT_EQ(Place(1001), Pixels({48, 40, 112, 52})) << "the named controls still follow";

    // With a null template nothing is read, and the edit keeps the place the previous call gave
    // it.
    EXPECT_FALSE(ApplyDialogTemplateLayout(nullptr, dialog, nullptr)) << "no template to read";
    EXPECT_EQ(Place(1001), Pixels({48, 40, 112, 52}));
}

TEST_F(DialogTemplateLayoutTest, AListBoxAndAComboBoxKeepTheirSelectionsAndTheListShowsItsSelectedRow) {
    constexpr WORD kList = 1010, kCombo = 1011;
    TemplateBytes first(2);
    first.Item(kListBox, kList, LBS_NOTIFY | WS_BORDER, {4, 4, 70, 140}, {})
        .Item(kComboBox, kCombo, CBS_DROPDOWNLIST, {80, 4, 140, 80}, {});
    ASSERT_TRUE(Open(first));
    // The dialog is shown so its controls get drawn and can be tapped.
    ShowWindow(dialog, SW_SHOW);
    HWND list = GetDlgItem(dialog, kList), combo = GetDlgItem(dialog, kCombo);
    for (const wchar_t* row : {L"Row 0", L"Row 1", L"Row 2", L"Row 3", L"Row 4", L"Row 5", L"Row 6", L"Row 7"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    for (const wchar_t* period : {L"Daily", L"Weekly", L"Monthly"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(period));
    Pump();
    // The user picks the last row and the second period.
    TapTextWhenShown(L"Row 7");
    CeRect field = CeRect::OfWindowInParent(combo);
    // The tap lands 4 pixels inside the field's left edge, at half its height. The point is mapped
    // from dialog client to screen coordinates before Tap is called.
    POINT onField{field.left + 4, (field.top + field.bottom) / 2};
    ClientToScreen(dialog, &onField);
    platform::test::Tap(onField.x, onField.y);
    TapTextWhenShown(L"Weekly");
    Pump();
    ASSERT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 7);
    ASSERT_EQ(Text(combo), L"Weekly");

    // The other layout makes the list two rows high and puts the list and the field elsewhere.
    TemplateBytes other(2);
    other.Item(kComboBox, kCombo, CBS_DROPDOWNLIST, {4, 4, 64, 80}, {})
        .Item(kListBox, kList, LBS_NOTIFY | WS_BORDER, {4, 30, 70, 50}, {});
    EXPECT_TRUE(ApplyDialogTemplateLayout(nullptr, dialog, other.Get()));
    EXPECT_EQ(Place(kList), Pixels({4, 30, 70, 50}));
    EXPECT_EQ(Place(kCombo).left, Pixels({4, 4, 64, 80}).left);
    // The move keeps each selection: row 7 in the list, and index 1 ("Weekly", the second string
    // added) in the combo box.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 7);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(combo), L"Weekly");
    // Drawn texts are cleared before the pump, so only what is painted after the relayout counts.
    // A list two rows high shows row 7 only if it has scrolled to its selection.
    platform::test::ClearDrawnTexts();
    Pump();
    RECT shown;
    GetWindowRect(list, &shown);
    const auto rows = platform::test::TextsIn(shown);
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"Row 7"), rows.end()) << "the selected row is in view";
}
