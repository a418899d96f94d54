/*
 * Creates, holds and deletes the interface fonts from the kFonts table, where each entry is a size
 * in tenths of a point and a bold flag, all in one face. CreateFonts deletes the previous set
 * first, so it may be called again.
 */
#include "framework/CeFontSet.h"

#include "framework/DrawingRoutines.h"

#include <platform/gdi.h>

#include <cwchar>

const wchar_t* const g_FontFaceName = L"Tahoma";

const wchar_t* const g_ImageNames[kImageNameCount] = {
    L"btncmds.gif",   L"btncmdsd.gif",      L"calculator.gif", L"calculatord.gif",
    L"topinfobar.gif", L"topbar.gif",       L"droparrow.gif",  L"bottominfobar.gif",
    L"unknown.gif",   L"check.gif",         L"background.gif",
};

namespace {

struct FontSpec {
    int tenths;
    bool bold;
};

constexpr FontSpec kFonts[CeFontSet::kFontCount] = {
    {75, false}, {85, false}, {100, false}, {120, false}, {75, true}, {85, true},
    {100, true}, {120, true}, {300, false}, {70, false},  {68, true},
};

// A bold font from a cleared description: height, weight and face only (character set 0).
HFONT CreateBoldFont(int tenths) {
    LOGFONTW description{};
    // For bold fonts the tenths value itself becomes lfHeight; only the normal fonts go through
    // CreatePointFont.
    description.lfHeight = tenths;
    description.lfWeight = FW_BOLD;
    // At most LF_FACESIZE-1 characters are copied, so the zeroed description keeps a terminator at
    // the end.
    std::wcsncpy(description.lfFaceName, g_FontFaceName, LF_FACESIZE - 1);
    return CreateLogicalFont(description);
}

}  // namespace

CeFontSet::~CeFontSet() { DeleteFonts(); }

void CeFontSet::CreateFonts() {
    DeleteFonts();
    for (int i = 0; i < kFontCount; ++i)
        fonts_[i] = kFonts[i].bold ? CreateBoldFont(kFonts[i].tenths) : CreatePointFont(kFonts[i].tenths, g_FontFaceName);
}

void CeFontSet::DeleteFonts() {
    for (HFONT& font : fonts_) {
        if (font) DeleteObject(font);
        // Each handle is nulled after deletion, so a second DeleteFonts, or the destructor after
        // it, deletes nothing twice.
        font = nullptr;
    }
}

HFONT CeFontSet::GetFont(int index) const {
    if (index < 0 || index >= kFontCount) return nullptr;
    return fonts_[index];
}

const wchar_t* CeFontSet::GetImageName(int index) {
    if (index < 0 || index >= kImageNameCount) return nullptr;
    return g_ImageNames[index];
}
