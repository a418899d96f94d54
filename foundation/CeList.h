// CeList: the doubly linked list of pointer elements, addressed by index, with per-list copy,
// free and compare policies, an index base, a default element that stands in where an index
// names no element, and a cached current node that makes walking by ascending or descending
// index one step per element. Growth by more than five elements at once takes all new nodes
// in one allocation, a node block.
//
// Result codes: 0 done, 1 the index names no element (or the list is empty), 2 no memory for a
// node block, 3 a walk met a broken chain. Find answers 1 (found) or 0.
#pragma once

#include <foundation/CeListPolicies.h>

#include <platform/types.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <class T>
struct CeListNode {
    CeListNode* prev;
    CeListNode* next;
    T element;
};

// One node block: a run of nodes taken in one allocation. Every node whose list position lies
// in firstPosition..lastPosition lives in `nodes`; the run is empty once lastPosition falls
// below firstPosition. A node inside a block is never freed alone: the block goes back to the
// heap once, when its record is released. An insertion inside a run splits it into two records
// over the same allocation; only one of them holds `nodes` when it is released.
struct CeListNodeBlock {
    void* nodes = nullptr;
    LONG firstPosition = 0;
    LONG lastPosition = 0;

    ~CeListNodeBlock() { std::free(nodes); }
};

template <class T>
class CeList {
    static_assert(std::is_pointer_v<T>, "list elements are pointers");

public:
    using Node = CeListNode<T>;
    using CopyFunction = void (*)(T* destination, const T* source, DWORD_PTR context);
    using FreeFunction = void (*)(T* element, DWORD_PTR context);
    using CompareFunction = LONG (*)(const T* element, const T* key, DWORD_PTR context);
    // The element image operation: with `report` it writes the element's address to *address
    // and its size in bytes to *size; without it, it copies *size bytes from *address into the
    // element and leaves in *size the number it copied.
    using ImageFunction = void (*)(T* element, DWORD* size, void** address, bool report);

    // An empty list with a null default element and the default policies: value copy, no
    // free, unsigned compare, index base 0.
    CeList() {
        T zero = nullptr;
        Init(&zero, true);
    }
    template <class> friend class CeList;  // a list keeps its blocks' pending flag in their list
    CeList(const CeList&) = delete;
    CeList& operator=(const CeList&) = delete;
    // Releases every element with the free policy, then every node and node block.
    ~CeList() {
        RemoveAll();
        DestroyBlocks();
    }

    // Empties the fields. With `withDefaults` it also installs the default policies, index
    // base 0, context 0 and the default element read from `defaultElement`; a node-block list
    // is forgotten, not released (this is the construction path). Without it the settings stay
    // and a node-block list that is left is destroyed; the nodes the list held are not freed.
    void Init(const T* defaultElement, bool withDefaults) {
        head_ = tail_ = current_ = nullptr;
        position_ = count_ = 0;
        if (withDefaults) {
            indexBase_ = 0;
            context_ = 0;
            copyElement_ = &CopyValue;
            freeElement_ = nullptr;
            compareElements_ = &CompareValues;
            elementImage_ = &ImageElement;
            blocks_ = nullptr;
            defaultElement_ = defaultElement ? *defaultElement : nullptr;
        }
        DestroyBlocks();
    }

    // Free policies: 1 delete, 2 free, 3 LocalFree, 4 the element's Release, 5 SysFreeString,
    // 6 nothing; any other number removes the free operation.
    void SetFreePolicy(int policy) {
        switch (policy) {
            case 1: freeElement_ = &FreeDelete; break;
            case 2: freeElement_ = &FreeHeap; break;
            case 3: freeElement_ = &FreeLocal; break;
            case 4: freeElement_ = &FreeRelease; break;
            case 5: freeElement_ = &FreeSysString; break;
            case 6: freeElement_ = &FreeNothing; break;
            default: freeElement_ = nullptr; break;
        }
    }
    // Copy policies, each with its matching free policy: 1 heap block copy (free 2), 2 local
    // block copy (3), 3 shared with AddRef (4), 4 wide text copy (2), 5 8-bit text copy (2),
    // 6 system string copy (5); any other number the plain value copy, free unchanged. A null
    // source always gives a null element.
    void SetCopyPolicy(int policy) {
        switch (policy) {
            case 1: copyElement_ = &CopyHeap; SetFreePolicy(2); break;
            case 2: copyElement_ = &CopyLocal; SetFreePolicy(3); break;
            case 3: copyElement_ = &CopyAddRef; SetFreePolicy(4); break;
            case 4: copyElement_ = &CopyWide; SetFreePolicy(2); break;
            case 5: copyElement_ = &CopyNarrow; SetFreePolicy(2); break;
            case 6: copyElement_ = &CopySysString; SetFreePolicy(5); break;
            default: copyElement_ = &CopyValue; break;
        }
    }
    // Compare policies on the texts the elements point to: 1 wcscmp, 2 _wcsicmp, 3 strcmp,
    // 4 _stricmp, 5 CompareStringW (string sort) minus 2, 6 the same ignoring case; any other
    // number the unsigned compare of the element values.
    void SetComparePolicy(int policy) {
        switch (policy) {
            case 1: compareElements_ = &CompareWide; break;
            case 2: compareElements_ = &CompareWideNoCase; break;
            case 3: compareElements_ = &CompareNarrow; break;
            case 4: compareElements_ = &CompareNarrowNoCase; break;
            case 5: compareElements_ = &CompareCollated; break;
            case 6: compareElements_ = &CompareCollatedNoCase; break;
            default: compareElements_ = &CompareValues; break;
        }
    }
    // Installs an owner's compare operation; null installs the default unsigned compare.
    void SetCompareFunction(CompareFunction compare) { compareElements_ = compare ? compare : &CompareValues; }
    // Installs an owner's element image operation; null installs the default one. The list
    // never calls it itself: it is there for owners that read or fill elements as raw bytes.
    void SetImageFunction(ImageFunction image) { elementImage_ = image ? image : &ImageElement; }
    ImageFunction GetImageFunction() const { return elementImage_; }
    void SetIndexBase(LONG base) { indexBase_ = base; }
    LONG GetIndexBase() const { return indexBase_; }

    LONG GetCount() const { return count_; }
    // position + index base - 1: the index base minus 1 for an empty list.
    LONG GetCurrentIndex() const { return position_ + indexBase_ - 1; }
    // The current element, or the default element when the list is empty.
    T* GetCurrent() { return current_ ? &current_->element : &defaultElement_; }

    // The element at the index (which becomes current), or the default element when no element
    // is there.
    T* GetAt(LONG index) {
        if (Seek(index) != 0) return &defaultElement_;
        return &current_->element;
    }

    // Makes the node at the index current: 0, or 1 / 3 and nothing changes.
    LONG Seek(LONG index) {
        LONG p = PositionOf(index);
        Node* node = nullptr;
        LONG code = Locate(p, &node);
        if (code != 0) return code;
        current_ = node;
        position_ = p;
        return 0;
    }

    // Links a copy of the element after the tail; it becomes current.
    LONG Append(const T* element) {
        Node* node = MakeNode(element);
        LinkAtTail(node);
        return 0;
    }

    // Links a copy of the element before the head; it becomes current at position 1.
    LONG Prepend(const T* element) {
        Node* node = MakeNode(element);
        MakeRoomInBlocks(1);
        node->next = head_;
        if (head_) head_->prev = node; else tail_ = node;
        head_ = current_ = node;
        position_ = 1;
        ++count_;
        return 0;
    }

    // Links a copy before the node at the index; an index at or below the first prepends, one
    // at or past one beyond the last appends. 0, or 3 on a broken chain.
    LONG InsertAt(LONG index, const T* element) {
        LONG p = PositionOf(index);
        if (p <= 1) return Prepend(element);
        if (p >= count_ + 1) return Append(element);
        Node* at = nullptr;
        LONG code = Locate(p, &at);
        if (code != 0) return code;
        Node* node = MakeNode(element);
        MakeRoomInBlocks(p);
        node->prev = at->prev;
        node->next = at;
        at->prev->next = node;
        at->prev = node;
        current_ = node;
        position_ = p;
        ++count_;
        return 0;
    }

    // Releases the element at the index and stores a copy of the new one there; one past the
    // last appends. 1 when the index lies further out, 3 on a broken chain.
    LONG SetAt(LONG index, const T* element) {
        LONG p = PositionOf(index);
        if (p < 1 || p > count_ + 1) return 1;
        if (p == count_ + 1) return Append(element);
        Node* node = nullptr;
        LONG code = Locate(p, &node);
        if (code != 0) return code;
        ReleaseElement(&node->element);
        CopyInto(&node->element, element);
        current_ = node;
        position_ = p;
        return 0;
    }

    // Removes the element at the index; the following element becomes current at the same
    // index (at the ends see RemoveHead and RemoveTail). 1 when no element is there.
    LONG RemoveAt(LONG index) {
        LONG p = PositionOf(index);
        if (p < 1 || p > count_) return 1;
        if (p == 1) return RemoveHead();
        if (p == count_) return RemoveTail();
        Node* node = nullptr;
        LONG code = Locate(p, &node);
        if (code != 0) return code;
        node->prev->next = node->next;
        node->next->prev = node->prev;
        ReleaseElement(&node->element);
        current_ = node->next;
        position_ = p;
        --count_;
        ReleaseNode(node, p);
        CompactBlocks();
        return 0;
    }

    // Removes the first element; the new head becomes current. 1 on an empty list.
    LONG RemoveHead() {
        if (!head_) return 1;
        Node* old = head_;
        if (count_ == 1) {
            ReleaseElement(&old->element);
            ReleaseNode(old, 1);
            Init(nullptr, false);
            return 0;
        }
        Node* second = old->next;
        second->prev = nullptr;
        current_ = second;
        ReleaseElement(&old->element);
        ReleaseNode(old, 1);
        head_ = second;
        position_ = 1;
        --count_;
        CompactBlocks();
        return 0;
    }

    // Removes the last element; the new tail becomes current. 1 on an empty list.
    LONG RemoveTail() {
        if (!tail_) return 1;
        Node* old = tail_;
        if (count_ == 1) {
            ReleaseElement(&old->element);
            ReleaseNode(old, 1);
            Init(nullptr, false);
            return 0;
        }
        Node* before = old->prev;
        before->next = nullptr;
        current_ = tail_ = before;
        ReleaseElement(&old->element);
        ReleaseNode(old, count_);
        --count_;
        position_ = count_;
        CompactBlocks();
        return 0;
    }

    // Releases every element (head first, each before its node) and resets the list; the
    // settings stay.
    LONG RemoveAll() {
        Node* node = head_;
        while (node) {
            Node* next = node->next;
            ReleaseElement(&node->element);
            ReleaseNode(node, 1);  // the head is always position 1
            node = next;
        }
        Init(nullptr, false);
        return 0;
    }

    // Grows the list with copies of the default element or shrinks it from the tail. Growth
    // by six or more takes the new nodes in one block. 0, or 2 when no memory for the block
    // (the list keeps its elements).
    LONG SetCount(LONG newCount) {
        if (newCount == count_) return 0;
        if (newCount < count_) {
            for (LONG i = count_ - (newCount < 0 ? 0 : newCount); i > 0; --i) RemoveTail();
            return 0;
        }
        LONG grow = newCount - count_;
        if (grow <= 5) {
            for (LONG i = 0; i < grow; ++i) Append(&defaultElement_);
            return 0;
        }
        if (!EnsureBlockList()) return 2;
        auto* record = new (std::nothrow) CeListNodeBlock;
        if (!record) return 2;
        size_t bytes = sizeof(Node) * static_cast<size_t>(grow);
        auto* nodes = static_cast<Node*>(std::malloc(bytes));
        if (!nodes) {
            delete record;
            return 2;
        }
        record->nodes = nodes;
        record->firstPosition = count_ + 1;
        record->lastPosition = newCount;
        for (LONG i = 0; i < grow; ++i) {
            Node* node = &nodes[i];
            node->prev = node->next = nullptr;
            CopyInto(&node->element, &defaultElement_);
            LinkAtTail(node);
        }
        blocks_->Append(&record);
        return 0;
    }

    // Moves the source's elements behind this list's (the source is left empty, its settings
    // kept). With `copy`, or when the source is this list, a copy of the source is moved
    // instead and the source stays as it was. The two lists are expected to share policies.
    LONG AppendList(CeList* source, bool copy) {
        if (!source || source->count_ == 0) return 0;
        if (copy || source == this) {
            CeList* clone = source->Clone(true);
            AppendList(clone, false);
            delete clone;
            return 0;
        }
        if (source->blocks_ && source->blocks_->GetCount() > 0) {
            if (!EnsureBlockList()) return 2;
            // The source's runs now stand behind this list's elements.
            for (LONG i = 0; i < source->blocks_->GetCount(); ++i) {
                CeListNodeBlock* record = *source->blocks_->GetAt(i);
                record->firstPosition += count_;
                record->lastPosition += count_;
            }
            blocks_->AppendList(source->blocks_, false);
        }
        if (count_ == 0) {
            head_ = source->head_;
            tail_ = source->tail_;
            current_ = source->current_;
            position_ = source->position_;
            count_ = source->count_;
        } else {
            tail_->next = source->head_;
            source->head_->prev = tail_;
            tail_ = source->tail_;
            count_ += source->count_;
        }
        source->Init(nullptr, false);
        return 0;
    }

    // A new list (the caller owns it) with this list's settings, default element and copies of
    // its elements; with `preallocate` its nodes are taken as by SetCount. The current index is
    // the same in both lists afterwards.
    CeList* Clone(bool preallocate) {
        auto* list = new CeList;
        list->Init(&defaultElement_, true);
        CopySettingsTo(list);
        LONG index = GetCurrentIndex();
        LONG last = count_ + indexBase_ - 1;
        if (preallocate) {
            list->SetCount(count_);
            for (LONG i = indexBase_; i <= last; ++i) list->SetAt(i, GetAt(i));
        } else {
            for (LONG i = indexBase_; i <= last; ++i) list->Append(GetAt(i));
        }
        if (count_ > 0) {
            Seek(index);
            list->Seek(index);
        }
        return list;
    }

    // As Clone, with a null default element.
    CeList* Duplicate(bool preallocate) {
        auto* list = new CeList;
        CopySettingsTo(list);
        CeList* clone = Clone(preallocate);
        list->AppendList(clone, false);
        delete clone;
        if (count_ > 0) list->Seek(GetCurrentIndex());
        return list;
    }

    // Searches for an element that the compare operation calls equal to the key, forward from
    // the larger of `start` and the index base, or backward from the smaller of `start` and
    // the last index. 1 with the match current, or 0 with the current node as it was.
    LONG Find(const T* key, LONG start, bool forward) {
        if (count_ == 0) return 0;
        LONG noted = GetCurrentIndex();
        LONG last = count_ + indexBase_ - 1;
        if (forward) {
            for (LONG i = start > indexBase_ ? start : indexBase_; i <= last; ++i)
                if (compareElements_(GetAt(i), key, context_) == 0) return 1;
        } else {
            for (LONG i = start < last ? start : last; i >= indexBase_; --i)
                if (compareElements_(GetAt(i), key, context_) == 0) return 1;
        }
        Seek(noted);
        return 0;
    }

    // Number of node blocks the list holds now (for tests and diagnostics).
    LONG GetBlockCount() const { return blocks_ ? blocks_->GetCount() : 0; }

private:
    LONG PositionOf(LONG index) const { return index - indexBase_ + 1; }

    void CopySettingsTo(CeList* list) const {
        list->indexBase_ = indexBase_;
        list->copyElement_ = copyElement_;
        list->freeElement_ = freeElement_;
        list->compareElements_ = compareElements_;
        list->elementImage_ = elementImage_;
    }

    void CopyInto(T* destination, const T* source) {
        if (*source == nullptr) *destination = nullptr;
        else copyElement_(destination, source, context_);
    }
    void ReleaseElement(T* element) {
        if (freeElement_ && *element != nullptr) freeElement_(element, context_);
    }

    Node* MakeNode(const T* element) {
        auto* node = static_cast<Node*>(std::malloc(sizeof(Node)));
        if (!node) throw std::bad_alloc();
        node->prev = node->next = nullptr;
        CopyInto(&node->element, element);
        return node;
    }

    void LinkAtTail(Node* node) {
        node->prev = tail_;
        node->next = nullptr;
        if (tail_) tail_->next = node; else head_ = node;
        tail_ = current_ = node;
        ++count_;
        position_ = count_;
    }

    // Finds the node at position p by the shortest walk: from the head, the tail or the
    // current node. 1 when p names no node, 3 when a link is missing on the way.
    LONG Locate(LONG p, Node** out) const {
        if (p < 1 || p > count_) return 1;
        if (p == 1) { *out = head_; return 0; }
        if (p == position_) { *out = current_; return 0; }
        if (p == position_ + 1 && current_->next) { *out = current_->next; return 0; }
        if (p == position_ - 1 && current_->prev) { *out = current_->prev; return 0; }
        if (p == count_) { *out = tail_; return 0; }
        Node* node;
        LONG at;
        bool forward;
        if (p < position_) {
            if (p < position_ - p) { node = head_; at = 1; forward = true; }
            else { node = current_; at = position_; forward = false; }
        } else {
            if (count_ - p < p - position_) { node = tail_; at = count_; forward = false; }
            else { node = current_; at = position_; forward = true; }
        }
        while (at != p) {
            node = forward ? node->next : node->prev;
            if (!node) return 3;
            at += forward ? 1 : -1;
        }
        *out = node;
        return 0;
    }

    // Releases the node that stood at position p. A node inside a block's run only shortens
    // the run (an emptied run raises the pending flag for CompactBlocks); any other node is
    // freed alone. The runs behind p move back by one either way.
    void ReleaseNode(Node* node, LONG p) {
        bool inBlock = false;
        if (blocks_) {
            for (LONG i = 0; i < blocks_->GetCount(); ++i) {
                CeListNodeBlock* record = *blocks_->GetAt(i);
                if (!inBlock && record->firstPosition <= p && p <= record->lastPosition) {
                    inBlock = true;
                    if (--record->lastPosition < record->firstPosition) blocks_->context_ = 1;
                } else if (record->firstPosition > p) {
                    --record->firstPosition;
                    --record->lastPosition;
                }
            }
        }
        if (!inBlock) std::free(node);
    }

    // A node about to come in at position p: the runs at or behind p move up by one, and a
    // run that p falls inside is split around it, so that no run names the new node.
    void MakeRoomInBlocks(LONG p) {
        if (!blocks_) return;
        for (LONG i = 0; i < blocks_->GetCount(); ++i) {
            CeListNodeBlock* record = *blocks_->GetAt(i);
            if (record->firstPosition >= p) {
                ++record->firstPosition;
                ++record->lastPosition;
            } else if (p <= record->lastPosition) {
                auto* behind = new CeListNodeBlock;
                behind->nodes = record->nodes;
                behind->firstPosition = p + 1;
                behind->lastPosition = record->lastPosition + 1;
                record->lastPosition = p - 1;
                blocks_->InsertAt(++i, &behind);  // records stay in ascending order
            }
        }
    }

    // Releases the records whose runs have emptied, last first, once a removal raised the
    // pending flag; the node-block list goes when its last record does.
    void CompactBlocks() {
        if (!blocks_ || blocks_->context_ == 0) return;
        for (LONG i = blocks_->GetCount() - 1; i >= 0; --i) {
            CeListNodeBlock* record = *blocks_->GetAt(i);
            if (record->lastPosition >= record->firstPosition) continue;
            HandOverNodes(record);
            blocks_->RemoveAt(i);
        }
        blocks_->context_ = 0;
        if (blocks_->GetCount() == 0) DestroyBlocks();
    }

    // A record about to be released leaves its allocation to another record of a split run
    // that still holds it, so that the memory is freed once, with the last of them.
    void HandOverNodes(CeListNodeBlock* record) {
        for (LONG i = 0; i < blocks_->GetCount(); ++i) {
            CeListNodeBlock* other = *blocks_->GetAt(i);
            if (other != record && other->nodes == record->nodes) {
                record->nodes = nullptr;
                return;
            }
        }
    }

    bool EnsureBlockList() {
        if (blocks_) return true;
        blocks_ = new (std::nothrow) CeList<CeListNodeBlock*>;
        if (!blocks_) return false;
        blocks_->SetFreePolicy(1);
        return true;
    }

    void DestroyBlocks() {
        if (blocks_) {
            for (LONG i = 0; i < blocks_->GetCount(); ++i) HandOverNodes(*blocks_->GetAt(i));
        }
        delete blocks_;
        blocks_ = nullptr;
    }

    // Policy operations. The texts and blocks are handled by CeListPolicies; the typed wrappers
    // only convert the element value.
    static void CopyValue(T* d, const T* s, DWORD_PTR) { *d = *s; }
    static void CopyHeap(T* d, const T* s, DWORD_PTR) { *d = static_cast<T>(CeListPolicies::CopyHeapBlock(ToVoid(*s))); }
    static void CopyLocal(T* d, const T* s, DWORD_PTR) { *d = static_cast<T>(CeListPolicies::CopyLocalBlock(ToVoid(*s))); }
    static void CopyWide(T* d, const T* s, DWORD_PTR) {
        *d = reinterpret_cast<T>(CeListPolicies::CopyWideText(reinterpret_cast<const wchar_t*>(*s)));
    }
    static void CopyNarrow(T* d, const T* s, DWORD_PTR) {
        *d = reinterpret_cast<T>(CeListPolicies::CopyNarrowText(reinterpret_cast<const char*>(*s)));
    }
    static void CopySysString(T* d, const T* s, DWORD_PTR) {
        *d = reinterpret_cast<T>(CeListPolicies::CopySysString(reinterpret_cast<const wchar_t*>(*s)));
    }
    static void CopyAddRef(T* d, const T* s, DWORD_PTR) {
        *d = *s;
        if constexpr (requires(T e) { e->AddRef(); }) (*d)->AddRef();
    }

    // Objects are deleted; plain memory (texts, untyped blocks) is only released.
    static void FreeDelete(T* e, DWORD_PTR) {
        if constexpr (std::is_class_v<std::remove_pointer_t<T>>) delete *e;
        else std::free(ToVoid(*e));
    }
    static void FreeHeap(T* e, DWORD_PTR) { std::free(ToVoid(*e)); }
    static void FreeLocal(T* e, DWORD_PTR) { CeListPolicies::FreeLocalBlock(ToVoid(*e)); }
    static void FreeSysString(T* e, DWORD_PTR) { CeListPolicies::FreeSysString(reinterpret_cast<wchar_t*>(*e)); }
    static void FreeRelease(T* e, DWORD_PTR) {
        if constexpr (requires(T e) { e->Release(); }) (*e)->Release();
    }
    static void FreeNothing(T*, DWORD_PTR) {}

    static LONG CompareValues(const T* a, const T* b, DWORD_PTR) {
        auto x = reinterpret_cast<ULONG_PTR>(*a), y = reinterpret_cast<ULONG_PTR>(*b);
        return x > y ? 1 : x < y ? -1 : 0;
    }
    static LONG CompareWide(const T* a, const T* b, DWORD_PTR) {
        return CeListPolicies::CompareWide(reinterpret_cast<const wchar_t*>(*a), reinterpret_cast<const wchar_t*>(*b));
    }
    static LONG CompareWideNoCase(const T* a, const T* b, DWORD_PTR) {
        return CeListPolicies::CompareWideNoCase(reinterpret_cast<const wchar_t*>(*a), reinterpret_cast<const wchar_t*>(*b));
    }
    static LONG CompareNarrow(const T* a, const T* b, DWORD_PTR) {
        return CeListPolicies::CompareNarrow(reinterpret_cast<const char*>(*a), reinterpret_cast<const char*>(*b));
    }
    static LONG CompareNarrowNoCase(const T* a, const T* b, DWORD_PTR) {
        return CeListPolicies::CompareNarrowNoCase(reinterpret_cast<const char*>(*a), reinterpret_cast<const char*>(*b));
    }
    static LONG CompareCollated(const T* a, const T* b, DWORD_PTR) {
        return CeListPolicies::CompareCollated(reinterpret_cast<const wchar_t*>(*a), reinterpret_cast<const wchar_t*>(*b), false);
    }
    static LONG CompareCollatedNoCase(const T* a, const T* b, DWORD_PTR) {
        return CeListPolicies::CompareCollated(reinterpret_cast<const wchar_t*>(*a), reinterpret_cast<const wchar_t*>(*b), true);
    }

    // Never more than the element holds: a larger size would write into the heap behind the node.
    static void ImageElement(T* element, DWORD* size, void** address, bool report) {
        if (report) {
            *address = element;
            *size = sizeof(T);
            return;
        }
        if (*size > sizeof(T)) *size = sizeof(T);
        std::memcpy(element, *address, *size);
    }

    static void* ToVoid(T value) { return const_cast<void*>(static_cast<const void*>(value)); }

    Node* head_;
    Node* tail_;
    Node* current_;
    LONG indexBase_;
    LONG position_;
    LONG count_;
    DWORD_PTR context_;
    T defaultElement_;
    CopyFunction copyElement_;
    FreeFunction freeElement_;
    CompareFunction compareElements_;
    ImageFunction elementImage_;
    CeList<CeListNodeBlock*>* blocks_;
};
