#include <context/Labels.h>

CeString g_IncomeLabel(L"@Income");
CeString g_ExpenseLabel(L"@Expense");
CeString g_MarkerLabel(L"\u2222");
CeStringMap g_LabelMap;

void ResolveLabel(const CeString& label, CeString& text) {
    void* mapped = nullptr;
    if (g_LabelMap.Lookup(label.GetText(), mapped) && mapped) {
        text = static_cast<const wchar_t*>(mapped);
        return;
    }
    text = label.IsEmpty() ? CeString() : label.Mid(1);
}
