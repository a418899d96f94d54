/*
 * Copies debug strings to stderr as UTF-8, only while PURSA_DEBUG is set non-empty; a lock keeps
 * concurrent strings from interleaving.
 */
#include <platform/process.h>
#include <platform/utf16.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

void OutputDebugStringW(LPCWSTR text) {
    const char* debug = std::getenv("PURSA_DEBUG");
    if (!text || !debug || !*debug) return;
    static std::mutex lock;
    std::lock_guard guard(lock);
    std::string bytes = platform::ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}
