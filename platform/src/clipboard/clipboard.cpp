// The clipboard: one text, handed out as local blocks in either text format. With a desktop
// clipboard (the real window) the text lives there, so it is read anew each time.
#include "display/display.h"

#include <platform/clipboard.h>
#include <platform/codepage.h>
#include <platform/errors.h>
#include <platform/runtime.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

struct Clipboard {
    bool open = false;
    std::optional<std::wstring> text;  // none: the clipboard is empty
    HLOCAL unicode = nullptr;          // the block of each format, made when first asked for
    HLOCAL ansi = nullptr;
};

Clipboard g_clipboard;

void FreeBlocks() {
    LocalFree(g_clipboard.unicode);
    LocalFree(g_clipboard.ansi);
    g_clipboard.unicode = g_clipboard.ansi = nullptr;
}

// The text of a block, read no further than the block reaches; `terminated` tells whether the
// block holds its terminator (a block without one is never handed out again).
std::optional<std::wstring> TextOfBlock(UINT format, HANDLE data, bool* terminated) {
    SIZE_T size = LocalSize(data);
    if (size == 0) return std::nullopt;
    if (format == CF_UNICODETEXT) {
        auto chars = static_cast<const wchar_t*>(data);
        std::size_t count = size / sizeof(wchar_t);
        std::size_t length = 0;
        while (length < count && chars[length]) ++length;
        *terminated = length < count;
        return std::wstring(chars, length);
    }
    auto bytes = static_cast<const char*>(data);
    std::size_t length = 0;
    while (length < size && bytes[length]) ++length;
    *terminated = length < size;
    if (length == 0) return std::wstring();
    std::wstring text(length, L'\0');
    int made = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), text.data(), static_cast<int>(length));
    text.resize(static_cast<std::size_t>(made > 0 ? made : 0));
    return text;
}

// Follows the desktop's clipboard, which other programs may have changed.
void Refresh() {
    if (!platform::display::HasDesktopClipboard()) return;
    std::wstring desktop = platform::display::DesktopClipboardText();
    std::optional<std::wstring> now = desktop.empty() ? std::nullopt : std::optional<std::wstring>(desktop);
    if (now != g_clipboard.text) {
        FreeBlocks();
        g_clipboard.text = now;
    }
}

HLOCAL MakeBlock(UINT format, const std::wstring& text) {
    if (format == CF_UNICODETEXT) {
        auto block = static_cast<wchar_t*>(LocalAlloc(LPTR, (text.size() + 1) * sizeof(wchar_t)));
        if (block) std::memcpy(block, text.c_str(), text.size() * sizeof(wchar_t));
        return block;
    }
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    auto block = static_cast<char*>(LocalAlloc(LPTR, static_cast<SIZE_T>(bytes > 0 ? bytes : 1)));
    if (block && bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, block, bytes, nullptr, nullptr);
    return block;
}

bool RequireOpen() {
    if (g_clipboard.open) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

}  // namespace

BOOL OpenClipboard(HWND) {
    if (g_clipboard.open) return FALSE;
    g_clipboard.open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!RequireOpen()) return FALSE;
    g_clipboard.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!RequireOpen()) return FALSE;
    FreeBlocks();
    g_clipboard.text.reset();
    platform::display::SetDesktopClipboardText(L"");
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!RequireOpen()) return nullptr;
    if (format != CF_UNICODETEXT && format != CF_TEXT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool terminated = false;
    std::optional<std::wstring> text = TextOfBlock(format, data, &terminated);
    if (!text) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    FreeBlocks();
    g_clipboard.text = *text;
    if (terminated) (format == CF_UNICODETEXT ? g_clipboard.unicode : g_clipboard.ansi) = data;
    else LocalFree(data);  // a terminated copy is made when it is asked for
    platform::display::SetDesktopClipboardText(*text);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!RequireOpen()) return nullptr;
    if (format != CF_UNICODETEXT && format != CF_TEXT) return nullptr;
    Refresh();
    if (!g_clipboard.text) return nullptr;
    HLOCAL& block = format == CF_UNICODETEXT ? g_clipboard.unicode : g_clipboard.ansi;
    if (!block) block = MakeBlock(format, *g_clipboard.text);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_UNICODETEXT && format != CF_TEXT) return FALSE;
    Refresh();
    return g_clipboard.text ? TRUE : FALSE;
}
