#include "gdi/gdi_object.h"

#include <cstdint>
#include <unordered_map>

namespace platform::gdi {

namespace {

// Drawing happens on the thread that runs the message loop; the table is not shared with
// other threads.
struct Table {
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
    // Above the kernel handles' numbers, so that a stray kernel handle never names a drawing
    // object by accident.
    std::uintptr_t next = 0x40000000;
};

// Never destroyed: program-wide objects (the application's fonts) give their objects back in
// their static destructors, which may run after this table's would.
Table& GetTable() {
    static Table& table = *new Table;
    return table;
}

}  // namespace

void* AddObject(std::shared_ptr<GdiObject> object, bool stock) {
    Table& t = GetTable();
    std::uintptr_t value = t.next;
    t.next += 4;
    object->handle_ = reinterpret_cast<void*>(value);
    object->stock_ = stock;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<void*>(value);
}

std::shared_ptr<GdiObject> FindObject(const void* handle) {
    Table& t = GetTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveObject(const void* handle) {
    Table& t = GetTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end() || it->second->IsStock()) return false;
    std::shared_ptr<GdiObject> doomed = std::move(it->second);
    t.objects.erase(it);
    return true;  // destroyed here, after the table no longer names it
}

long ExtraReferences(const void* handle) {
    Table& t = GetTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? 0 : it->second.use_count() - 1;
}

}  // namespace platform::gdi
