// StartBeside: work handed to a thread of its own while the caller goes on with its own.
#pragma once

#include <system_error>
#include <thread>

// Starts `work` on a thread of its own, which the returned thread joins when it goes; when the
// system gives no thread, `work` is done at once on the calling thread and the returned thread
// is empty.
template <class Work>
std::jthread StartBeside(Work& work) {
    try {
        return std::jthread(work);
    } catch (const std::system_error&) {
        work();
        return {};
    }
}
