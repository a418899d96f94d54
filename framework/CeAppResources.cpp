/*
 * Keeps the program-wide drawing state: a name-keyed cache of decoded pictures whose entries are
 * heap CeBitmap copies, a background brush rebuilt when the colour changes, and the input-panel
 * call. GetImage and GetImageFromFile both go through Cached, which looks the name up, decodes on
 * a miss with a borrowed background-window device when none is given, and stores only pictures
 * that decoded.
 */
#include "framework/CeAppResources.h"

#include "framework/CeBackgroundWnd.h"

#include <context/DisplayState.h>

#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/shell.h>

CeAppResources g_AppResources;

// The cached pictures go with their objects; their bitmaps live as long as the process.
CeAppResources::~CeAppResources() { ForgetImages(); }

// Deleting the CeBitmap objects leaves their bitmap handles alive, since the CeBitmap destructor
// never deletes a handle.
void CeAppResources::ForgetImages() {
    CeMapPosition position = images_.GetStartPosition();
    while (position) {
        CeString name;
        void* image = nullptr;
        images_.GetNextAssoc(position, name, image);
        delete static_cast<CeBitmap*>(image);
    }
    images_.RemoveAll();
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

CeBitmap CeAppResources::Cached(const CeString& name, HDC dc, const std::function<bool(CeBitmap&, HDC)>& decode) {
    void* cached = nullptr;
    // An entry holding null counts as absent and is decoded again.
    if (images_.Lookup(name.GetText(), cached) && cached) return *static_cast<CeBitmap*>(cached);
    CeBitmap image;
    HDC own = dc ? nullptr : GetDC(g_BackgroundWindow);
    // The cache keeps its own heap copy, and the returned value shares the same handle.
    if (decode(image, dc ? dc : own)) images_.SetAt(name.GetText(), new CeBitmap(image));
    if (own) ReleaseDC(g_BackgroundWindow, own);
    return image;
}

CeBitmap CeAppResources::GetImage(UINT resourceId, const CeString& name) {
    return Cached(name, nullptr, [&](CeBitmap& image, HDC dc) { return image.LoadFromResource(dc, resourceId); });
}

CeBitmap CeAppResources::GetImageFromFile(const CeString& path, const CeString& name, HDC dc) {
    return Cached(name, dc, [&](CeBitmap& image, HDC on) { return image.LoadFromFile(on, path.GetText()); });
}

HBRUSH CeAppResources::GetBackgroundBrush() {
    // The brush is reused while its colour matches; after SetBackgroundColor the old brush is
    // deleted and a new one made on the next call.
    if (backgroundBrush_ && brushColor_ == backgroundColor_) return backgroundBrush_;
    if (backgroundBrush_) DeleteObject(backgroundBrush_);
    backgroundBrush_ = CreateSolidBrush(backgroundColor_);
    brushColor_ = backgroundColor_;
    return backgroundBrush_;
}

void CeAppResources::ShowInputPanel(bool raise) {
    SHSipPreference(g_BackgroundWindow, raise ? SIP_UP : SIP_FORCEDOWN);
}
