// Fonts and single lines of text: CreateFontIndirectW, the measuring calls and ExtTextOutW.
#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "gdi/raster.h"
#include "gdi/screen_scale.h"
#include "gdi/text_log.h"
#include "gdi/text_out.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>
#include <string>

namespace platform::gdi {

// Dereferences the context's selected font without a check, so a context must hold a selected font
// whenever this runs.
FontFace& FaceOf(DeviceContext& dc) { return FontFace::For(*dc.Current().font); }

// The width comes from the advances when they are given and from the face otherwise. That one
// width sets the box that is filled, tested for visibility and logged. `limit` only narrows the
// raster and does not move the text.
int PaintTextLine(DeviceContext& dc, int x, int y, const TextLine& line, const RECT* limit, bool fillBox) {
    FontFace& face = FaceOf(dc);
    Raster raster(dc);
    if (limit) raster.Limit(*limit);
    const DeviceContext::State& state = dc.Current();

    int width = 0;
    if (line.advances) {
        // With advances, the width is their sum over the characters: advances {5, 6, 7} for "abc"
        // give 18, whatever the font would measure.
        for (size_t i = 0; i < line.text.size(); ++i) width += line.advances[i];
    } else {
        width = face.Width(line.text);
    }
    const RECT box{x, y, x + width, y + face.Height()};
    if (fillBox) raster.Fill(box, PixelOf(state.background));

    const Pixel ink = PixelOf(state.textColor);
    auto paint = [&](std::wstring_view text, int left) {
        if (text.empty()) return;
        const FontFace::Coverage& c = face.Render(text);
        // The coverage holds c.height rows of c.width alpha values each, stored one after another,
        // so row r starts at r × c.width.
        for (int row = 0; row < c.height; ++row)
            raster.Blend(y + row, left, c.alpha.data() + static_cast<size_t>(row) * c.width, c.width, ink);
    };
    if (line.advances) {
        int left = x;
        // Each character is rendered on its own at the running left edge: starting from x = 10
        // with advances {5, 6}, the first is drawn at 10 and the second at 15.
        for (size_t i = 0; i < line.text.size(); ++i) {
            paint(line.text.substr(i, 1), left);
            left += line.advances[i];
        }
    } else {
        paint(line.text, x);
    }
    // The underline runs under the underlined character only, from the width of the text before it
    // to the width including it, one row below the ascent. For underline 1 in "abc" it spans x +
    // Width("a") to x + Width("ab"). An index outside the text draws no underline.
    if (line.underline >= 0 && line.underline < static_cast<int>(line.text.size())) {
        int from = x + face.Width(line.text.substr(0, line.underline));
        int to = x + face.Width(line.text.substr(0, line.underline + 1));
        raster.FillSpan(y + face.Ascent() + 1, from, to, ink);
    }

    // Only text that lands visibly on a screen context is logged, and in screen coordinates: the
    // box is shifted by the context's origin.
    if (dc.IsScreen() && !line.text.empty() && raster.Touches(box)) {
        RECT onScreen = box;
        OffsetRect(&onScreen, dc.Origin().x, dc.Origin().y);
        LogDrawnText(std::wstring(line.text), onScreen, state.textColor);
    }
    return width;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HFONT CreateFontIndirectW(const LOGFONTW* description) {
    if (!description) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW copy = *description;
    // The copy's last face-name character is forced to a terminator, so a name that fills the
    // whole array still ends inside it.
    copy.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return static_cast<HFONT>(AddObject(std::make_shared<Font>(copy, false)));
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    auto context = FindDC(dc);
    if (!context || !metrics) return FALSE;
    FontFace& face = FaceOf(*context);
    const LOGFONTW& description = context->Current().font->Description();
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = face.Height();
    metrics->tmAscent = face.Ascent();
    metrics->tmDescent = face.Descent();
    metrics->tmInternalLeading = face.Height() - face.EmHeight();
    metrics->tmExternalLeading = face.ExternalLeading();
    metrics->tmAveCharWidth = face.Width(L"x");
    metrics->tmMaxCharWidth = face.Width(L"W");
    // Weights of 600 and above report FW_BOLD; every other weight reports FW_NORMAL.
    metrics->tmWeight = description.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96 * ScreenScale();
    metrics->tmFirstChar = L' ';
    metrics->tmLastChar = 0xFFFD;
    metrics->tmDefaultChar = L'?';
    metrics->tmBreakChar = L' ';
    metrics->tmItalic = description.lfItalic ? 1 : 0;
    metrics->tmPitchAndFamily = 0x27;  // proportional, vector, TrueType, sans serif
    metrics->tmCharSet = description.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit,
                           INT* extents, LPSIZE size) {
    auto context = FindDC(dc);
    if (!context || (!text && count > 0) || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontFace& face = FaceOf(*context);
    // A null text is accepted only with a count of 0, and then reads as an empty view.
    std::wstring_view all(text ? text : L"", static_cast<size_t>(count));
    if (fit || extents) {
        int fitting = 0;
        // extents[i] gets the width of the first i + 1 characters, and the fit grows only while
        // every prefix so far fits. Widths 4, 9 and 15 with a maxExtent of 10 give a fit of 2.
        for (int i = 0; i < count; ++i) {
            int width = face.Width(all.substr(0, i + 1));
            if (extents) extents[i] = width;
            if (width <= maxExtent && fitting == i) fitting = i + 1;
            if (!extents && fitting <= i) break;  // only the fit was asked for
        }
        if (fit) *fit = fitting;
    }
    if (size) *size = SIZE{face.Width(all), face.Height()};
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    if (!size) return FALSE;
    // No fit or extents are asked for, so maxExtent is never read. The size is required here,
    // unlike in the call this wraps.
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* advances) {
    auto context = FindDC(dc);
    if (!context || (!text && count > 0)) return FALSE;
    // The rectangle is filled before the count is checked, so ETO_OPAQUE with an empty text still
    // paints it.
    const bool opaqueRect = (options & ETO_OPAQUE) && rect;
    if (opaqueRect) Raster(*context).Fill(*rect, PixelOf(context->Current().background));
    if (count == 0) return TRUE;
    TextLine line{std::wstring_view(text, count), -1, advances};
    // With ETO_OPAQUE the rectangle already holds the background, whatever the mode.
    bool fillBox = !opaqueRect && context->Current().backgroundMode == OPAQUE;
    // Clipping to the rectangle applies only when ETO_CLIPPED is set and a rectangle is given.
    PaintTextLine(*context, x, y, line, (options & ETO_CLIPPED) && rect ? rect : nullptr, fillBox);
    return TRUE;
}
