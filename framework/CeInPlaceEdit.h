// CeInPlaceEdit: the one text editor of every form, a multi-line system edit control bound to
// this object (SubclassWindow). A screen moves it over the field element being edited, loads the
// element's text into it and gives it the focus; when the edit ends, the text (without
// surrounding white space) goes back into the element, which is marked modified, and the
// element's listener is told (OnActivate). In numeric mode (an amount or a rate) the text opens
// selected as a whole, so that what is typed or pasted replaces it; a text field opens with
// nothing selected. An empty field opens with a single blank, which is no part of the text: it
// goes before the first key, paste, cut or clear changes the text, wherever the caret stands
// then, and left alone it ends as an empty text. It takes no more characters than the element
// keeps (its text limit, at most 511), so the text the user sees is the text that is stored. In
// numeric mode only what an amount can hold is typed: digits, a '-' in front of the rest,
// backspace, and the marks a number is written with: '.', ',' and the user locale's decimal mark
// and thousands separator, each as often as typed. The keyboard's copy, paste, cut and undo
// (control-C, -V, -X, -Z) work there as in a text, and a paste (by key or by the Edit menu) puts
// the clipboard's text in as it is, over the selection. No mark is dropped and nothing pasted is
// changed, so that a text the screen cannot read as an amount is refused when it is read rather
// than read as another number.
#pragma once

#include "framework/CeWnd.h"

class CeElement;

class CeInPlaceEdit : public CeWnd {
public:
    CeInPlaceEdit() = default;
    // The shared editor, when this is it, is none from now on.
    ~CeInPlaceEdit() override;

    // Creates a system "EDIT" child of `parent`'s window (its class stays the system's) and binds
    // this object to it, keeping its font as the creation font. False, with no window left, when
    // the control cannot be made or this object is bound already.
    virtual bool Create(DWORD style, const RECT& rect, CeWnd* parent, UINT controlId);
    // Switches numeric mode, for an amount or a rate: the key filter, and the text selected as
    // a whole when an edit begins.
    void SetNumeric(bool on) { numeric_ = on; }
    // Ends any edit in progress, then places the editor over the element's text rectangle in
    // the element's font, with its text (a single blank for an empty text), limited to the
    // element's text limit, gives it the focus and raises the input panel. The text is all
    // selected in numeric mode (switched before this call), nothing is selected otherwise or
    // for the blank. Nothing more for none.
    void BeginEdit(CeElement* element);
    // Stores the edit's text into the edited element (see above; a text loaded longer than the
    // limit is cut to it), then hides the editor.
    void EndEdit();
    // While an edit runs, the editor goes in front of its siblings (the element panels); it
    // keeps its place, size and focus. Nothing when no edit runs.
    void BringToFront();
    CeElement* GetEditedElement() const { return element_; }

    // The program's one shared editor, named by whoever builds it (the screen manager); none
    // before. Elements that take the stylus end its edit through it.
    static CeInPlaceEdit* GetShared() { return shared_; }
    static void SetShared(CeInPlaceEdit* editor) { shared_ = editor; }
    // Ends the shared editor's edit, when one runs, so that the typed text is in its element;
    // nothing without a shared editor.
    static void EndSharedEdit() {
        if (shared_) shared_->EndEdit();
    }

    // The numeric filter in front of the control, then the ordinary routing; after the control
    // handled a pen-up or got the focus the main frame refreshes its Edit menu.
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // Empties the control of its opening blank and gives it the element's own limit.
    void TakeOpeningBlank();
    // Whether the numeric filter lets `character` through, given the control's text and
    // selection.
    bool Admits(wchar_t character) const;

    static inline CeInPlaceEdit* shared_ = nullptr;

    CeElement* element_ = nullptr;
    HFONT creationFont_ = nullptr;
    BYTE numeric_ = 0;
    BYTE passThrough_ = 0;
    // The control still holds the blank the edit of an empty text opened with.
    BYTE openingBlank_ = 0;
};
