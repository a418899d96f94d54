// Conversion between HTML text and plain text.
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

// A heap copy (free with free) of the text without its tags and with its character entities
// decoded; the empty text for a null or empty input. A tag runs from '<' to the next '>' (or
// the end). Only entities ended by ';' are decoded; an unknown one keeps its '&'.
wchar_t* HtmlToText(const wchar_t* text);

// The character of an entity text such as "&amp;" or "&#38;": quot, amp, lt, gt and the
// Latin-1 entities nbsp (160) to yuml (255), named with their case or in decimal form; 0 for
// anything else.
wchar_t HtmlEntityChar(const wchar_t* entity);

// The text with the characters that HTML gives a meaning in a text (& < > ") written as
// character entities that HtmlToText reads back, so that it shows as it stands inside an HTML
// text; empty for null.
CeString TextToHtml(const wchar_t* text);
