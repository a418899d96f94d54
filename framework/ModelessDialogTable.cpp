/*
 * Keeps the handles in 17 vectors chosen by BucketOf, allocated on the first Add and released when
 * Remove empties them, so an unused table holds no buckets.
 */
#include "framework/ModelessDialogTable.h"

#include <algorithm>

ModelessDialogTable g_ModelessDialogs;

void ModelessDialogTable::Add(HWND dialog) {
    if (buckets_.empty()) buckets_.resize(kBuckets);
    std::vector<HWND>& bucket = buckets_[BucketOf(dialog)];
    // The search keeps each handle at most once in its bucket.
    if (std::find(bucket.begin(), bucket.end(), dialog) == bucket.end()) bucket.push_back(dialog);
}

void ModelessDialogTable::Remove(HWND dialog) {
    if (buckets_.empty()) return;
    std::vector<HWND>& bucket = buckets_[BucketOf(dialog)];
    bucket.erase(std::remove(bucket.begin(), bucket.end(), dialog), bucket.end());
    if (IsEmpty()) buckets_.clear();  // the last one out releases the buckets
}

bool ModelessDialogTable::IsEmpty() const {
    for (const std::vector<HWND>& bucket : buckets_)
        if (!bucket.empty()) return false;
    return true;
}

std::vector<HWND> ModelessDialogTable::Handles() const {
    std::vector<HWND> all;
    // Handles come bucket by bucket, and within a bucket in the order they were added.
    for (const std::vector<HWND>& bucket : buckets_) all.insert(all.end(), bucket.begin(), bucket.end());
    return all;
}
