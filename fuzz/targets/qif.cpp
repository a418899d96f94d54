// A QIF file read with the data refusing every write: the fast twin of qif_accept. Each input
// is read as 8-bit text in the plain and the extended form and as UTF-16 text. A refused file
// must name its reason and change nothing; a file read must have staged the rows it counts and,
// since nothing could be written, created nothing.
#include "support/finance_data.h"

#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool opened = [] {
        fuzz::OpenFreshLocation("location");
        return sqlite3_exec(platform::core::ObjectStore(), "PRAGMA query_only=ON", nullptr, nullptr, nullptr) == SQLITE_OK;
    }();
    FUZZ_CHECK(opened);
    const std::wstring path = fuzz::PutDeviceFile(L"in.qif", data, size);
    struct Form {
        bool eightBit;
        bool extended;
    };
    for (const Form form : {Form{true, false}, Form{true, true}, Form{false, false}}) {
        g_QifEngine.ClearStaging();
        const std::string before = fuzz::Fingerprint();
        const QifReadResult read = g_QifEngine.ReadFile(path.c_str(), kQifStaged, form.eightBit, form.extended);
        FUZZ_CHECK(!read.Describe().IsEmpty());
        if (read.Ok()) {
            FUZZ_CHECK(read.accountsCreated == 0 && read.categoriesCreated == 0);
            FUZZ_CHECK(read.staged == fuzz::StagedRows());
        } else {
            FUZZ_CHECK(read.staged == 0);
            FUZZ_CHECK(before == fuzz::Fingerprint());
        }
    }
    g_QifEngine.ClearStaging();
    return 0;
}
