// Test control of the locale and time zone the layer works in.
#pragma once

namespace platform::test {

// Makes `name` ("en-US", "en-GB", "de-DE", "fr-FR") the user's and the system's locale. False,
// with nothing changed, for a locale the layer does not know.
bool SetLocale(const wchar_t* name);

// Makes `zone` (a tz database name such as "Europe/Berlin", or "UTC") the local time zone: sets
// TZ for the process and drops what the layer derived from the previous zone.
void SetTimeZone(const char* zone);

}  // namespace platform::test
