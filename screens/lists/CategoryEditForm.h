// CategoryEditForm: the fields of the category editor: Name (typed in place), Type (income or
// expense, at the top level or as a sub-category of the category chosen in the list below)
// and Icon. It edits a working copy of one category and composes the full name
// ("Parent:Child") when it saves.
#pragma once

#include <data/CategoryTable.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CategoryEditForm : public CeCompositeElement {
public:
    // The type modes, the command ids of popup menu 3.
    static constexpr int kIncome = 1;
    static constexpr int kExpense = 2;
    static constexpr int kIncomeSub = 3;
    static constexpr int kExpenseSub = 4;

    CategoryEditForm();

    // The category with that object id into the working copy and the fields; id 0 (or one no
    // longer in the table) prepares a new income category.
    void LoadCategory(DWORD id);
    // A sub-category takes its parent's type; the mode follows from parent and letter.
    void SetParentAndType(DWORD parentId, WORD letter);
    // Checks the menu item of the mode and shows its text.
    void SetTypeMode(int mode);
    int GetTypeMode() const { return typeMode_; }
    WORD GetTypeLetter() const { return record_.kind; }
    // Reads a BMP or GIF file into the working copy. The picture is decoded before it replaces
    // the icon: a file that cannot be read, is too large or holds no picture leaves the icon as
    // it was, and the user is told.
    bool LoadIconFile(const wchar_t* path);
    // Empties the icon picture (not the working copy's bytes) and repaints it.
    void ClearIcon();
    // Removes the working copy's icon bytes and its picture.
    void RemoveIcon();
    bool HasIcon() const { return record_.iconSize > 0 && record_.iconData; }
    // Composes the full name and hands the category to the data manager. False, after a
    // message and with nothing written, for an empty name, a parent that is the category
    // itself or lies below it, a name another category has, or a write that failed.
    bool Save(DWORD parentId);
    const CategoryRecord& Record() const { return record_; }

    // With `create`, eight fresh children (the count is ignored); then places them.
    void SetChildCount(int count, bool create = true) override;
    // Places the shared "Clear" button beside the icon.
    void Layout(bool repaint = false) override;

private:
    void ShowIcon();

    CategoryRecord record_;
    int typeMode_ = kIncome;
    CeTextStyle formStyle_;
    CeTextStyle labelStyle_;
    CeTextStyle valueStyle_;
    CeTextStyle arrowStyle_;
    CeTextStyle iconStyle_;
};
