// CeElement: a rectangle of an element-panel window that paints a background shape, a picture
// and a text in a CeTextStyle, and hands the stylus input it receives to its listener. Elements
// are plain objects, not windows: the panel (CeElementPanel) draws them in its paint and routes
// its pen input to them.
//
// Elements never own their style, their listener or their panel; a picture from the image
// cache is shared with the cache.
#pragma once

#include "framework/CeBitmap.h"
#include "framework/CeRect.h"
#include "framework/CeTextStyle.h"

#include <foundation/CeString.h>

#include <platform/types.h>

class CeElementPanel;
class CeInputTarget;

class CeElement {
public:
    // Empty texts and rectangles, no picture, no style, enabled, visible, not modified, no
    // listener and no owner.
    CeElement() = default;
    CeElement(const CeElement&) = delete;
    CeElement& operator=(const CeElement&) = delete;
    virtual ~CeElement() = default;

    // Draws the element; state -1 draws the text in the highlight colour. In order: the bounds
    // filled with the background colour (fill-bounds styles); when the frame rectangle is not
    // empty, the picture (transparent styles: the bitmap, the named image, or the background
    // picture, from the source rectangle's corner onto the bounds) and the shape; then the
    // text in the text rectangle, shortened from the end with ".." when it does not fit.
    virtual void Draw(HDC dc, int state);
    // Makes `panel` the panel the element is drawn in; the index is not used.
    virtual void SetOwner(CeElementPanel* panel, int index);
    // Invalidates the bounds in the owner's window without erasing, and with `updateNow`
    // repaints at once. Nothing without an owner.
    virtual void Invalidate(bool updateNow);

    // Empties the rectangles and texts and forgets the style and the picture (the picture's
    // handle is not deleted); enabled, visible, not modified. Listener and owner stay.
    void Reset();
    void SetHitCell(int record, int column) {
        hitRecord = record;
        hitColumn = column;
    }
    CeInputTarget* GetListener() const { return listener; }
    void SetListener(CeInputTarget* target) { listener = target; }
    CeElementPanel* GetOwner() const { return owner; }
    // The rectangle moved into screen coordinates by the owner's window position; empty
    // without an owner. The flag does not change the result.
    void MapFromPanel(RECT& rect, bool parentFlag) const;
    // Fills the bounds with the style's background colour.
    void FillBackground(HDC dc);

    // The style drawn with: the element's, or a default one.
    const CeTextStyle& EffectiveStyle() const;

    CeString text;
    double value = 0.0;     // kept by the owner (a grid keeps a cell's amount here)
    CeBitmap bitmap;
    CeString imageName;     // an application image loaded into the bitmap at the first draw
    CeRect bounds;          // client coordinates of the panel: hit tests, invalidation
    CeRect textRect;
    CeRect frameRect;       // where the shape and the picture go; empty: neither
    CeRect sourceRect;      // its corner is the picture's position copied onto the bounds
    CeTextStyle* style = nullptr;
    BYTE enabled = 1;
    BYTE visible = 1;
    BYTE modified = 0;      // set when the in-place editor stored new text
    int textLimit = 0;      // the most characters the in-place editor takes for it; 0: its own most
    CeInputTarget* listener = nullptr;
    CeElementPanel* owner = nullptr;
    int hitRecord = 0;      // record (row) of the last tap, -1 for the header row
    int hitColumn = 0;

private:
    void DrawPicture(HDC dc);
    void DrawShape(HDC dc, const CeTextStyle& style, HBRUSH brush);
    void DrawText(HDC dc, const CeTextStyle& style, int state);
};
