// CeAppResources: what the windows and elements of the whole program draw with and share: the
// eleven application fonts, the decoded pictures by name, the background colour, and the input
// panel of the background window. The one object is g_AppResources; the application context
// hands its parts out under its own names (AppContext::GetFontSet, GetImage, ...).
#pragma once

#include "framework/CeBitmap.h"
#include "framework/CeFontSet.h"

#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

#include <platform/types.h>

#include <functional>

class CeAppResources {
public:
    CeAppResources() = default;
    CeAppResources(const CeAppResources&) = delete;
    CeAppResources& operator=(const CeAppResources&) = delete;
    // Deletes the cached picture objects.
    ~CeAppResources();

    CeFontSet& GetFontSet() { return fonts_; }

    // The colour of the background window (every screen sets 0xE0E0E0 when it is shown).
    COLORREF GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(COLORREF color) { backgroundColor_ = color; }
    // A solid brush of the background colour, made again when the colour changed; the
    // resources keep it.
    HBRUSH GetBackgroundBrush();

    // The program's "JPG" resource of an application image name (exact, case matters), the
    // doubled-size copy on the doubled layout; 0 for any other name.
    static UINT GetImageResourceId(const CeString& name);
    // The picture cached under `name`, sharing the cache's bitmap; otherwise the resource is
    // decoded for the background window's device, cached under the name when it gave a
    // picture, and returned. An empty bitmap when nothing could be decoded (nothing cached).
    CeBitmap GetImage(UINT resourceId, const CeString& name);
    // The same for a picture file at the device path, decoded for `dc` (the background
    // window's device when null).
    CeBitmap GetImageFromFile(const CeString& path, const CeString& name, HDC dc);
    // Drops every cached picture object (the bitmaps stay with whoever shares them), so that a
    // display started again at another scale gets the pictures of its layout.
    void ForgetImages();

    // Raises (true) or lowers (false, forced down) the input panel for the background window.
    void ShowInputPanel(bool raise);

private:
    // The picture cached under `name`, or what `decode` makes of it on `dc` (the background
    // window's device when null), cached when it gave a picture.
    CeBitmap Cached(const CeString& name, HDC dc, const std::function<bool(CeBitmap&, HDC)>& decode);

    CeFontSet fonts_;
    COLORREF backgroundColor_ = 0;
    HBRUSH backgroundBrush_ = nullptr;
    COLORREF brushColor_ = 0;
    // Decoded pictures by name (owned CeBitmap objects), kept until exit.
    CeStringMap images_;
};

extern CeAppResources g_AppResources;
