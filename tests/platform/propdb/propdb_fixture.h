// Shared helpers for the property-database tests: a mounted volume, property builders and a
// read that copies what came back out of the platform's buffer.
#pragma once

#include <platform/errors.h>
#include <platform/handle.h>
#include <platform/host.h>
#include <platform/propdb.h>
#include <platform/runtime.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace propdb_test {

constexpr CEPROPID Id(WORD number, WORD type) { return (DWORD{number} << 16) | type; }

inline CEPROPVAL Value(CEPROPID id) {
    CEPROPVAL v{};
    v.propid = id;
    return v;
}
inline CEPROPVAL Ui4(WORD number, DWORD value) {
    CEPROPVAL v = Value(Id(number, CEVT_UI4));
    v.val.ulVal = value;
    return v;
}
inline CEPROPVAL I2(WORD number, SHORT value) {
    CEPROPVAL v = Value(Id(number, CEVT_I2));
    v.val.iVal = value;
    return v;
}
inline CEPROPVAL R8(WORD number, double value) {
    CEPROPVAL v = Value(Id(number, CEVT_R8));
    v.val.dblVal = value;
    return v;
}
// The text must outlive the write.
inline CEPROPVAL Text(WORD number, const wchar_t* text) {
    CEPROPVAL v = Value(Id(number, CEVT_LPWSTR));
    v.val.lpwstr = const_cast<LPWSTR>(text);
    return v;
}
inline CEPROPVAL Blob(WORD number, const std::string& bytes) {
    CEPROPVAL v = Value(Id(number, CEVT_BLOB));
    v.val.blob.dwCount = static_cast<DWORD>(bytes.size());
    v.val.blob.lpb = reinterpret_cast<LPBYTE>(const_cast<char*>(bytes.data()));
    return v;
}

// One property as read back, copied out of the platform's buffer.
struct Prop {
    CEPROPID id;
    WORD flags;
    CEVALUNION val;
    std::wstring text;
    std::string blob;
};

// Reads the record at the handle's position (all properties, or the listed ids); the object id
// read, 0 on failure.
inline CEOID Read(HANDLE h, std::vector<Prop>& props, std::vector<CEPROPID> ids = {}) {
    props.clear();
    WORD count = static_cast<WORD>(ids.size());
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    CEOID oid = CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, ids.empty() ? nullptr : ids.data(), &buffer, &size);
    if (oid == 0) return 0;
    const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
    for (WORD i = 0; i < count; ++i) {
        Prop p{values[i].propid, values[i].wFlags, values[i].val, {}, {}};
        if (p.flags != CEDB_PROPNOTFOUND && TypeFromPropID(p.id) == CEVT_LPWSTR) p.text = values[i].val.lpwstr;
        if (p.flags != CEDB_PROPNOTFOUND && TypeFromPropID(p.id) == CEVT_BLOB && values[i].val.blob.dwCount)
            p.blob.assign(reinterpret_cast<const char*>(values[i].val.blob.lpb), values[i].val.blob.dwCount);
        props.push_back(p);
    }
    LocalFree(buffer);
    return oid;
}

// The UI4 property `number` of the record at the position; -1 when absent or unreadable.
inline long long ReadUi4(HANDLE h, WORD number) {
    std::vector<Prop> props;
    if (!Read(h, props)) return -1;
    for (const auto& p : props)
        if (p.id == Id(number, CEVT_UI4)) return p.val.ulVal;
    return -1;
}

// The object ids of the records in the handle's order, by positional seeks.
inline std::vector<CEOID> Walk(HANDLE h) {
    std::vector<CEOID> oids;
    for (DWORD n = 0;; ++n) {
        CEOID oid = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, n, nullptr);
        if (!oid) return oids;
        oids.push_back(oid);
    }
}

// A database handle that closes itself.
class Db {
public:
    Db() = default;
    explicit Db(HANDLE h) : h_(h) {}
    Db(Db&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
    Db& operator=(Db&& other) noexcept {
        std::swap(h_, other.h_);
        return *this;
    }
    ~Db() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    HANDLE get() const { return h_; }
    operator HANDLE() const { return h_; }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// A test with a volume mounted from "\My Documents\Test.vol".
class VolumeTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kPath = L"\\My Documents\\Test.vol";

    // Each test starts from a new volume file, also when several run in one process.
    void SetUp() override {
        std::filesystem::path file = platform::DeviceFolder() / "My Documents" / "Test.vol";
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
        ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_ALWAYS)) << GetLastError();
    }
    void TearDown() override {
        if (!CHECK_SYSTEMGUID(&volume)) CeUnmountDBVol(&volume);
    }

    CEOID Create(const wchar_t* name, std::initializer_list<SORTORDERSPEC> orders = {}) {
        CEDBASEINFO info{};
        info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC | CEDB_VALIDDBFLAGS;
        wcscpy(info.szDbaseName, name);
        info.wNumSortOrder = static_cast<WORD>(orders.size());
        WORD i = 0;
        for (const auto& o : orders) info.rgSortSpecs[i++] = o;
        return CeCreateDatabaseEx(&volume, &info);
    }
    Db Open(const wchar_t* name, CEPROPID sortProp = 0, DWORD flags = 0) {
        CEOID oid = 0;
        return Db(CeOpenDatabaseEx(&volume, &oid, name, sortProp, flags, nullptr));
    }
    CEOID Write(HANDLE h, std::initializer_list<CEPROPVAL> values, CEOID oid = 0) {
        std::vector<CEPROPVAL> v(values);
        return CeWriteRecordProps(h, oid, static_cast<WORD>(v.size()), v.data());
    }
    void Remount() {
        ASSERT_TRUE(CeUnmountDBVol(&volume));
        ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING)) << GetLastError();
    }

    CEGUID volume{};
};

}  // namespace propdb_test
