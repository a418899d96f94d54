/*
 * Draws one element of a panel inside its bounds in three layers: an optional background fill,
 * then a shape in frameRect with the style's fill colour or a picture, then text in textRect
 * shortened with ".." to fit. An element without a style draws with one shared default style.
 * Elements reach their window only through the owning panel, which Invalidate and MapFromPanel
 * use. Without an owner, Invalidate does nothing and MapFromPanel gives an empty rectangle. Reset
 * returns an element to its empty initial state.
 */
#include "framework/CeElement.h"

#include "framework/CeAppResources.h"
#include "framework/CeElementPanel.h"
#include "framework/CeFontSet.h"
#include "framework/DrawingRoutines.h"

#include <context/DisplayState.h>

#include <foundation/WindowHelpers.h>

#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/window.h>

namespace {

// The resource and name of the application's background picture.
constexpr UINT kBackgroundImageId = 150;
constexpr int kBackgroundImageName = 10;

const CeTextStyle& DefaultStyle() {
    // A function-local static builds the one default style on first use.
    static const CeTextStyle style;
    return style;
}

UINT TextFormat(const CeTextStyle& style) {
    // Multi-line text wraps at words and stays top-aligned, while single-line text is centred
    // vertically. Left alignment adds no flag.
    UINT format = style.multiLine ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    if (style.alignment == kAlignCenter)
        format |= DT_CENTER;
    else if (style.alignment == kAlignRight)
        format |= DT_RIGHT;
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next character.
    return format | DT_NOPREFIX;
}

// The width the text takes when drawn with the format in a rectangle as wide as `rect`.
int TextWidth(HDC dc, const CeString& text, const RECT& rect, UINT format) {
    // DT_CALCRECT writes the measured size into the rectangle, so a copy is used.
    RECT measured{rect.left, rect.top, rect.right, rect.bottom};
    DrawTextW(dc, text.GetText(), -1, &measured, format | DT_CALCRECT);
    return measured.right - measured.left;
}

// The text shortened from the end with ".." until it fits: its first (length - n) characters
// and "..", for the smallest n that fits; ".." when nothing does.
CeString FitText(HDC dc, const CeString& text, const RECT& rect, UINT format) {
    const int width = rect.right - rect.left;
    if (TextWidth(dc, text, rect, format) <= width) return text;
    const int length = text.GetLength();
    auto shortened = [&](int n) {
        // Left(length - n) keeps the first length - n characters.
        CeString candidate = text.Left(length - n);
        candidate += L"..";
        return candidate;
    };
    // Dropping characters never widens the text, so the fitting n are a range up to length.
    int low = 1, high = length;
    while (low < high) {
        int middle = (low + high) / 2;
        if (TextWidth(dc, shortened(middle), rect, format) <= width)
            high = middle;
        else
            low = middle + 1;
    }
    return shortened(low);
}

}  // namespace

const CeTextStyle& CeElement::EffectiveStyle() const { return style ? *style : DefaultStyle(); }

void CeElement::Draw(HDC dc, int state) {
    // SaveDC and RestoreDC put back the font, brush, text colour and background mode changed
    // below. The pen is deleted only after RestoreDC has deselected it.
    const int saved = SaveDC(dc);
    const CeTextStyle& drawStyle = EffectiveStyle();
    HPEN pen = CreatePen(PS_SOLID, 1, drawStyle.borderColor);

    if (drawStyle.fillBounds) FillSolidRect(dc, &bounds, drawStyle.backgroundColor);

    // An empty frame skips both the shape and the picture.
    if (!frameRect.IsRectEmpty()) {
        HBRUSH brush = nullptr;
        if (drawStyle.opaque) {
            brush = CreateSolidBrush(drawStyle.fillColor);
        } else {
            // A transparent style draws the picture first and uses a null brush, so the shape's
            // fill leaves the picture visible.
            brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
            DrawPicture(dc);
        }
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        DrawShape(dc, drawStyle, brush);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
    }

    if (!text.IsEmpty()) DrawText(dc, drawStyle, state);

    RestoreDC(dc, saved);
    DeleteObject(pen);
}

void CeElement::DrawPicture(HDC dc) {
    // The picture is looked up once and kept in bitmap. A named image wins; the background picture
    // is chosen only when sourceRect is not empty.
    if (bitmap.IsEmpty()) {
        CeBitmap image;
        if (!imageName.IsEmpty())
            image = g_AppResources.GetImage(CeAppResources::GetImageResourceId(imageName), imageName);
        else if (!sourceRect.IsRectEmpty())
            image = g_AppResources.GetImage(kBackgroundImageId, CeFontSet::GetImageName(kBackgroundImageName));
        bitmap = image;  // shared with the cache, never deleted here
    }
    if (!bitmap.IsEmpty())
        bitmap.DrawPart(dc, sourceRect.left, sourceRect.top, bounds.left, bounds.top, bounds.Width(), bounds.Height());
}

void CeElement::DrawShape(HDC dc, const CeTextStyle& drawStyle, HBRUSH brush) {
    // On VGA displays the wide and double outlines get a second frame one pixel inside: the wide
    // one shrinks only left and right, the double one all four sides.
    const bool doubled = DisplayState::IsVga();
    switch (drawStyle.shape) {
    case kShapeFill: FillRect(dc, &frameRect, brush); break;
    case kShapeOutline: DrawFrameRect(dc, &frameRect); break;
    case kShapeOutlineWide:
        DrawFrameRect(dc, &frameRect);
        if (doubled) {
            CeRect inner = frameRect;
            inner.InflateRect(-1, 0, -1, 0);
            DrawFrameRect(dc, &inner);
        }
        break;
    case kShapeOutlineDouble:
        DrawFrameRect(dc, &frameRect);
        if (doubled) {
            CeRect inner = frameRect;
            inner.InflateRect(-1, -1, -1, -1);
            DrawFrameRect(dc, &inner);
        }
        break;
    case kShapeRounded: {
        // The corner is scaled by the display scale; for example, 4 at scale 2 gives 8-pixel
        // ellipse corners.
        const int corner = drawStyle.cornerSize * g_DisplayState.displayScale;
        RoundRect(dc, frameRect.left, frameRect.top, frameRect.right, frameRect.bottom, corner, corner);
        break;
    }
    case kShape3d: {
        FillRect(dc, &frameRect, brush);
        CeRect around = frameRect;
        around.InflateRect(1, 1, 1, 1);
        Draw3dRect(dc, around, drawStyle.lightEdgeColor, drawStyle.darkEdgeColor);
        break;
    }
    default:
        // Any other shape value is read as a set of side flags: the frame is filled, then each
        // flagged side is drawn with the selected pen. Right and bottom lines sit at right - 1 and
        // bottom - 1 because the rectangle excludes those edges.
        FillRect(dc, &frameRect, brush);
        if (drawStyle.shape & kSideLeft) DrawLine(dc, frameRect.left, frameRect.top, frameRect.left, frameRect.bottom);
        if (drawStyle.shape & kSideTop) DrawLine(dc, frameRect.left, frameRect.top, frameRect.right, frameRect.top);
        if (drawStyle.shape & kSideRight)
            DrawLine(dc, frameRect.right - 1, frameRect.top, frameRect.right - 1, frameRect.bottom);
        if (drawStyle.shape & kSideBottom)
            DrawLine(dc, frameRect.left, frameRect.bottom - 1, frameRect.right, frameRect.bottom - 1);
        break;
    }
}

void CeElement::DrawText(HDC dc, const CeTextStyle& drawStyle, int state) {
    if (drawStyle.font) SelectObject(dc, drawStyle.font);
    const UINT format = TextFormat(drawStyle);
    SetBkMode(dc, TRANSPARENT);
    COLORREF color = drawStyle.textColor;
    // A disabled element takes the disabled colour even when highlighted; state -1 selects the
    // highlight colour.
    if (!enabled)
        color = drawStyle.disabledTextColor;
    else if (state == -1)
        color = drawStyle.highlightTextColor;
    SetTextColor(dc, color);
    CeString shown = FitText(dc, text, textRect, format);
    RECT area = textRect;
    DrawTextW(dc, shown.GetText(), -1, &area, format);
}

void CeElement::SetOwner(CeElementPanel* panel, int) { owner = panel; }

void CeElement::Invalidate(bool updateNow) {
    if (!owner) return;
    // Only the element's bounds are invalidated, with no erase; updateNow paints them at once.
    InvalidateRect(owner->GetHandle(), &bounds, FALSE);
    if (updateNow) UpdateWindow(owner->GetHandle());
}

void CeElement::Reset() {
    bounds.SetRectEmpty();
    textRect.SetRectEmpty();
    frameRect.SetRectEmpty();
    sourceRect.SetRectEmpty();
    text.Empty();
    imageName.Empty();
    style = nullptr;
    bitmap.Clear();
    enabled = 1;
    visible = 1;
    modified = 0;
}

void CeElement::MapFromPanel(RECT& rect, bool) const {
    if (!owner) {
        SetRectEmpty(&rect);
        return;
    }
    RECT window{};
    GetWindowRect(owner->GetHandle(), &window);
    // The rectangle is taken as relative to the panel window's top-left corner, including its
    // non-client area, and moved by that corner's screen position.
    OffsetRect(&rect, window.left, window.top);
}

void CeElement::FillBackground(HDC dc) {
    const int saved = SaveDC(dc);
    // The fill always uses the effective style, so an element without a style gets the default
    // background colour.
    FillSolidRect(dc, &bounds, EffectiveStyle().backgroundColor);
    RestoreDC(dc, saved);
}
