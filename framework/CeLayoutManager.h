// CeLayoutManager: re-positions registered child windows of a dialog when the dialog is
// resized, keeping each one's distance to the dialog's right or bottom edge, scaling its
// position with the dialog, or growing or scaling its size with the dialog, and moving a
// neighbouring sibling along with it. Every dialog carries one and applies it on every WM_SIZE;
// a dialog that registers no child moves nothing.
#pragma once

#include "framework/CeRect.h"

#include <foundation/CeList.h>

#include <platform/types.h>

// Anchor flags of a registered child.
enum CeAnchor : DWORD {
    kAnchorRight = 0x2,          // keep the distance to the parent's right edge
    kAnchorBottom = 0x8,         // keep the distance to the bottom edge
    kAnchorGrowWidth = 0x10,     // grow the width with the parent's width
    kAnchorGrowHeight = 0x20,    // grow the height with the parent's height
    kAnchorScaleWidth = 0x40,    // scale the width in proportion
    kAnchorScaleHeight = 0x80,   // scale the height in proportion
    kAnchorScaleX = 0x100,       // scale the position with the parent's width
    kAnchorScaleY = 0x200,       // scale the position with the parent's height
    kAnchorWithPrevious = 0x1000,     // move the previous sibling window with the child
    kAnchorWithPreviousAlt = 0x2000,  // the same
    kAnchorWithNext = 0x4000,         // move the next sibling window with the child
};

// A sibling window that moves with a registered child, keeping its place relative to it.
struct CeLayoutSibling {
    HWND window = nullptr;
    CeRect offset;    // its rectangle relative to the child's top-left corner
    CeRect computed;  // the rectangle of the last layout
};

struct CeLayoutEntry {
    HWND window;
    DWORD anchors;
    CeRect registered;  // the child's rectangle in the parent's client coordinates
    CeSize frame;       // window size less client size: no new size goes below it
    CeRect computed;    // the rectangle of the last layout
    CeLayoutSibling previous;
    CeLayoutSibling next;
    CeRect parentClient;  // the parent's client rectangle when the child was registered
};

class CeLayoutManager {
public:
    // The flags of UpdateChild.
    static constexpr DWORD kUpdateHorizontal = 0x10;  // re-read the horizontal position
    static constexpr DWORD kUpdateBoth = 0x20;        // re-read the vertical one too

    CeLayoutManager();
    virtual ~CeLayoutManager() = default;

    // Registers a child of the dialog with its anchors, at its present place; the sibling the
    // anchors name is taken with its present place too.
    void AddChild(HWND child, DWORD anchors);
    // Forgets the child; nothing when it is not registered.
    void RemoveChild(HWND child);
    // Takes the child's present place (and the parent's present size) as its registered one on
    // the axes the flags name. Nothing for a child that is not registered.
    void UpdateChild(HWND child, DWORD flags);
    // Forgets every child.
    void RemoveAll();
    int GetCount() const { return entries_.GetCount(); }

    // Lays the registered children out for a parent client area of width × height: nothing for
    // SIZE_MINIMIZED or without children. A layout in which some child would become smaller
    // than its frame is not applied at all; otherwise every child and sibling is moved at once
    // through deferred positioning, after all of them have been computed.
    void Apply(WPARAM sizeType, int width, int height);

private:
    CeLayoutEntry* Find(HWND child);

    CeList<CeLayoutEntry*> entries_;  // each keeps the parent's size it was registered at
};

// A process-wide level of suspended layout: SuspendLayout raises it and ResumeLayout lowers it
// (not below 0); each returns the new level. CeLayoutManager::Apply does not consult it.
int SuspendLayout();
int ResumeLayout();
