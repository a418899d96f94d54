// Creation dispositions: what an open does when the named file exists or not. Shared by the
// file calls (CreateFileW) and the database-volume mount (CeMountDBVol).
#pragma once

#define CREATE_NEW 1         // create; fail when the file exists
#define CREATE_ALWAYS 2      // create, or replace an existing file
#define OPEN_EXISTING 3      // open; fail when the file is missing
#define OPEN_ALWAYS 4        // open, or create a missing file
#define TRUNCATE_EXISTING 5  // open and empty; fail when the file is missing
