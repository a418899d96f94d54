/*
 * Shows message boxes; the resource box keeps its pressed button in result_, which stays 0 when no
 * module is given.
 */
#include <foundation/MessageBoxes.h>

#include <foundation/CeString.h>

#include <platform/platform.h>

int ShowMessageBox(const wchar_t* text, UINT style) { return MessageBoxW(nullptr, text, nullptr, style); }

CeResourceMessageBox::CeResourceMessageBox(UINT id, HINSTANCE module, UINT style) {
    if (!module) return;
    CeString text;
    text.LoadString(id, module);
    // An id with no text still shows a box that names the id.
    if (text.IsEmpty()) text.Format(L"Resource Error text was not found. \r\rResource %d not loaded.", static_cast<int>(id));
    result_ = MessageBoxW(GetForegroundWindow(), text.GetText(), L"HV Message", style);
}

CeResourceMessageBox::~CeResourceMessageBox() = default;
