/*
 * Keeps one entry per registered child, each holding the child's rectangle and its parent's client
 * rectangle as they were at registration. Apply lays out both axes of every entry from those
 * snapshots through LayOutAxis, then moves all children and their attached siblings in one
 * deferred batch. A sibling is stored relative to its child's top-left corner, so it follows the
 * child's new position without being resized. The suspension counter at the end is a separate
 * process-wide level that this code only raises and lowers.
 */
#include "framework/CeLayoutManager.h"

#include <platform/messages.h>
#include <platform/window.h>

#include <vector>

namespace {

// The sibling just above `window` in its parent's order; none for the first child.
HWND PreviousSibling(HWND window) {
    HWND previous = nullptr;
    // Walks the parent's children from the first; the loop stops at `window`, leaving in
    // `previous` the last child seen before it.
    for (HWND w = GetWindow(GetParent(window), GW_CHILD); w && w != window; w = GetWindow(w, GW_HWNDNEXT))
        previous = w;
    return previous;
}

CeLayoutSibling SiblingOf(HWND sibling, const CeRect& child) {
    CeLayoutSibling moved;
    if (!sibling) return moved;
    moved.window = sibling;
    moved.offset = CeRect::OfWindowInParent(sibling);
    // The sibling's rectangle is shifted so that it is relative to the child's top-left corner.
    moved.offset.OffsetRect(-child.left, -child.top);
    moved.computed = moved.offset;
    return moved;
}

// One axis of a child: its start and length for the new parent extent.
void LayOutAxis(LONG start, LONG length, LONG oldExtent, LONG newExtent, bool keepFar, bool scalePosition,
                bool grow, bool scaleLength, LONG* newStart, LONG* newLength) {
    // Growth adds the parent's change to the length; proportional scaling, when also set, replaces
    // it. The zero checks keep an empty old extent from dividing by zero.
    LONG l = length;
    if (grow) l = length + (newExtent - oldExtent);
    if (scaleLength && oldExtent > 0) l = length * newExtent / oldExtent;
    LONG s = start;
    // The far gap is kept with the final length: start 10, length 50, old 200, new 300 leaves a
    // gap of 140, so the start becomes 300 - 140 - 50 = 110.
    if (keepFar) s = newExtent - (oldExtent - (start + length)) - l;
    // Scaling the position overrides the far-edge anchor when both are set.
    if (scalePosition && oldExtent > 0) s = start * newExtent / oldExtent;
    *newStart = s;
    *newLength = l;
}

}  // namespace

CeLayoutManager::CeLayoutManager() { entries_.SetFreePolicy(1); }

void CeLayoutManager::AddChild(HWND child, DWORD anchors) {
    auto* entry = new CeLayoutEntry{};
    entry->window = child;
    entry->anchors = anchors;
    entry->registered = CeRect::OfWindowInParent(child);
    RECT client{};
    GetClientRect(child, &client);
    // Window size less client size, which Apply uses as the smallest allowed width and height.
    entry->frame = CeSize(entry->registered.Width() - client.right, entry->registered.Height() - client.bottom);
    entry->computed = entry->registered;
    if (anchors & (kAnchorWithPrevious | kAnchorWithPreviousAlt))
        entry->previous = SiblingOf(PreviousSibling(child), entry->registered);
    if (anchors & kAnchorWithNext) entry->next = SiblingOf(GetWindow(child, GW_HWNDNEXT), entry->registered);
    // The parent's client rectangle at registration is the old extent that every later Apply
    // measures from.
    GetClientRect(GetParent(child), &entry->parentClient);
    entries_.Append(&entry);
}

CeLayoutEntry* CeLayoutManager::Find(HWND child) {
    for (LONG i = 0; i < entries_.GetCount(); ++i)
        if ((*entries_.GetAt(i))->window == child) return *entries_.GetAt(i);
    return nullptr;
}

void CeLayoutManager::RemoveChild(HWND child) {
    for (LONG i = 0; i < entries_.GetCount(); ++i) {
        if ((*entries_.GetAt(i))->window == child) {
            // Only the first matching entry goes; a child registered twice keeps its second entry.
            entries_.RemoveAt(i);
            return;
        }
    }
}

void CeLayoutManager::UpdateChild(HWND child, DWORD flags) {
    CeLayoutEntry* entry = Find(child);
    // kUpdateBoth alone also re-reads the horizontal axis; flags naming neither do nothing.
    if (!entry || !(flags & (kUpdateHorizontal | kUpdateBoth))) return;
    const CeRect now = CeRect::OfWindowInParent(child);
    RECT parent{};
    GetClientRect(GetParent(child), &parent);
    entry->registered.left = now.left;
    entry->registered.right = now.right;
    entry->parentClient.right = parent.right;
    if (flags & kUpdateBoth) {
        entry->registered.top = now.top;
        entry->registered.bottom = now.bottom;
        entry->parentClient.bottom = parent.bottom;
    }
}

void CeLayoutManager::RemoveAll() { entries_.RemoveAll(); }

void CeLayoutManager::Apply(WPARAM sizeType, int width, int height) {
    if (sizeType == SIZE_MINIMIZED || entries_.GetCount() == 0) return;
    std::vector<std::pair<HWND, const CeRect*>> moves;
    for (LONG i = 0; i < entries_.GetCount(); ++i) {
        CeLayoutEntry* entry = *entries_.GetAt(i);
        // A destroyed child is skipped, but its entry stays registered.
        if (!IsWindow(entry->window)) continue;
        const DWORD a = entry->anchors;
        LONG x, w, y, h;
        LayOutAxis(entry->registered.left, entry->registered.Width(), entry->parentClient.Width(), width,
                   a & kAnchorRight, a & kAnchorScaleX, a & kAnchorGrowWidth, a & kAnchorScaleWidth, &x, &w);
        LayOutAxis(entry->registered.top, entry->registered.Height(), entry->parentClient.Height(), height,
                   a & kAnchorBottom, a & kAnchorScaleY, a & kAnchorGrowHeight, a & kAnchorScaleHeight, &y, &h);
        // Returning here moves nothing, though the entries already handled keep their newly
        // computed rectangles.
        if (w < entry->frame.cx || h < entry->frame.cy) return;  // too small: no layout at all
        entry->computed = CeRect(x, y, x + w, y + h);
        // The stored pointers stay valid because no entry is added or removed during the layout.
        moves.emplace_back(entry->window, &entry->computed);
        for (CeLayoutSibling* sibling : {&entry->previous, &entry->next}) {
            if (!sibling->window || !IsWindow(sibling->window)) continue;
            sibling->computed = sibling->offset;
            // The sibling keeps its registered offset from the child's new top-left corner.
            sibling->computed.OffsetRect(x, y);
            moves.emplace_back(sibling->window, &sibling->computed);
        }
    }
    HDWP positions = BeginDeferWindowPos(static_cast<int>(moves.size()));
    for (const auto& [window, rect] : moves)
        positions = DeferWindowPos(positions, window, nullptr, rect->left, rect->top, rect->Width(), rect->Height(),
                                   SWP_NOZORDER);
    // The batch is committed only if the deferred positioning still holds a handle.
    if (positions) EndDeferWindowPos(positions);
}

namespace {

int g_layoutSuspension = 0;

}  // namespace

int SuspendLayout() { return ++g_layoutSuspension; }

int ResumeLayout() {
    // The level never goes below zero, so an unmatched ResumeLayout returns 0.
    if (g_layoutSuspension > 0) --g_layoutSuspension;
    return g_layoutSuspension;
}
