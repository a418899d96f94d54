#include <context/LanguageTable.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/resource.h>

#include <vector>

LanguageTable g_LanguageTable;

LanguageTable::LanguageTable() = default;

LanguageTable::~LanguageTable() { delete file_; }

int LanguageTable::Open(const wchar_t* path, HINSTANCE instance) {
    delete file_;
    file_ = nullptr;
    instance_ = instance;
    if (path && *path) file_ = new CeRegKey(0, path, 0);
    return 0;
}

CeString LanguageTable::GetString(UINT id, const wchar_t* section, bool fallback, int length) {
    int size = length > 0 ? length : kLongestString;
    std::vector<wchar_t> buffer(static_cast<size_t>(size), L'\0');
    if (file_ && file_->CreateSection(section ? section : L"strings") == 0) {
        CeString name;
        name.FromUInt32(id, 10);
        if (file_->QueryString(name.GetText(), buffer.data(), static_cast<unsigned>(size)) == 0 && buffer[0])
            return CeString(buffer.data(), -1);
    }
    if (!fallback) return CeString();
    if (LoadStringW(instance_, id, buffer.data(), size) <= 0) return CeString();
    return CeString(buffer.data(), -1);
}

CeString LoadLocalizedString(UINT id, HINSTANCE, int) {
    return g_LanguageTable.GetString(id, L"strings", true, 0);
}

int LanguageTable::MessageBox(HWND owner, UINT textId, UINT captionId, UINT style) {
    CeString text = LoadLocalizedString(textId);
    CeString caption = LoadLocalizedString(captionId);
    if (text.IsEmpty() || caption.IsEmpty()) return -1;
    return MessageBoxW(owner, text.GetText(), caption.GetText(), style);
}

int ShowLocalizedMessage(UINT textId, UINT captionId, UINT style) {
    return g_LanguageTable.MessageBox(nullptr, textId, captionId, style);
}
