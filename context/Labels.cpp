/*
 * Defines the kind and marker labels and the label map, and resolves a label by a map lookup
 * first, then by dropping its marker character.
 */
#include <context/Labels.h>

#include <foundation/StaticOrder.h>

CeString g_IncomeLabel PURSA_STATIC_RANK(kStaticRankStrings)(L"@Income");
CeString g_ExpenseLabel PURSA_STATIC_RANK(kStaticRankStrings)(L"@Expense");
CeString g_MarkerLabel PURSA_STATIC_RANK(kStaticRankStrings)(L"\u2222");
CeStringMap g_LabelMap;

void ResolveLabel(const CeString& label, CeString& text) {
    void* mapped = nullptr;
    // A map entry whose value is null counts as no entry.
    if (g_LabelMap.Lookup(label.GetText(), mapped) && mapped) {
        text = static_cast<const wchar_t*>(mapped);
        return;
    }
    text = label.IsEmpty() ? CeString() : label.Mid(1);
}
