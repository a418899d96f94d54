#include <data/SharedTexts.h>

const CeString& SharedTexts::Get(const wchar_t* text) {
    if (!text || !*text) return empty_;
    auto found = texts_.find(std::wstring_view(text));
    if (found != texts_.end()) return found->second;
    // The key views the block that the map's string shares with this one.
    CeString shared(text, -1);
    auto placed = texts_.try_emplace(std::wstring_view(shared.GetText(), static_cast<size_t>(shared.GetLength()))).first;
    placed->second = shared;
    return placed->second;
}
