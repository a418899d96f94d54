// Growable arrays of fixed-size elements: CePtrArray (untyped pointers), CeWordArray (16-bit
// values) and CeDWordArray (32-bit values), one template apart from the element.
//
// Every element that enters the array by growth is zero until set. Indexes are not checked:
// callers pass 0 to size - 1, except SetAtGrow, Add and InsertAt, which grow the array.
#pragma once

#include <foundation/SystemServices.h>

#include <platform/types.h>

#include <cstring>

template <class T>
class CeArray {
public:
    CeArray() = default;
    CeArray(const CeArray&) = delete;
    CeArray& operator=(const CeArray&) = delete;
    ~CeArray() { delete[] data_; }

    // The number of elements, and that number less 1.
    INT GetSize() const { return size_; }
    INT GetUpperBound() const { return size_ - 1; }

    // Sets the number of elements. A grow-by other than -1 replaces the stored one first.
    // Size 0 frees the block. Growth past the capacity adds the grow-by, or when that is 0,
    // size / 8 limited to 4..1024 elements, or more when the new size needs it; elements that
    // enter are zero. Shrinking keeps the block and its capacity.
    void SetSize(INT newSize, INT growBy = -1) {
        if (growBy != -1) growBy_ = growBy;
        if (newSize <= 0) {
            delete[] data_;
            data_ = nullptr;
            size_ = capacity_ = 0;
            return;
        }
        if (!data_) {
            data_ = new T[newSize]();
            size_ = capacity_ = newSize;
            return;
        }
        if (newSize > capacity_) {
            INT step = growBy_;
            if (step == 0) {
                step = size_ / 8;
                if (step < 4) step = 4;
                if (step > 1024) step = 1024;
            }
            INT capacity = capacity_ + step;
            if (newSize > capacity) capacity = newSize;
            T* block = new T[capacity];
            MoveMemory(block, data_, sizeof(T) * size_);
            std::memset(static_cast<void*>(block + size_), 0, sizeof(T) * (capacity - size_));
            delete[] data_;
            data_ = block;
            size_ = newSize;
            capacity_ = capacity;
            return;
        }
        if (newSize > size_) std::memset(static_cast<void*>(data_ + size_), 0, sizeof(T) * (newSize - size_));
        size_ = newSize;
    }

    // Frees the block; the grow-by stays.
    void RemoveAll() { SetSize(0, -1); }

    // Fits the block to the size (no block for size 0).
    void FreeExtra() {
        if (size_ == capacity_) return;
        T* block = nullptr;
        if (size_ > 0) {
            block = new T[size_];
            MoveMemory(block, data_, sizeof(T) * size_);
        }
        delete[] data_;
        data_ = block;
        capacity_ = size_;
    }

    // The element at the index (0 to size - 1, not checked): its value, a new value for it, a
    // reference to it; the data pointer (null while the array has no block).
    T GetAt(INT index) const { return data_[index]; }
    void SetAt(INT index, T value) { data_[index] = value; }
    T& ElementAt(INT index) { return data_[index]; }
    T operator[](INT index) const { return data_[index]; }
    T& operator[](INT index) { return data_[index]; }
    const T* GetData() const { return data_; }
    T* GetData() { return data_; }

    // Stores the value, growing the array to index + 1 first when needed.
    void SetAtGrow(INT index, T value) {
        if (index >= size_) SetSize(index + 1, -1);
        data_[index] = value;
    }

    // Appends the value; returns its index.
    INT Add(T value) {
        INT index = size_;
        SetAtGrow(index, value);
        return index;
    }

    // Appends the other array's elements; returns the index of the first of them.
    INT Append(const CeArray& other) {
        INT old = size_;
        INT count = other.size_;
        SetSize(size_ + count, -1);
        if (count > 0) MoveMemory(data_ + old, other.data_, sizeof(T) * count);
        return old;
    }

    // Makes this array a copy of the other.
    void Copy(const CeArray& other) {
        SetSize(other.size_, -1);
        if (other.size_ > 0) MoveMemory(data_, other.data_, sizeof(T) * other.size_);
    }

    // Inserts `count` copies of the value before the index; an index past the end grows the
    // array to index + count with zeros between.
    void InsertAt(INT index, T value, INT count = 1) {
        if (index < size_) {
            INT old = size_;
            SetSize(size_ + count, -1);
            MoveMemory(data_ + index + count, data_ + index, sizeof(T) * (old - index));
            std::memset(static_cast<void*>(data_ + index), 0, sizeof(T) * count);
        } else {
            SetSize(index + count, -1);
        }
        for (INT i = 0; i < count; ++i) data_[index + i] = value;
    }

    // Inserts the other array's elements before the start index; returns the other's size.
    INT InsertAt(INT start, const CeArray& other) {
        if (other.size_ < 1) return other.size_;
        InsertAt(start, other.data_[0], other.size_);
        for (INT i = 0; i < other.size_; ++i) data_[start + i] = other.data_[i];
        return other.size_;
    }

    // Removes `count` elements from the index on; the capacity stays. index + count must not
    // exceed the size.
    void RemoveAt(INT index, INT count = 1) {
        INT after = size_ - (index + count);
        if (after > 0) MoveMemory(data_ + index, data_ + index + count, sizeof(T) * after);
        size_ -= count;
    }

    // The number of elements the block can hold (for tests and diagnostics).
    INT GetCapacity() const { return capacity_; }

private:
    T* data_ = nullptr;
    INT size_ = 0;
    INT capacity_ = 0;
    INT growBy_ = 0;
};

using CePtrArray = CeArray<void*>;
using CeWordArray = CeArray<WORD>;
using CeDWordArray = CeArray<DWORD>;
