// The table of drawing objects behind HGDIOBJ and HDC values: pens, brushes, fonts, bitmaps,
// regions and device contexts. A handle stays valid until DeleteObject (or DeleteDC) removes
// its object; stock objects are never removed. Device contexts hold shared references to the
// objects selected into them, so an object is never destroyed while a context still uses it.
#pragma once

#include <platform/types.h>

#include <memory>

namespace platform::gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, DeviceContext };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return kind_; }
    void* Handle() const { return handle_; }
    bool IsStock() const { return stock_; }

private:
    friend void* AddObject(std::shared_ptr<GdiObject> object, bool stock);
    ObjectKind kind_;
    void* handle_ = nullptr;
    bool stock_ = false;
};

// Takes `object` into the table and returns its new handle.
void* AddObject(std::shared_ptr<GdiObject> object, bool stock = false);

// The object behind `handle`, or null when the handle is not in the table.
std::shared_ptr<GdiObject> FindObject(const void* handle);

// The object behind `handle` when it is of kind T::kKind, else null.
template <class T>
std::shared_ptr<T> FindObjectAs(const void* handle) {
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object || object->Kind() != T::kKind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// Removes a non-stock object from the table; it is destroyed once nothing refers to it.
// False when the handle is unknown or names a stock object.
bool RemoveObject(const void* handle);

// How many references besides the table's own keep the object alive (selections into device
// contexts, saved context states).
long ExtraReferences(const void* handle);

}  // namespace platform::gdi
