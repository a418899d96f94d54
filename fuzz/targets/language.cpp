// A language file as the user may bring one: the table opens it (or refuses it as damaged) and
// looks up every text the file names; each lookup must give the file's own text, cut to the
// length asked for. A refused file is not used at all: every lookup gives what it gives without
// a language file. Whatever is looked up, the file stays as it was.
#include "support/scratch_device.h"

#include <context/LanguageTable.h>
#include <foundation/CeRegStore.h>

#include <platform/host.h>
#include <platform/registry.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The text the table must give for a value of the "strings" section: the file's text cut to
// `length` - 1 characters.
std::wstring Expected(const CeRegValueRecord& value, int length) {
    std::wstring text = value.Text();
    return text.substr(0, static_cast<size_t>(length - 1));
}

// Whether both tables give one text for the id, with the program's strings as fallback.
bool SameText(LanguageTable& table, LanguageTable& other, UINT id) {
    return std::wstring(table.GetString(id, L"strings", true, 0).GetText()) ==
           other.GetString(id, L"strings", true, 0).GetText();
}

std::string FileBytes(const std::wstring& name) {
    std::ifstream in(platform::DeviceFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring path = fuzz::PutDeviceFile(L"language.txt", data, size);
    {
        LanguageTable table;
        LanguageTable none;  // the program's strings alone
        FUZZ_CHECK(none.Open(nullptr, nullptr) == 0);
        const bool opened = table.Open(path.c_str(), nullptr) == 0;
        FUZZ_CHECK(opened == table.HasLanguageFile());
        FUZZ_CHECK(opened == LanguageTable::IsLanguageFile(path.c_str()));
        // The same file as a plain store, to know what the table must find.
        CeRegStore store(path.c_str(), 0);
        int section = -1;
        if (store.OpenKey(L"strings", &section)) {
            CeRegKeyRecord* key = store.KeyAt(section);
            int checked = 0;
            for (int i = 0; i < key->values.GetCount() && checked < 64; ++i) {
                CeRegValueRecord* value = *key->values.GetAt(i);
                wchar_t* end = nullptr;
                unsigned long id = std::wcstoul(value->name, &end, 10);
                // Only a name that is the id in plain decimal can be looked up by that id.
                if (id > 0xFFFFFFFFul || *end || std::to_wstring(id) != value->name) continue;
                ++checked;
                if (!opened) {
                    FUZZ_CHECK(SameText(table, none, static_cast<UINT>(id)));
                    continue;
                }
                // The first value of that name answers; one of the same name further on does not.
                if (store.ValueAt(section, value->name) != value || value->type != REG_SZ) continue;
                for (int length : {0, 1, 2, 7}) {
                    int limit = length > 0 ? length : 1024;
                    CeString text = table.GetString(static_cast<UINT>(id), nullptr, false, length);
                    FUZZ_CHECK(Expected(*value, limit) == text.GetText());
                }
            }
        }
        // Ids the file may lack (one of them has a text in the program's strings), the other
        // sections, and the fallback to the program's strings.
        for (UINT id : {0u, 1u, 32820u, 33365u, 65535u, 0xFFFFFFFFu}) {
            if (opened) table.GetString(id, L"strings", true, 0);
            else FUZZ_CHECK(SameText(table, none, id));
            for (const wchar_t* other : {L"dialogs", L"menus", L"tooltips 1"}) {
                CeString text = table.GetString(id, other, false, 3);
                FUZZ_CHECK(text.GetLength() <= 2 && (opened || text.IsEmpty()));
            }
        }
    }
    g_RegStoreList.RemoveAll();
    FUZZ_CHECK(FileBytes(L"language.txt") == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
