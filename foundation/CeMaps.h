// Chained hash maps: CeStringMap from texts to pointers, CePtrMap from pointer-sized words
// (object ids, indexes) to pointer-sized words.
//
// A map allocates its bucket table on the first insertion (17 buckets) and its nodes in
// blocks of the size given to the constructor. A removed node goes onto a free list; blocks
// and table go back to the heap only when the map is emptied, which also happens when its last
// entry is removed. Iteration runs in bucket order and, within a bucket, newest first; entries
// must not be added or removed during it.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

#include <cstdlib>
#include <new>

// An iteration position: a node, kStartPosition before the first entry, null after the last.
using CeMapPosition = void*;
inline CeMapPosition const kStartPosition = reinterpret_cast<CeMapPosition>(static_cast<ULONG_PTR>(-1));

// The shared engine. Key is the stored key type; Hash gives a key's hash, Equal compares a
// stored key with a key argument.
template <class Key, class KeyArg, class Value, UINT (*Hash)(KeyArg), bool (*Equal)(const Key&, KeyArg)>
class CeHashMap {
public:
    explicit CeHashMap(int blockSize) : blockSize_(blockSize > 0 ? blockSize : 10) {}
    CeHashMap(const CeHashMap&) = delete;
    CeHashMap& operator=(const CeHashMap&) = delete;
    ~CeHashMap() { RemoveAll(); }

    // Destroys every key, frees the table and every node block; the count becomes 0.
    void RemoveAll() {
        if (table_)
            for (UINT b = 0; b < tableSize_; ++b)
                for (Node* n = table_[b]; n; n = n->next) n->key.~Key();
        std::free(table_);
        table_ = nullptr;
        count_ = 0;
        freeList_ = nullptr;
        while (blocks_) {
            Block* next = blocks_->next;
            std::free(blocks_);
            blocks_ = next;
        }
    }

    // True and the value when the key is present.
    bool Lookup(KeyArg key, Value& value) const {
        Node* node = Find(key);
        if (!node) return false;
        value = node->value;
        return true;
    }

    // The value of the key; a missing key is added first with value 0.
    Value& operator[](KeyArg key) {
        if (Node* node = Find(key)) return node->value;
        if (!table_) {
            table_ = static_cast<Node**>(std::calloc(tableSize_, sizeof(Node*)));
            if (!table_) throw std::bad_alloc();
        }
        Node* node = TakeNode();
        ++count_;
        UINT bucket = Hash(key) % tableSize_;
        new (&node->key) Key();
        node->key = key;
        node->bucket = bucket;
        node->value = Value();
        node->next = table_[bucket];
        table_[bucket] = node;
        return node->value;
    }

    void SetAt(KeyArg key, Value value) { (*this)[key] = value; }

    // True when the key was present and is now removed.
    bool RemoveKey(KeyArg key) {
        if (!table_) return false;
        Node** link = &table_[Hash(key) % tableSize_];
        for (; *link; link = &(*link)->next) {
            Node* node = *link;
            if (!Equal(node->key, key)) continue;
            *link = node->next;
            node->key.~Key();
            node->next = freeList_;
            freeList_ = node;
            if (--count_ == 0) RemoveAll();
            return true;
        }
        return false;
    }

    // kStartPosition when the map has entries, else null.
    CeMapPosition GetStartPosition() const { return count_ ? kStartPosition : nullptr; }

    // Writes the entry at the position (kStartPosition: the first) to the outputs and moves
    // the position to the next entry, or null after the last.
    template <class KeyOut>
    void GetNextAssoc(CeMapPosition& position, KeyOut& key, Value& value) const {
        Node* node = static_cast<Node*>(position);
        if (position == kStartPosition) node = FirstFrom(0);
        if (!node) {
            position = nullptr;
            return;
        }
        key = node->key;
        value = node->value;
        position = node->next ? node->next : FirstFrom(node->bucket + 1);
    }

    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    UINT GetHashTableSize() const { return tableSize_; }

protected:
    struct Node {
        Node* next;
        UINT bucket;
        Key key;
        Value value;
    };
    struct Block {
        Block* next;
    };

    Node* Find(KeyArg key) const {
        if (!table_) return nullptr;
        for (Node* n = table_[Hash(key) % tableSize_]; n; n = n->next)
            if (Equal(n->key, key)) return n;
        return nullptr;
    }

private:
    Node* FirstFrom(UINT bucket) const {
        if (!table_) return nullptr;
        for (; bucket < tableSize_; ++bucket)
            if (table_[bucket]) return table_[bucket];
        return nullptr;
    }

    // A node from the free list; when it is empty a new block is linked in front of the block
    // list and its nodes pushed last to first, so that the block's first node is used first.
    Node* TakeNode() {
        if (!freeList_) {
            auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + sizeof(Node) * blockSize_));
            if (!block) throw std::bad_alloc();
            block->next = blocks_;
            blocks_ = block;
            Node* nodes = reinterpret_cast<Node*>(block + 1);
            for (int i = blockSize_ - 1; i >= 0; --i) {
                nodes[i].next = freeList_;
                freeList_ = &nodes[i];
            }
        }
        Node* node = freeList_;
        freeList_ = node->next;
        return node;
    }

    Node** table_ = nullptr;
    UINT tableSize_ = 17;
    int count_ = 0;
    Node* freeList_ = nullptr;
    Block* blocks_ = nullptr;
    int blockSize_;
};

// Hash of a text: hash * 33 + character over its characters, in wrapping 32-bit arithmetic.
UINT HashMapText(const wchar_t* key);
bool MapTextEqual(const CeString& stored, const wchar_t* key);
// Bucket hash of a word: the word shifted right by 4.
inline UINT HashMapWord(ULONG_PTR key) { return static_cast<UINT>(key >> 4); }
inline bool MapWordEqual(const ULONG_PTR& stored, ULONG_PTR key) { return stored == key; }

// From texts (compared exactly, with case) to pointers. The destructor removes every entry but
// not the objects the values point to.
class CeStringMap : public CeHashMap<CeString, const wchar_t*, void*, &HashMapText, &MapTextEqual> {
public:
    explicit CeStringMap(int blockSize = 10) : CeHashMap(blockSize) {}
    // True and the stored key's characters (cut to `size` with the terminator) when present.
    bool LookupKey(const wchar_t* key, wchar_t* text, size_t size) const;
};

// From pointer-sized words (object ids, indexes) to pointer-sized words.
class CePtrMap : public CeHashMap<ULONG_PTR, ULONG_PTR, ULONG_PTR, &HashMapWord, &MapWordEqual> {
public:
    explicit CePtrMap(int blockSize = 10) : CeHashMap(blockSize) {}
    // The value of the key, or 0 when it is missing.
    ULONG_PTR ValueOf(ULONG_PTR key) const {
        ULONG_PTR value = 0;
        return Lookup(key, value) ? value : 0;
    }
};
