/*
 * Edits one category through a working copy. LoadCategory fills the copy and the Name, Type and
 * Icon fields from the data manager's table, and the type and icon calls change only the copy.
 * Save checks the composed name against the table before handing the copy to the data manager
 * inside BulkWriteScope::Store. SetParentAndType and SetTypeMode keep three things in step: the
 * checked item of popup menu 3, the Type field's text and the copy's kind letter. SetChildCount
 * builds and places the children, and Layout borrows a shared frame button as the Clear button
 * beside the icon.
 */
#include "screens/lists/CategoryEditForm.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/ListScreenParts.h"

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/IconBuffer.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>
#include <framework/CeMenuBar.h>

#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/paint.h>
#include <platform/window.h>

#include <algorithm>

namespace {

// These are the indices of the value children; the labels are the even children 0, 2 and 4.
constexpr int kNameField = 1;
constexpr int kTypeField = 3;
constexpr int kIconPicture = 5;
constexpr int kDropArrow = 7;
// Save cuts the typed leaf name to this many characters before it composes the full name.
constexpr int kMaxLeafName = 64;

// Whether `candidate` is the category of that full name or one below it.
bool IsInSubTree(const CeString& candidate, const CeString& root) {
    // Matching ignores case and needs a colon boundary. With root "Food", both "food" and
    // "Food:Lunch" match, but "Foodstuff" does not. "Food:" alone does not match either, because
    // the candidate must be longer than the prefix.
    if (root.IsEmpty()) return false;
    if (candidate.CompareNoCase(root.GetText()) == 0) return true;
    CeString prefix = root;
    prefix += L":";
    return candidate.GetLength() > prefix.GetLength() && candidate.Left(prefix.GetLength()).CompareNoCase(prefix.GetText()) == 0;
}

}  // namespace

CategoryEditForm::CategoryEditForm() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    formStyle_.font = fonts.GetFont(5);
    formStyle_.backgroundColor = formStyle_.fillColor = RGB(255, 255, 255);
    formStyle_.borderColor = 0;
    formStyle_.textColor = 0;
    formStyle_.shape = kShapeOutline;
    labelStyle_.font = fonts.GetFont(4);
    labelStyle_.alignment = kAlignRight;
    labelStyle_.opaque = 0;
    labelStyle_.textColor = 0;
    labelStyle_.disabledTextColor = 0;
    valueStyle_.font = fonts.GetFont(0);
    valueStyle_.backgroundColor = valueStyle_.fillColor = RGB(255, 255, 255);
    valueStyle_.borderColor = 0;
    valueStyle_.textColor = 0;
    valueStyle_.shape = kShapeOutline;
    arrowStyle_ = valueStyle_;
    arrowStyle_.opaque = 0;
    arrowStyle_.shape = kShapeFill;
    iconStyle_ = valueStyle_;
    iconStyle_.opaque = 0;
    style = &formStyle_;
    record_.kind = kIncomeKind;
}

void CategoryEditForm::LoadCategory(DWORD id) {
    record_.Reset();
    if (const CategoryRecord* category = g_DataManager.categories.FindById(id))
        record_.Assign(*category);
    else
        record_.kind = kIncomeKind;
    GetChild(kNameField)->text = record_.leafName;
    GetChild(kNameField)->Invalidate(false);
    SetParentAndType(record_.parentId, record_.kind);
    if (HasIcon())
        ShowIcon();
    else
        ClearIcon();
}

// For a sub-category the letter argument is replaced by the parent's kind. A parent missing from
// the table falls back to the income mode, and a parent kind other than 'E' or 'I' keeps the
// previous mode.
void CategoryEditForm::SetParentAndType(DWORD parentId, WORD letter) {
    int mode = typeMode_;
    if (parentId != 0) {
        const CategoryRecord* parent = g_DataManager.categories.FindById(parentId);
        letter = parent ? parent->kind : kIncomeKind;
        if (!parent)
            mode = kIncome;
        else if (letter == 'E')
            mode = kExpenseSub;
        else if (letter == 'I')
            mode = kIncomeSub;
    } else {
        mode = letter == 'E' ? kExpense : kIncome;
    }
    SetTypeMode(mode);
    // SetTypeMode has already set the kind from the mode; this line overwrites it with the letter
    // that the mode was chosen from.
    record_.kind = letter;
    record_.parentId = parentId;
}

void CategoryEditForm::SetTypeMode(int mode) {
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(3);
    // All four items are unchecked by position, then the chosen one is checked by command id,
    // which equals the mode (1 to 4). A mode outside that range becomes kIncome.
    for (UINT item = 0; menu && item < 4; ++item) CheckMenuItem(menu, item, MF_BYPOSITION | MF_UNCHECKED);
    if (mode < kIncome || mode > kExpenseSub) mode = kIncome;
    typeMode_ = mode;
    record_.kind = mode == kIncome || mode == kIncomeSub ? kIncomeKind : kExpenseKind;
    // The buffer is zero-filled, so without the menu the Type field shows an empty text.
    wchar_t text[101] = {};
    if (menu) {
        CheckMenuItem(menu, static_cast<UINT>(mode), MF_BYCOMMAND | MF_CHECKED);
        GetMenuItemText(menu, static_cast<UINT>(mode), text, 100, MF_BYCOMMAND);
    }
    GetChild(kTypeField)->text = text;
    GetChild(kTypeField)->Invalidate(false);
}

void CategoryEditForm::ShowIcon() {
    CeElement* icon = GetChild(kIconPicture);
    LoadIconPicture(icon->bitmap, record_.iconData, record_.iconSize);
    icon->Invalidate(false);
}

bool CategoryEditForm::LoadIconFile(const wchar_t* path) {
    BYTE* bytes = nullptr;
    DWORD size = 0;
    CeBitmap picture;
    // The file is decoded into a local picture first. Only when that succeeds are the read bytes
    // passed to TakeIcon, so a failed read or decode leaves the working copy's icon and the shown
    // picture as they were.
    if (ReadIconFile(path, bytes, size)) LoadIconPicture(picture, bytes, size);
    if (picture.IsEmpty()) {
        ReleaseIcon(bytes, size);
        ShowLocalizedMessage(kTextIconNotRead, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    TakeIcon(record_.iconData, record_.iconSize, bytes, size);
    CeElement* icon = GetChild(kIconPicture);
    icon->bitmap = picture;
    icon->Invalidate(false);
    return true;
}

void CategoryEditForm::ClearIcon() {
    CeElement* icon = GetChild(kIconPicture);
    icon->bitmap.Clear();
    icon->Invalidate(false);
}

void CategoryEditForm::RemoveIcon() {
    record_.FreeIcon();
    ClearIcon();
}

bool CategoryEditForm::Save(DWORD parentId) {
    const CategoryRecord* parent = parentId ? g_DataManager.categories.FindById(parentId) : nullptr;
    CeInPlaceEdit::EndSharedEdit();
    const CeString typed = GetChild(kNameField)->text;
    const CeString leaf = typed.Left(std::min(typed.GetLength(), kMaxLeafName));
    const bool sub = typeMode_ == kIncomeSub || typeMode_ == kExpenseSub;
    CeString fullName = leaf;
    // In a sub-category mode with no parent found, the category is saved at the top level under
    // the bare leaf name, with parent id 0.
    if (sub && parent) {
        fullName = parent->fullName;
        fullName += L":";
        fullName += leaf;
    }
    if (fullName.IsEmpty()) {
        ShowLocalizedMessage(kTextEnterCategoryName, kTextProductName, MB_OK);
        return false;
    }
    const CategoryRecord* stored = record_.objectId ? g_DataManager.categories.FindById(record_.objectId) : nullptr;
    // This compares against the stored name, not the typed one: editing "Food" with "Food:Lunch"
    // chosen as the parent is rejected. A new category has no stored record and skips the check.
    if (sub && parent && stored && IsInSubTree(parent->fullName, stored->fullName)) {
        ShowLocalizedMessage(kTextCategoryOwnParent, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const CategoryRecord* named = g_DataManager.categories.FindByFullNameString(fullName);
    // Only another category with this full name blocks the save; finding the category itself, such
    // as when only its icon changed, does not.
    if (named && named->objectId != record_.objectId) {
        ShowLocalizedMessage(kTextCategoryNameTaken, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    record_.fullName = fullName;
    wcsncpy(record_.leafName, leaf.GetText(), kMaxLeafName - 1);
    record_.leafName[kMaxLeafName - 1] = 0;
    record_.parentId = sub && parent ? parent->objectId : 0;
    // A new category draws its id and is written in one commit; when that is not stored the
    // form keeps the category as it was typed.
    const CEOID typedObjectId = record_.objectId;
    const DWORD typedStoredId = record_.storedId;
    DWORD error = 0;
    const bool written = BulkWriteScope::Store(g_DataManager, [&] {
        if (record_.objectId) {
            record_.reserved2 |= 8;
            // The data manager takes the icon of the record it writes: it writes a copy.
            CategoryRecord copy(record_);
            return g_DataManager.UpdateCategory(copy, true);
        }
        record_.reserved2 |= 32;
        return g_DataManager.AddCategory(record_, true, true);
    }, &error);
    if (!written) {
        record_.objectId = typedObjectId;
        record_.storedId = typedStoredId;
        ShowLocalizedMessage(WriteFailureText(error, kTextCategoryNotSaved), kTextProductName,
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The kind of the last saved category is kept in the display state.
    g_DisplayState.categoryKind = record_.kind;
    return true;
}

void CategoryEditForm::SetChildCount(int, bool create) {
    const LONG s = g_DisplayState.displayScale;
    if (create) {
        CeCompositeElement::SetChildCount(8, true);
        const UINT labels[3] = {32919, 32920, 32921};
        for (int row = 0; row < 3; ++row) {
            GetChild(2 * row)->text = LoadLocalizedString(labels[row]);
            GetChild(2 * row)->style = &labelStyle_;
        }
        GetChild(kNameField)->style = &valueStyle_;
        GetChild(kTypeField)->style = &valueStyle_;
        GetChild(kIconPicture)->style = &iconStyle_;
        GetChild(kDropArrow)->style = &arrowStyle_;
        GetChild(kDropArrow)->imageName = L"droparrow.gif";
        if (owner) SetOwner(owner, 0);
    }
    // Rows start 4 units below the inner area's top, one pitch apart: 20 units when the work area
    // is wider than it is tall, otherwise 17. At scale 1 in portrait the rows start at 4, 21 and
    // 38.
    CeRect inner = bounds;
    inner.InflateRect(-s, -s, -s, -s);
    const int pitch = (g_WorkAreaWidth > g_WorkAreaHeight ? 20 : 17) * s;
    const int split = inner.left + 36 * s;
    for (int row = 0; row < 3; ++row) {
        const int top = inner.top + 4 * s + row * pitch;
        CeElement* label = GetChild(2 * row);
        label->bounds.Set(inner.left, top, split, top + 16 * s);
        label->textRect = label->bounds;
        label->frameRect = label->bounds;
        // The icon row has no text field; its picture is placed after the loop.
        if (row == 2) continue;
        CeElement* value = GetChild(2 * row + 1);
        // The Type field stops 16 units short so the drop arrow fits to its right; the arrow
        // reaches one unit above and below the field.
        const int right = inner.right - (row == 1 ? 16 * s : 0);
        value->bounds.Set(split + 4 * s, top + s, right - 4 * s, top + 15 * s);
        value->frameRect = value->bounds;
        value->textRect = value->bounds;
        value->textRect.InflateRect(-2 * s, 0, -2 * s, 0);
    }
    const int iconTop = inner.top + 4 * s + 2 * pitch;
    CeElement* icon = GetChild(kIconPicture);
    icon->bounds.Set(split + 4 * s, iconTop, split + 16 * s, iconTop + 12 * s);
    icon->frameRect = icon->bounds;
    icon->textRect = icon->bounds;
    const CeRect& type = GetChild(kTypeField)->bounds;
    CeElement* arrow = GetChild(kDropArrow);
    arrow->bounds.Set(type.right, type.top - s, type.right + 16 * s, type.bottom + s);
    arrow->frameRect = arrow->bounds;
    arrow->textRect = arrow->bounds;
}

// Does nothing until both the shared button (frame window 10) and the owner exist. The button's
// top of 45 or 39 units equals the icon row's top (s, plus 4s, plus two pitches) when the form
// starts at its owner's top.
void CategoryEditForm::Layout(bool) {
    const LONG s = g_DisplayState.displayScale;
    CeWnd* button = g_AppContext.GetScreenManager().GetFrameWindow(10);
    if (!button || !owner) return;
    HWND handle = button->GetHandle();
    SetParent(handle, owner->GetHandle());
    SetWindowTextW(handle, L"Clear");
    const int top = (g_WorkAreaWidth > g_WorkAreaHeight ? 45 : 39) * s;
    MoveWindow(handle, 64 * s, top, 60 * s, 13 * s, TRUE);
    ShowWindow(handle, SW_SHOW);
}
