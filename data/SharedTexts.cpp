/*
 * Interns texts in an open-addressed hash table with linear probing and hands back one stored
 * string for all equal texts. The table doubles before it gets more than half full.
 */
#include <data/SharedTexts.h>

#include <cwchar>

namespace {

constexpr std::size_t kFirstSize = 1024;

std::size_t HashOf(const wchar_t* text, std::size_t length) {
    std::size_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<std::size_t>(text[i])) * 1099511628211ull;
    return hash;
}

}  // namespace

SharedTexts::SharedTexts() : slots_(kFirstSize) {}

const CeString& SharedTexts::Get(const wchar_t* text) {
    if (!text || !*text) return empty_;
    const std::size_t length = std::wcslen(text);
    const std::size_t hash = HashOf(text, length);
    // The size starts at 1024 and only ever doubles, so it stays a power of two and the mask can
    // stand in for a modulo.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.text.IsEmpty()) {
            slot.hash = hash;
            slot.text = CeString(text, static_cast<int>(length));
            // At most half the slots are taken, so that every search ends soon at a free one.
            if (++used_ * 2 > slots_.size()) {
                // Example: the 513th text in 1024 slots gives 1026 > 1024, so the table doubles to
                // 2048.
                Grow();
                // Grow frees the old slots, so the text is looked up again and its copy in the new
                // table is returned.
                return Get(text);
            }
            return slot.text;
        }
        if (slot.hash == hash && static_cast<std::size_t>(slot.text.GetLength()) == length &&
            std::wmemcmp(slot.text.GetText(), text, length) == 0)
            return slot.text;
    }
}

void SharedTexts::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (slot.text.IsEmpty()) continue;
        // Free slots are marked by empty text, which Get never stores. Each copied text is probed
        // again under the wider mask.
        std::size_t i = slot.hash & mask;
        while (!slots_[i].text.IsEmpty()) i = (i + 1) & mask;
        slots_[i].hash = slot.hash;
        slots_[i].text = slot.text;
    }
}
