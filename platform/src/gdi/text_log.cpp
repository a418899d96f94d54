/*
 * Keeps one process-wide list of the texts drawn on the screen, oldest first. LogDrawnText appends
 * to it, and the test functions below read, filter or clear it.
 */
#include "gdi/text_log.h"

#include <platform/rect.h>
#include <platform/test/screen.h>

#include <vector>

namespace platform::gdi {

namespace {

// Long runs without a test reading the log keep only the latest lines.
constexpr size_t kMaxEntries = 100000;

std::vector<test::DrawnText>& Log() {
    static std::vector<test::DrawnText> log;
    return log;
}

}  // namespace

void LogDrawnText(std::wstring text, const RECT& screenRect, COLORREF color) {
    auto& log = Log();
    // At the cap the oldest half goes: with 100000 entries, 50000 are erased, and the new entry
    // brings the count to 50001.
    if (log.size() >= kMaxEntries) log.erase(log.begin(), log.begin() + kMaxEntries / 2);
    log.push_back(test::DrawnText{std::move(text), screenRect, color});
}

}  // namespace platform::gdi

namespace platform::test {

const std::vector<DrawnText>& DrawnTexts() { return gdi::Log(); }

void ClearDrawnTexts() { gdi::Log().clear(); }

std::vector<std::wstring> TextsIn(const RECT& area) {
    std::vector<std::wstring> out;
    for (const DrawnText& entry : gdi::Log()) {
        // An entry counts when the centre of its box lies in the area: a box from (10, 20) to (30,
        // 40) is tested at (20, 30).
        POINT centre{(entry.rect.left + entry.rect.right) / 2, (entry.rect.top + entry.rect.bottom) / 2};
        if (PtInRect(&area, centre)) out.push_back(entry.text);
    }
    return out;
}

std::optional<DrawnText> FindDrawnText(std::wstring_view text) {
    const auto& log = gdi::Log();
    // The search runs from the newest entry, so the latest drawing of the text is returned, as a
    // copy.
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->text == text) return *it;
    return std::nullopt;
}

}  // namespace platform::test
