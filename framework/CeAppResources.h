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

    // The program's "JPG" resource of an application image name (exact, case matters), the
    // doubled-size copy on the doubled layout; 0 for any other name.
    static UINT GetImageResourceId(const CeString& name);
    // The picture cached under `name`, sharing the cache's bitmap; otherwise the resource is
    // decoded for the background window's device, cached under the name when it gave a
    // picture, and returned. An empty bitmap when nothing could be decoded (nothing cached).
    CeBitmap GetImage(UINT resourceId, const CeString& name);

    // Raises (true) or lowers (false, forced down) the input panel for the background window.
    void ShowInputPanel(bool raise);

private:
    CeFontSet fonts_;
    COLORREF backgroundColor_ = 0;
    // Decoded pictures by name (owned CeBitmap objects), kept until exit.
    CeStringMap images_;
};

extern CeAppResources g_AppResources;
