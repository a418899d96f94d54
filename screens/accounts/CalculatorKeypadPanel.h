// CalculatorKeypadPanel: the four-function keypad of the calculator pop-up. It has no display of
// its own: it edits the text of its target, a numeric field of the screen that opened it, and
// rewrites that text at every key. The calculator's state (accumulator, memory, pending
// operation, error) is program-wide and outlives each use.
//
// The field holds numbers as the user types them in the user locale: what the keys and the
// results write is AppContext::LocalizeAmountText's form (the locale's decimal mark, which the
// point key shows and writes, and no grouping), and the field is read through
// AppContext::NormalizeAmountText. So a field the keypad wrote reads as the number it shows in
// every locale, also where the keypad's run is not finished (the split page).
#pragma once

#include <framework/CeBitmap.h>
#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <platform/types.h>

// Button indexes of the operations; kCalcNoOperation when none is pending.
enum CalcButton : int {
    kCalcMemoryClear = 0,
    kCalcDivide = 4,
    kCalcBackspace = 5,
    kCalcMemoryRecall = 6,
    kCalcMultiply = 10,
    kCalcClear = 11,
    kCalcMemoryStore = 12,
    kCalcSubtract = 16,
    kCalcClearEntry = 17,
    kCalcMemoryAdd = 18,
    kCalcPoint = 20,
    kCalcSign = 21,
    kCalcAdd = 22,
    kCalcEquals = 23,
    kCalcNoOperation = 24,
};

// What the field shows after a division by zero.
inline constexpr const wchar_t* kCalcErrorText = L"E";

extern double g_CalcAccumulator;
extern double g_CalcMemory;
extern int g_CalcPendingOp;
extern BYTE g_CalcError;      // the last operation divided by zero: the field shows "E"
extern BYTE g_CalcNewNumber;  // the next digit, point, sign or backspace starts a new number

class CalculatorKeypadPanel : public CeCompositeElement, public CeInputTarget {
public:
    static constexpr int kButtonCount = 24;

    CalculatorKeypadPanel();
    ~CalculatorKeypadPanel() override;

    // Loads both key faces and makes the 24 buttons, six across and four down; the keypad
    // becomes its own listener.
    void BuildButtons();
    // Makes `element` the field being edited: the accumulator becomes its number (0 for an
    // empty text or one that is no number) and its text that number as the keys write it
    // (without grouping; a text that is no number stays). A field holding a non-zero number is
    // replaced by the first digit typed.
    void SetTarget(CeElement* element);
    // No field is edited any more.
    void ReleaseTarget();
    CeElement* GetTarget() const { return target_; }
    // The printf format of the results ("%0.2f" for amounts, "%0.4f" for rates), whose '.' the
    // field shows as the locale's decimal mark.
    void SetNumberFormat(const CeString& format) { numberFormat_ = format; }
    // Finishes the pending operation and leaves the result (or "E") in the field, in the
    // number format.
    void ComputeResult();
    // Every button shows the normal face (a pressed key left pressed by a cancelled pop-up),
    // and the point key the locale's decimal mark.
    void ResetKeys();

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    // Keys typed on the keypad: digits, '.' (the point key), minus (toggles the sign),
    // backspace; Enter ends the pop-up with 1 after reformatting the field.
    bool OnInput3(int keyCode) override;
    void OnScrolled(CeElement*, bool) override {}

private:
    // Runs the action of button b on the target.
    void Press(int b);
    // The field's text read as a number (0 when it is no number).
    double Read() const;
    // The field's text := `value` in the number format, or kCalcErrorText.
    void Show(double value);
    void SetText(const wchar_t* text);
    // Empties the field when a new number starts.
    void StartNumber();
    // Applies the pending operation to the accumulator and the field's number.
    double Compute();
    void AppendText(const wchar_t* text);
    void SetFace(int button, bool pressed);

    CeBitmap face_;
    CeBitmap pressedFace_;
    CeElement* target_ = nullptr;
    int pressedButton_ = -1;
    BYTE freshTarget_ = 1;
    BYTE targetHadValue_ = 0;
    CeTextStyle keyStyle_;
    CeTextStyle smallKeyStyle_;
    CeTextStyle controlKeyStyle_;
    CeTextStyle padStyle_;
    CeString numberFormat_;
};
