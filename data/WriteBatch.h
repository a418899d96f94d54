// WriteBatch: many writes of the data manager sharing one commit of the location's volume
// (CeBeginWriteBatch), so that a change of thousands of records does not pay a commit for each.
// Each write still succeeds or fails on its own; a crash before End loses the batch whole.
#pragma once

#include <platform/propdb.h>

class WriteBatch {
public:
    explicit WriteBatch(const CEGUID& volume);
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    // Ends a batch still open.
    ~WriteBatch();

    // Commits the batch; false when the commit failed, and then nothing written in the batch
    // is stored: the caller reads its tables again. True without a batch (the writes were
    // committed one by one).
    bool End();

private:
    CEGUID volume_;
    bool open_ = false;
};
