/*
 * Runs a four-function calculator whose only display is the text of a target field. Button taps
 * (OnPenDown, then OnPenUp) and typed keys (OnInput3) both end in Press. Press edits that text
 * through SetText, AppendText and Show, and reads it back as a number through Read. The arithmetic
 * state lives in the g_Calc globals, so every keypad shares it and it survives between runs, while
 * freshTarget_ and targetHadValue_ track only the current target. BuildButtons must run before any
 * key is pressed; with no target, taps only flip the key faces.
 */
#include "screens/accounts/CalculatorKeypadPanel.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/window.h>

#include <cwchar>

// Shared by every keypad: CalculatorPopup::Activate resets the pending operation, the error and
// the new-number flag, SetTarget resets the accumulator, and only the MC key resets the memory.
double g_CalcAccumulator = 0.0;
double g_CalcMemory = 0.0;
int g_CalcPendingOp = kCalcNoOperation;
BYTE g_CalcError = 0;
BYTE g_CalcNewNumber = 0;

namespace {

constexpr UINT kFaceImage = 155;
constexpr UINT kPressedFaceImage = 156;
constexpr UINT kFaceImageVga = 166;
constexpr UINT kPressedFaceImageVga = 167;

constexpr int kKeyWidth = 24;
constexpr int kKeyHeight = 20;

// The label of each button; none for backspace, whose face shows its arrow. The point key shows
// the locale's decimal mark instead.
constexpr const wchar_t* kLabels[CalculatorKeypadPanel::kButtonCount] = {
    L"MC", L"7", L"8", L"9", L"/", nullptr, L"MR", L"4", L"5", L"6", L"X", L"C",
    L"MS", L"1", L"2", L"3", L"-", L"CE", L"M+", L"0", L".", L"+/-", L"+", L"="};

// Digit keys sit in columns 1 to 3 of rows 0 to 2, plus 0 at index 19; their kLabels entry is the
// digit they append.
bool IsDigitButton(int b) {
    return (b >= 1 && b <= 3) || (b >= 7 && b <= 9) || (b >= 13 && b <= 15) || b == 19;
}

bool IsOperationButton(int b) {
    return b == kCalcDivide || b == kCalcMultiply || b == kCalcSubtract || b == kCalcAdd;
}

}  // namespace

// The other key styles are copies of keyStyle_ taken after it is set, so they keep its alignment
// and transparency and change only font or colour; padStyle_ alone is opaque with an outline.
CalculatorKeypadPanel::CalculatorKeypadPanel() {
    keyStyle_.font = g_AppContext.GetFontSet().GetFont(5);
    keyStyle_.textColor = 0x000080;
    keyStyle_.alignment = kAlignCenter;
    keyStyle_.opaque = 0;
    smallKeyStyle_ = keyStyle_;
    smallKeyStyle_.font = g_AppContext.GetFontSet().GetFont(4);
    smallKeyStyle_.textColor = 0x800000;
    controlKeyStyle_ = keyStyle_;
    controlKeyStyle_.textColor = 0x800000;
    padStyle_ = keyStyle_;
    padStyle_.opaque = 1;
    padStyle_.backgroundColor = padStyle_.fillColor = 0xD0E0F0;
    padStyle_.borderColor = 0xA0B0C0;
    padStyle_.shape = kShapeOutline;
    numberFormat_ = L"%0.2f";
}

CalculatorKeypadPanel::~CalculatorKeypadPanel() = default;

void CalculatorKeypadPanel::BuildButtons() {
    const bool vga = DisplayState::IsVga();
    face_ = g_AppContext.GetImage(vga ? kFaceImageVga : kFaceImage, L"calculator.gif");
    pressedFace_ = g_AppContext.GetImage(vga ? kPressedFaceImageVga : kPressedFaceImage, L"calculatord.gif");
    const LONG s = LayoutScale();
    SetChildCount(kButtonCount);
    style = &padStyle_;
    for (int i = 0; i < kButtonCount; ++i) {
        CeElement* button = GetChild(i);
        // Six keys per row on a 25 by 21 unit pitch with a 2 unit margin: index 11 (C) is column
        // 5, row 1, so it spans x 127..151 and y 23..43 units, times the scale, inside the 153 by
        // 87 unit pad.
        const LONG x = ((i % 6) * 25 + 2) * s;
        const LONG y = ((i / 6) * 21 + 2) * s;
        button->bounds.Set(x, y, x + kKeyWidth * s, y + kKeyHeight * s);
        button->frameRect = button->bounds;
        button->textRect = button->bounds;
        // Every key shows the left 24-unit slice of the face bitmap except backspace, which shows
        // the slice beside it, hence its missing label.
        const LONG faceX = i == kCalcBackspace ? kKeyWidth * s : 0;
        button->sourceRect.Set(faceX, 0, faceX + kKeyWidth * s, kKeyHeight * s);
        button->bitmap = face_;
        if (kLabels[i]) button->text = kLabels[i];
        button->style = i == kCalcSign                                                      ? &smallKeyStyle_
                        : (i == kCalcBackspace || i == kCalcClear || i == kCalcClearEntry) ? &controlKeyStyle_
                                                                                           : &keyStyle_;
        button->SetListener(this);
    }
    bitmap = face_;
    SetListener(this);
    ResetKeys();
}

// Activate calls this on each run, so a key left pressed shows its normal face again and the point
// key follows the current decimal separator.
void CalculatorKeypadPanel::ResetKeys() {
    for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->bitmap = face_;
    if (CeElement* point = GetChild(kCalcPoint)) point->text = CeString(g_DecimalSeparator);
}

void CalculatorKeypadPanel::SetTarget(CeElement* element) {
    target_ = element;
    freshTarget_ = 1;
    targetHadValue_ = 0;
    g_CalcAccumulator = 0.0;
    // No target or an empty text leaves the accumulator at 0 and freshTarget_ set, so the first
    // key other than backspace or sign empties the field.
    if (!target_ || target_->text.IsEmpty()) return;
    const CeString plain = AppContext::NormalizeAmountText(target_->text);
    g_CalcAccumulator = wcstod(plain.GetText(), nullptr);
    // From here on the field holds what the keypad writes: a backspace takes off a digit, never
    // leaves grouping that is no longer grouping.
    if (!plain.IsEmpty()) target_->text = AppContext::LocalizeAmountText(plain);
    // Only a non-zero number counts as a value: a field reading 25 keeps its text for backspace
    // and sign, but the first digit replaces it and zeros the accumulator; a field reading 0 is
    // simply emptied by the first key.
    if (g_CalcAccumulator != 0.0) {
        freshTarget_ = 0;
        targetHadValue_ = 1;
    }
}

void CalculatorKeypadPanel::ReleaseTarget() {
    target_ = nullptr;
    freshTarget_ = 1;
    targetHadValue_ = 0;
}

// With no target this returns 0; wcstod also yields 0 for text holding no number, such as an empty
// field or "E".
double CalculatorKeypadPanel::Read() const {
    if (!target_) return 0.0;
    return wcstod(AppContext::NormalizeAmountText(target_->text).GetText(), nullptr);
}

// Requires a target: every key path reaches here only after target_ was checked.
void CalculatorKeypadPanel::SetText(const wchar_t* text) {
    target_->text = text;
    target_->Invalidate(true);
}

// With "%0.2f", 3.5 is printed as "3.50" and then localized, so the point becomes the locale's
// decimal mark.
void CalculatorKeypadPanel::Show(double value) {
    if (g_CalcError) {
        SetText(kCalcErrorText);
        return;
    }
    CeString text;
    text.Format(numberFormat_.GetText(), value);
    SetText(AppContext::LocalizeAmountText(text).GetText());
}

void CalculatorKeypadPanel::AppendText(const wchar_t* text) {
    CeString joined(target_->text);
    joined += text;
    SetText(joined.GetText());
}

// Empties the field only for the first key of a new number, which operation, equals and memory
// keys request by setting g_CalcNewNumber.
void CalculatorKeypadPanel::StartNumber() {
    if (!g_CalcNewNumber) return;
    g_CalcNewNumber = 0;
    SetText(L"");
}

// Returns the result without storing it. With accumulator 12, a pending divide and a field of 4,
// it returns 3; a field of 0 sets the error and returns 0, which Show turns into "E".
double CalculatorKeypadPanel::Compute() {
    const double v = Read();
    switch (g_CalcPendingOp) {
    case kCalcDivide:
        if (v != 0.0) return g_CalcAccumulator / v;
        g_CalcError = 1;
        return 0.0;
    case kCalcMultiply: return g_CalcAccumulator * v;
    case kCalcSubtract: return g_CalcAccumulator - v;
    case kCalcAdd: return g_CalcAccumulator + v;
    default: return v;
    }
}

void CalculatorKeypadPanel::SetFace(int button, bool pressed) {
    CeElement* key = GetChild(button);
    if (!key) return;
    key->bitmap = pressed ? pressedFace_ : face_;
    key->Invalidate(true);
}

bool CalculatorKeypadPanel::OnPenDown(WPARAM, int x, int y, CeElement*) {
    // Remembers the key under the pen so that OnPenUp acts on it; a tap off every key is reported
    // as unhandled.
    pressedButton_ = HitTest(x, y);
    if (pressedButton_ < 0 || pressedButton_ >= kButtonCount) {
        pressedButton_ = -1;
        return false;
    }
    SetFace(pressedButton_, true);
    return true;
}

bool CalculatorKeypadPanel::OnPenUp(WPARAM, int, int, CeElement*, int) {
    // The key pressed at pen down acts, wherever the pen is lifted.
    if (pressedButton_ >= 0 && pressedButton_ < kButtonCount) {
        SetFace(pressedButton_, false);
        if (target_) {
            // Backspace and sign edit the existing text, so they only end the fresh state; any
            // other first key empties a fresh field before it acts.
            if (pressedButton_ == kCalcBackspace || pressedButton_ == kCalcSign) {
                freshTarget_ = 0;
            } else if (freshTarget_) {
                SetText(L"");
                freshTarget_ = 0;
            }
            target_->modified = 1;
            Press(pressedButton_);
        }
    }
    // Cleared after every release, so targetHadValue_ only affects the first key after SetTarget.
    targetHadValue_ = 0;
    pressedButton_ = -1;
    return true;
}

void CalculatorKeypadPanel::Press(int b) {
    if (IsDigitButton(b)) {
        // A field that came with a non-zero number is replaced by the first digit, not extended,
        // and the accumulator restarts from 0.
        if (targetHadValue_) {
            SetText(L"");
            g_CalcAccumulator = 0.0;
            targetHadValue_ = 0;
        }
        // Digits are ignored while "E" shows, until CE clears the error.
        if (g_CalcError) return;
        StartNumber();
        AppendText(kLabels[b]);
        return;
    }
    if (IsOperationButton(b)) {
        // Operations chain left to right with no precedence. For 2 + 3 ×, the × key computes 2 +
        // 3, shows 5.00, loads 5 into the accumulator and leaves × pending.
        g_CalcNewNumber = 1;
        if (g_CalcPendingOp != kCalcNoOperation) Show(Compute());
        if (g_CalcError) {
            // After a division by zero the pending operation is dropped and the accumulator is not
            // reloaded; only CE resumes.
            g_CalcPendingOp = kCalcNoOperation;
        } else {
            g_CalcAccumulator = Read();
            g_CalcPendingOp = b;
        }
        return;
    }
    switch (b) {
    case kCalcPoint:
        if (g_CalcError) return;
        StartNumber();
        // A second decimal mark is never added to the same number.
        if (!target_->text.FindChar(g_DecimalSeparator)) AppendText(CeString(g_DecimalSeparator).GetText());
        return;
    case kCalcSign: {
        if (g_CalcError) return;
        StartNumber();
        if (target_->text.IsEmpty()) return;
        const wchar_t* text = target_->text.GetText();
        CeString changed;
        // Toggles a leading minus on the text itself, so it also works on unfinished input such as
        // "12.".
        if (text[0] == L'-') {
            changed = text + 1;
        } else {
            changed = L"-";
            changed += text;
        }
        SetText(changed.GetText());
        return;
    }
    case kCalcBackspace: {
        if (g_CalcError) return;
        StartNumber();
        const int length = target_->text.GetLength();
        if (length == 0) {
            // An empty field has nothing to remove, so the key only beeps.
            MessageBeep(0xFFFFFFFF);
            return;
        }
        // Drops the last character, whether digit, mark or minus.
        SetText(CeString(target_->text.GetText(), length - 1).GetText());
        return;
    }
    case kCalcEquals:
        // With nothing pending, equals only reformats the field: "7" becomes "7.00" with the
        // default format.
        if (g_CalcPendingOp != kCalcNoOperation) {
            Show(Compute());
            g_CalcPendingOp = kCalcNoOperation;
        }
        if (!g_CalcError) Show(Read());
        g_CalcNewNumber = 1;
        return;
    // C does nothing while the error shows; only CE clears g_CalcError.
    case kCalcClear:
        if (g_CalcError) return;
        g_CalcPendingOp = kCalcNoOperation;
        SetText(L"");
        return;
    case kCalcClearEntry:
        g_CalcError = 0;
        g_CalcPendingOp = kCalcNoOperation;
        SetText(L"");
        return;
    // Memory keys leave the field's text as it is but make the next digit start a new number; MR
    // writes the stored value in the number format.
    case kCalcMemoryClear:
        if (g_CalcError) return;
        g_CalcMemory = 0.0;
        g_CalcNewNumber = 1;
        return;
    case kCalcMemoryRecall:
        if (g_CalcError) return;
        Show(g_CalcMemory);
        g_CalcNewNumber = 1;
        return;
    case kCalcMemoryStore:
        if (g_CalcError) return;
        g_CalcMemory = Read();
        g_CalcNewNumber = 1;
        return;
    case kCalcMemoryAdd:
        if (g_CalcError) return;
        g_CalcMemory += Read();
        g_CalcNewNumber = 1;
        return;
    default: return;
    }
}

void CalculatorKeypadPanel::ComputeResult() {
    // Same as equals, for the end of a run; with no target the pending operation is simply
    // dropped.
    if (!target_) {
        g_CalcPendingOp = kCalcNoOperation;
        return;
    }
    if (g_CalcPendingOp != kCalcNoOperation) Show(Compute());
    if (!g_CalcError) Show(Read());
    g_CalcNewNumber = 1;
    g_CalcPendingOp = kCalcNoOperation;
}

bool CalculatorKeypadPanel::OnInput3(int keyCode) {
    if (!target_) return false;
    // Keys other than backspace and 189, the sign key, empty a fresh field first, as in OnPenUp.
    if (keyCode != VK_BACK && keyCode != 189 && freshTarget_) {
        SetText(L"");
        freshTarget_ = 0;
    }
    // A digit key is appended as its own character, without the StartNumber and error steps the
    // digit buttons take.
    if (keyCode >= L'0' && keyCode <= L'9') {
        const wchar_t digit[2] = {static_cast<wchar_t>(keyCode), 0};
        AppendText(digit);
    } else if (keyCode == 46 || keyCode == 190) {
        Press(kCalcPoint);
    } else if (keyCode == 189) {
        Press(kCalcSign);
    } else if (keyCode == VK_BACK) {
        Press(kCalcBackspace);
    } else if (keyCode == 187 || keyCode == VK_RETURN) {
        // Enter and 187 reformat the field, then end the pop-up with 1 if it is running, else hide
        // the panel's window.
        if (!g_CalcError) Show(Read());
        CeElementPanel* panel = GetOwner();
        if (panel && panel->IsPopupActive()) {
            panel->EndPopup(1);
        } else if (panel) {
            ShowWindow(panel->GetHandle(), SW_HIDE);
        }
    } else {
        // Unhandled keys return false, so modified is not set.
        return false;
    }
    target_->modified = 1;
    return true;
}
