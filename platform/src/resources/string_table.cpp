// LoadStringW over the RT_STRING blocks of the program's resources. The blocks hold UTF-16; the
// program reads wide text, so the first lookup converts every entry once into a table that
// lives as long as the process: [length][characters][0] per entry, which is what the pointer
// form hands out.
#include "resources/resource_store.h"

#include <platform/errors.h>
#include <platform/resource.h>
#include <platform/utf16.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace platform::resources {

namespace {

constexpr WORD kStringType = 6;

class WideStringTable {
public:
    WideStringTable() {
        ForEachEntryOfType(kStringType, [this](const ResourceEntry& block) {
            if (block.name || block.nameId == 0) return;
            UINT firstId = static_cast<UINT>(block.nameId - 1) * 16;
            std::size_t at = 0;
            for (UINT i = 0; i < 16 && at + 2 <= block.size; ++i) {
                std::size_t units = ReadWord(block.data + at);
                at += 2;
                if (at + units * 2 > block.size) return;  // damaged block: keep what came before
                if (units) Add(firstId + i, FromUtf16LE(block.data + at, units * 2));
                at += units * 2;
            }
        });
    }

    // The entry's text, or null.
    const wchar_t* Find(UINT id) const {
        auto found = offsets_.find(id);
        return found == offsets_.end() ? nullptr : chars_.data() + found->second;
    }

private:
    void Add(UINT id, const std::wstring& text) {
        if (text.size() > 0xFFFF) return;
        chars_.push_back(static_cast<wchar_t>(text.size()));
        offsets_[id] = chars_.size();
        chars_.insert(chars_.end(), text.begin(), text.end());
        chars_.push_back(0);
    }

    std::vector<wchar_t> chars_;
    std::unordered_map<UINT, std::size_t> offsets_;
};

const WideStringTable& Strings() {
    static const WideStringTable table;
    return table;
}

}  // namespace

}  // namespace platform::resources

INT_PTR LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax) {
    if (bufferMax < 0 || (!buffer && bufferMax > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const wchar_t* text = nullptr;
    if (!platform::resources::IsProgramModule(module))
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    else if (!(text = platform::resources::Strings().Find(id)))
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    if (bufferMax == 0) {
        if (!buffer) return reinterpret_cast<INT_PTR>(text);
        *reinterpret_cast<LPCWSTR*>(buffer) = text;
        return text ? StringResourceLength(text) : 0;
    }
    if (!text) {
        buffer[0] = 0;
        return 0;
    }
    int count = std::min(static_cast<int>(StringResourceLength(text)), bufferMax - 1);
    std::copy(text, text + count, buffer);
    buffer[count] = 0;
    return count;
}
