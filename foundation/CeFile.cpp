/*
 * Wraps one platform file handle. Open and Create store the access mask that Read, Write and the
 * line routines check, and Open also probes for the UTF-16 mark. ReadLine and ReadLineUnicode go
 * through NextLine, which loads the rest of the file once via ReadText into lineText_ and hands
 * out lines by linePos_; IsAtEnd looks at that buffer before the handle. WriteLine switches the
 * Unicode flag to match each line's encoding. The time and attribute getters reread the
 * information record on every call. Two free functions test a path and create a file's folder
 * chain.
 */
#include <foundation/CeFile.h>

#include <foundation/StringUtils.h>

#include <platform/platform.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

CeFile::CeFile() : unicode_(false), handle_(nullptr), access_(0), info_{}, linePos_(0) {}

// Close does not flush, so the flush has to come first here.
CeFile::~CeFile() {
    if (IsOpen()) {
        Flush();
        Close();
    }
}

int CeFile::Open(const wchar_t* path, DWORD access, DWORD share, int openAlways) {
    // Releases any previous handle and resets the flag and line buffer before the new file is
    // opened.
    Close();
    access_ = access;
    handle_ = CreateFileW(path, access, share, nullptr, openAlways ? OPEN_ALWAYS : OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!IsOpen()) return 0;
    unsigned char mark[2];
    // Without GENERIC_READ, Read returns 0, so a write-only file is never marked Unicode and takes
    // the rewind branch.
    if (Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        unicode_ = true;
    } else {
        unicode_ = false;
        // Puts back the two probed bytes so that they are read as data.
        SeekToBegin();
    }
    return 1;
}

int CeFile::Create(const wchar_t* path, DWORD access, DWORD attributes, int createAlways) {
    Close();
    access_ = access;
    handle_ = CreateFileW(path, access, 0, nullptr, createAlways ? CREATE_ALWAYS : CREATE_NEW, attributes, nullptr);
    return IsOpen() ? 1 : 0;
}

void CeFile::Close() {
    if (IsOpen()) CloseHandle(handle_);
    handle_ = nullptr;
    access_ = 0;
    info_ = {};
    unicode_ = false;
    lineText_.clear();
    // Frees the buffered text's memory as well as its length.
    lineText_.shrink_to_fit();
    linePos_ = 0;
}

DWORD CeFile::Seek(LONG offset) { return SetFilePointer(handle_, offset, nullptr, FILE_BEGIN); }
DWORD CeFile::SeekToBegin() { return SetFilePointer(handle_, 0, nullptr, FILE_BEGIN); }
DWORD CeFile::SeekToEnd() { return SetFilePointer(handle_, 0, nullptr, FILE_END); }
DWORD CeFile::GetPosition() { return SetFilePointer(handle_, 0, nullptr, FILE_CURRENT); }
DWORD CeFile::SeekRelative(LONG offset) { return SetFilePointer(handle_, offset, nullptr, FILE_CURRENT); }
DWORD CeFile::GetSize() { return GetFileSize(handle_, nullptr); }

DWORD CeFile::Read(void* buffer, DWORD count) {
    if (!CanRead()) return 0;
    DWORD read = 0;
    // A failed ReadFile is reported as 0 bytes, the same as the end of the file.
    if (!ReadFile(handle_, buffer, count, &read, nullptr)) return 0;
    return read;
}

DWORD CeFile::Write(const void* buffer, DWORD count) {
    if (!CanWrite()) return 0;
    DWORD written = 0;
    WriteFile(handle_, buffer, count, &written, nullptr);
    return written;
}

DWORD CeFile::WriteByteOrderMark() {
    static const unsigned char kMark[2] = {0xFF, 0xFE};
    // The mark always goes at offset 0, whatever the position; the position is 2 afterwards.
    SeekToBegin();
    unicode_ = true;
    return Write(kMark, 2);
}

DWORD CeFile::WriteLine(const wchar_t* text, bool ansi) {
    if (!CanWrite() || !text) return 0;
    int n = static_cast<int>(std::wcslen(text));
    DWORD written = 0;
    if (ansi) {
        unicode_ = false;
        if (n > 0) {
            // Room for n + 1 bytes; WideCharToMultiByte returns the count written, or 0 on
            // failure, in which case only the line end is written.
            std::vector<char> bytes(static_cast<size_t>(n) + 1);
            int count = WideCharToMultiByte(CP_ACP, 0, text, n, bytes.data(), n + 1, nullptr, nullptr);
            written = Write(bytes.data(), static_cast<DWORD>(count > 0 ? count : 0));
        }
        Write("\r\n", 2);
    } else {
        unicode_ = true;
        std::string bytes = platform::ToUtf16LE(std::wstring_view(text, static_cast<size_t>(n)));
        written = Write(bytes.data(), static_cast<DWORD>(bytes.size()));
        // CR LF in UTF-16LE, 4 bytes; these are not counted in the return value.
        Write("\r\0\n\0", 4);
    }
    return written;
}

std::wstring CeFile::ReadText(bool wide) {
    DWORD size = GetSize();
    DWORD position = GetPosition();
    // Example: size 10 and position 2 give 8 bytes; an invalid size, or a position at or past the
    // end, gives 0.
    DWORD rest = (size != INVALID_FILE_SIZE && size > position) ? size - position : 0;
    std::vector<char> bytes(rest);
    DWORD read = Read(bytes.data(), rest);
    if (wide) return platform::FromUtf16LE(bytes.data(), read);
    // Editors of the desktop write UTF-8 with its mark; without the mark the text is 8-bit ANSI.
    static constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
    const char* text = bytes.data();
    UINT codePage = CP_ACP;
    DWORD flags = MB_PRECOMPOSED;
    // The UTF-8 mark is honoured only when reading starts at offset 0; flags become 0 because
    // CP_UTF8 does not accept MB_PRECOMPOSED.
    if (position == 0 && read >= 3 && std::memcmp(text, kUtf8Mark, 3) == 0) {
        text += 3;
        read -= 3;
        codePage = CP_UTF8;
        flags = 0;
    }
    std::wstring result;
    // The first call measures the length and the second fills the string.
    int count = read ? MultiByteToWideChar(codePage, flags, text, static_cast<int>(read), nullptr, 0) : 0;
    if (count <= 0) return result;
    result.resize(static_cast<size_t>(count));
    MultiByteToWideChar(codePage, flags, text, static_cast<int>(read), result.data(), count);
    return result;
}

DWORD CeFile::NextLine(wchar_t* buffer, DWORD size, bool wide) {
    if (!CanRead() || !buffer || size == 0) {
        if (buffer && size) buffer[0] = 0;
        return 0;
    }
    // linePos_ 0 means nothing is buffered, so the whole rest of the file is loaded once and later
    // calls are served from memory.
    if (linePos_ == 0) lineText_ = ReadText(wide);
    if (lineText_.empty()) {
        buffer[0] = 0;
        return 0;
    }
    DWORD stored = 0;
    // Stops at CR, at the end of the text, or when one slot is left for the terminator; with size
    // 4 at most 3 characters are stored and the rest comes next call. A lone LF is copied into the
    // line.
    while (linePos_ < lineText_.size() && stored + 1 < size && lineText_[linePos_] != L'\r')
        buffer[stored++] = lineText_[linePos_++];
    buffer[stored] = 0;
    if (linePos_ < lineText_.size() && lineText_[linePos_] == L'\r') {
        ++linePos_;
        if (linePos_ < lineText_.size() && lineText_[linePos_] == L'\n') ++linePos_;
    }
    // Once the buffer is used up it is dropped, so the next call reads from the file again and
    // finds it empty at the end.
    if (linePos_ >= lineText_.size()) {
        lineText_.clear();
        linePos_ = 0;
    }
    return stored;
}

DWORD CeFile::ReadLine(wchar_t* buffer, DWORD size) { return NextLine(buffer, size, unicode_); }

DWORD CeFile::ReadLineUnicode(wchar_t* buffer, DWORD size) { return NextLine(buffer, size, true); }

int CeFile::IsAtEnd() {
    if (linePos_ > 0) return 0;
    if (!CanRead()) return 0;
    char byte;
    DWORD read = 0;
    if (!ReadFile(handle_, &byte, 1, &read, nullptr)) return 0;
    if (read == 0) return 1;
    // Steps back over the probed byte so the position is unchanged.
    SeekRelative(-1);
    return 0;
}

int CeFile::SetEnd() { return SetEndOfFile(handle_) ? 1 : 0; }

int CeFile::RefreshInfo() {
    if (!IsOpen()) return 0;
    return GetFileInformationByHandle(handle_, &info_) ? 1 : 0;
}

DWORD CeFile::GetAttributes() {
    // Each getter refreshes first; if that fails, the last stored record is returned (zeros after
    // Close).
    RefreshInfo();
    return info_.dwFileAttributes;
}

FILETIME* CeFile::GetCreationTime(FILETIME* out) {
    RefreshInfo();
    *out = info_.ftCreationTime;
    return out;
}

FILETIME* CeFile::GetLastAccessTime(FILETIME* out) {
    RefreshInfo();
    *out = info_.ftLastAccessTime;
    return out;
}

FILETIME* CeFile::GetLastWriteTime(FILETIME* out) {
    RefreshInfo();
    *out = info_.ftLastWriteTime;
    return out;
}

void CeFile::Flush() {
    if (CanWrite() && IsOpen()) FlushFileBuffers(handle_);
}

int FileExists(const wchar_t* path) {
    WIN32_FIND_DATAW found;
    // The search handle is only needed to learn whether there was a match.
    HANDLE search = FindFirstFileW(path, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FindClose(search);
    return 1;
}

int CreateFolderPath(const wchar_t* filePath) {
    wchar_t* folder = FolderOf(filePath);
    if (!folder) return 0;
    std::wstring folderPart(folder);
    std::free(folder);
    if (FileExists(folderPart.c_str())) return 1;
    // The folder part without its leading and trailing backslash, split into components.
    if (folderPart.size() < 2) return 0;
    std::wstring inner = folderPart.substr(1, folderPart.size() - 2);
    int components = TokenCount(inner.c_str(), L'\\');
    std::wstring accumulated;
    for (int i = 1; i <= components; ++i) {
        wchar_t* part = NthToken(inner.c_str(), i, L'\\');
        if (!part) break;
        if (i > 1) accumulated += L'\\';
        accumulated += part;
        std::free(part);
        // The result is ignored, so folders that already exist do not stop the loop.
        CreateDirectoryW(accumulated.c_str(), nullptr);
    }
    // The component count is returned even when a creation failed.
    return components;
}
