// AccountInfoScreen: the second page of the account editor (screen 3): the account's Phone,
// Routing, Info and Address texts in an AccountInfoForm. Saving or cancelling returns to the
// editor without reloading it; the texts travel through AccountBankTexts and are written only
// when the editor saves the account.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

class AccountInfoForm : public CeCompositeElement {
public:
    // The text fields by child index.
    enum Child : int { kPhone = 1, kRouting = 3, kInfo = 5, kAddress = 7, kChildCount = 9 };

    AccountInfoForm();
    void SetChildCount(int count, bool create = true) override;
    // The fields take the shared bank texts (the id is not used).
    void Load(DWORD accountId);
    // The shared bank texts take the fields, each cut to 29 characters.
    void Store();

private:
    CeTextStyle formStyle_;
    CeTextStyle labelStyle_;
    CeTextStyle fieldStyle_;
};

class AccountInfoScreen : public CeScreen, public CeInputTarget {
public:
    AccountInfoScreen();
    ~AccountInfoScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;
    void OnOk() override { OnSave(); }
    void OnCancel() override;
    void OnClose() override { OnCancel(); }
    void OnSave() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    void UpdateTitle();
    DWORD accountId = 0;
    AccountInfoForm* GetForm() const { return form_; }

private:
    AccountInfoForm* form_ = nullptr;
    CeCompositeElement* strip_ = nullptr;
    CeTextStyle titleStyle_;
    CeTextStyle stripStyle_;
    CeTextStyle formStyle_;
    CeTextStyle activeTabStyle_;
    CeTextStyle editorTabStyle_;
    int penDownField_ = -1;
};
