/*
 * Opens a write batch on the volume when constructed and commits it once, at End or destruction.
 */
#include "data/WriteBatch.h"

WriteBatch::WriteBatch(const CEGUID& volume) : volume_(volume), open_(CeBeginWriteBatch(&volume_) != FALSE) {}

WriteBatch::~WriteBatch() { End(); }

bool WriteBatch::End() {
    if (!open_) return true;
    open_ = false;
    return CeEndWriteBatch(&volume_) != FALSE;
}
