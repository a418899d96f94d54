// Labels resolve through the label map or lose their marker character.
#include <context/Labels.h>

#include <gtest/gtest.h>

TEST(LabelsTest, ALabelResolvesThroughTheMapOrLosesItsFirstCharacter) {
    CeString text;
    ResolveLabel(CeString(L"@Income"), text);
    EXPECT_TRUE(text.IsEqual(L"Income"));
    ResolveLabel(CeString(L"@"), text);
    EXPECT_TRUE(text.IsEmpty());
    static const wchar_t mapped[] = L"Einnahme";
    g_LabelMap.SetAt(L"@Income", const_cast<wchar_t*>(mapped));
    ResolveLabel(CeString(L"@Income"), text);
    EXPECT_TRUE(text.IsEqual(L"Einnahme"));
    g_LabelMap.RemoveAll();
}
