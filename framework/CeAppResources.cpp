#include "framework/CeAppResources.h"

#include "framework/CeBackgroundWnd.h"

#include <context/DisplayState.h>

#include <platform/paint.h>
#include <platform/shell.h>

CeAppResources g_AppResources;

// The cached pictures go with their objects; their bitmaps live as long as the process.
CeAppResources::~CeAppResources() {
    CeMapPosition position = images_.GetStartPosition();
    while (position) {
        CeString name;
        void* image = nullptr;
        images_.GetNextAssoc(position, name, image);
        delete static_cast<CeBitmap*>(image);
    }
}

UINT CeAppResources::GetImageResourceId(const CeString& name) {
    struct Image {
        const wchar_t* name;
        UINT normal;
        UINT doubled;
    };
    static const Image kImages[] = {
        {L"background.gif", 150, 150}, {L"bottominfobar.gif", 152, 163}, {L"btncmds.gif", 153, 164},
        {L"btncmdsd.gif", 154, 165},   {L"calculator.gif", 155, 166},    {L"calculatord.gif", 156, 167},
        {L"droparrow.gif", 157, 168},  {L"topbar.gif", 158, 169},        {L"topinfobar.gif", 159, 170},
        {L"check.gif", 176, 177},
    };
    for (const Image& image : kImages)
        if (name.IsEqual(image.name)) return DisplayState::IsVga() ? image.doubled : image.normal;
    return 0;
}

CeBitmap CeAppResources::GetImage(UINT resourceId, const CeString& name) {
    void* cached = nullptr;
    if (images_.Lookup(name.GetText(), cached) && cached) return *static_cast<CeBitmap*>(cached);
    CeBitmap image;
    HDC dc = GetDC(g_BackgroundWindow);
    if (image.LoadFromResource(dc, resourceId)) images_.SetAt(name.GetText(), new CeBitmap(image));
    ReleaseDC(g_BackgroundWindow, dc);
    return image;
}

void CeAppResources::ShowInputPanel(bool raise) {
    SHSipPreference(g_BackgroundWindow, raise ? SIP_UP : SIP_FORCEDOWN);
}
