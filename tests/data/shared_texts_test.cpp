// Shared texts: one string per distinct text, however many texts a read brings.
#include <data/SharedTexts.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SharedTextsTest, EqualTextsShareOneStringAndDistinctOnesStayApart) {
    SharedTexts texts;
    EXPECT_TRUE(texts.Get(nullptr).IsEmpty());
    EXPECT_TRUE(texts.Get(L"").IsEmpty());
    // Enough texts to make the table grow several times, each asked for twice.
    std::vector<std::wstring> words;
    for (int i = 0; i < 5000; ++i) words.push_back(L"Payee " + std::to_wstring(i * 7919 % 100003));
    std::vector<const wchar_t*> first;
    for (const std::wstring& word : words) first.push_back(texts.Get(word.c_str()).GetText());
    for (size_t i = 0; i < words.size(); ++i) {
        const CeString& again = texts.Get(words[i].c_str());
        EXPECT_EQ(again.GetText(), first[i]) << "one string for one text";
        EXPECT_TRUE(again.IsEqual(words[i].c_str()));
    }
    // A text that is a prefix of another, or differs in case, is a text of its own.
    EXPECT_TRUE(texts.Get(L"Payee 1").IsEqual(L"Payee 1"));
    EXPECT_NE(texts.Get(L"payee 1").GetText(), texts.Get(L"Payee 1").GetText());
}
