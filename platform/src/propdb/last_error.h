// Ending a call of the property database with its last error set.
#pragma once

#include <platform/errors.h>

namespace platform::propdb {

// `result`, with `error` as the last error.
template <class T>
T Fail(DWORD error, T result) {
    SetLastError(error);
    return result;
}

// TRUE for no error; else FALSE, with `error` as the last error.
inline BOOL Done(DWORD error) { return error == 0 ? TRUE : Fail(error, FALSE); }

}  // namespace platform::propdb
