// CeLayoutManager: re-positions registered child windows of a dialog when the dialog is
// resized, keeping each one's distance to the dialog's right or bottom edge, scaling its
// position with the dialog, or growing or scaling its size with the dialog. Every dialog
// carries one and applies it on every WM_SIZE; a dialog that registers no child moves nothing.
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
};

struct CeLayoutEntry {
    HWND window;
    DWORD anchors;
    CeRect registered;  // the child's rectangle in the parent's client coordinates
    CeSize frame;       // window size less client size: no new size goes below it
    CeRect computed;    // the rectangle of the last layout
    CeRect parentClient;  // the parent's client rectangle when the child was registered
};

class CeLayoutManager {
public:
    CeLayoutManager();
    virtual ~CeLayoutManager() = default;

    // Registers a child of `parent`-to-be (the child's parent window) with its anchors.
    void AddChild(HWND child, DWORD anchors);
    void RemoveChild(HWND child);
    void RemoveAll();
    int GetCount() const { return entries_.GetCount(); }

    // Lays the registered children out for a parent client area of width × height: nothing for
    // SIZE_MINIMIZED or without children. A layout in which some child would become smaller
    // than its frame is not applied at all; otherwise every child moves at once.
    void Apply(WPARAM sizeType, int width, int height);

private:
    CeList<CeLayoutEntry*> entries_;
    HWND parent_ = nullptr;
    CeRect parentClient_;
};
