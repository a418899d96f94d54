// Reading the fields of a finance record from a property record just read: each helper sets
// its field only when the property is present, so that a missing property leaves the field as
// the record's reset left it. And the cut of the texts written.
#pragma once

#include <data/IconBuffer.h>

#include <foundation/CeRecord.h>
#include <foundation/CeString.h>
#include <foundation/StringUtils.h>

#include <platform/types.h>


// A text as the storage routines write it and look it up: at most `length` characters.
inline CeString CutText(const CeString& text, int length) {
    CeString cut;
    cut = text;  // shared: a text that fits is not copied
    cut.Truncate(length);
    return cut;
}

// A text property that is present and not empty, cut to the field's size with its terminator.
template <size_t N>
void ReadTextField(const CeRecord& read, WORD number, wchar_t (&field)[N]) {
    CeString text;
    if (read.GetAsText(number, text, CEVT_LPWSTR) && !text.IsEmpty())
        CopyTextN(field, N, text.GetText(), -1);
}

// A text property into a string.
inline void ReadTextField(const CeRecord& read, WORD number, CeString& field) {
    CeString text;
    if (read.GetAsText(number, text, CEVT_LPWSTR)) field = text;
}

// A blob property as an icon the record owns (the block the read copy gave); an icon the record
// held before is freed.
inline void ReadIconField(const CeRecord& read, WORD number, BYTE*& data, DWORD& size) {
    DWORD length = 0;
    BYTE* bytes = nullptr;
    if (!read.GetBlob(number, &length, &bytes)) return;
    ReleaseIcon(data, size);
    data = length ? bytes : nullptr;
    size = data ? length : 0;
}
