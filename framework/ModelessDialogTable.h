// ModelessDialogTable: the process-wide set of the window handles of modeless dialogs, tried in
// its own order (17 buckets by (handle >> 4) mod 17) when a message may be for one of them.
#pragma once

#include <platform/types.h>

#include <vector>

class ModelessDialogTable {
public:
    // Enters the handle once; a second Add of it changes nothing.
    void Add(HWND dialog);
    // Takes the handle out; the last one out releases the buckets. Nothing for a stranger.
    void Remove(HWND dialog);
    bool IsEmpty() const;
    // The handles in the set's order.
    std::vector<HWND> Handles() const;

private:
    static constexpr size_t kBuckets = 17;
    static size_t BucketOf(HWND dialog) { return (reinterpret_cast<UINT_PTR>(dialog) >> 4) % kBuckets; }

    std::vector<std::vector<HWND>> buckets_;  // allocated with the first handle
};

extern ModelessDialogTable g_ModelessDialogs;
