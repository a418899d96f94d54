// HTML text as plain text, as the shell shows the text of a notification: its tags taken out and
// its character entities decoded.
#pragma once

#include <string>

namespace platform {

// The text without its tags and with its character entities decoded; empty for null. A tag runs
// from '<' to the next '>' (or the end). An entity runs from '&' up to and including the first
// ';', blank, carriage return or line feed (at most 255 characters); one that HtmlEntityChar
// does not know keeps its '&' and is read on as text.
std::wstring HtmlToPlainText(const wchar_t* text);

// The character of an entity text such as "&amp;" or "&#38;": quot, amp, lt, gt and the
// Latin-1 entities nbsp (160) to yuml (255), named with their case or in decimal form (without
// leading zeros); 0 for anything else.
wchar_t HtmlEntityChar(const wchar_t* entity);

}  // namespace platform
