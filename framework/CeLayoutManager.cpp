#include "framework/CeLayoutManager.h"

#include <platform/window.h>

#include <vector>

CeLayoutManager::CeLayoutManager() { entries_.SetFreePolicy(1); }

void CeLayoutManager::AddChild(HWND child, DWORD anchors) {
    HWND parent = GetParent(child);
    if (!parent_) {
        parent_ = parent;
        GetClientRect(parent, &parentClient_);
    }
    auto* entry = new CeLayoutEntry{};
    entry->window = child;
    entry->anchors = anchors;
    RECT window{}, client{};
    GetWindowRect(child, &window);
    GetClientRect(child, &client);
    POINT corner{window.left, window.top};
    ScreenToClient(parent, &corner);
    entry->registered = CeRect(corner.x, corner.y, corner.x + (window.right - window.left),
                               corner.y + (window.bottom - window.top));
    entry->frame = CeSize((window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom);
    entry->computed = entry->registered;
    GetClientRect(parent, &entry->parentClient);
    entries_.Append(&entry);
}

void CeLayoutManager::RemoveChild(HWND child) {
    for (LONG i = 0; i < entries_.GetCount(); ++i) {
        if ((*entries_.GetAt(i))->window == child) {
            entries_.RemoveAt(i);
            return;
        }
    }
}

void CeLayoutManager::RemoveAll() { entries_.RemoveAll(); }

namespace {

// One axis of a child: its start and length for the new parent extent.
void LayOutAxis(LONG start, LONG length, LONG oldExtent, LONG newExtent, bool keepFar, bool scalePosition,
                bool grow, bool scaleLength, LONG* newStart, LONG* newLength) {
    LONG l = length;
    if (grow) l = length + (newExtent - oldExtent);
    if (scaleLength && oldExtent > 0) l = length * newExtent / oldExtent;
    LONG s = start;
    if (keepFar) s = newExtent - (oldExtent - (start + length)) - l;
    if (scalePosition && oldExtent > 0) s = start * newExtent / oldExtent;
    *newStart = s;
    *newLength = l;
}

}  // namespace

void CeLayoutManager::Apply(WPARAM sizeType, int width, int height) {
    if (sizeType == SIZE_MINIMIZED || entries_.GetCount() == 0) return;
    std::vector<CeLayoutEntry*> moving;
    for (LONG i = 0; i < entries_.GetCount(); ++i) {
        CeLayoutEntry* entry = *entries_.GetAt(i);
        if (!IsWindow(entry->window)) continue;
        const DWORD a = entry->anchors;
        LONG x, w, y, h;
        LayOutAxis(entry->registered.left, entry->registered.Width(), entry->parentClient.Width(), width,
                   a & kAnchorRight, a & kAnchorScaleX, a & kAnchorGrowWidth, a & kAnchorScaleWidth, &x, &w);
        LayOutAxis(entry->registered.top, entry->registered.Height(), entry->parentClient.Height(), height,
                   a & kAnchorBottom, a & kAnchorScaleY, a & kAnchorGrowHeight, a & kAnchorScaleHeight, &y, &h);
        if (w < entry->frame.cx || h < entry->frame.cy) return;  // too small: no layout at all
        entry->computed = CeRect(x, y, x + w, y + h);
        moving.push_back(entry);
    }
    for (CeLayoutEntry* entry : moving)
        SetWindowPos(entry->window, nullptr, entry->computed.left, entry->computed.top, entry->computed.Width(),
                     entry->computed.Height(), SWP_NOZORDER);
}
