// CeFontSet: the eleven fonts of the user interface, and the table of the application's image
// names.
#pragma once

#include <platform/types.h>

// The face of every application font.
extern const wchar_t* const g_FontFaceName;

// The application's image names by index: 0 "btncmds.gif" ... 10 "background.gif".
inline constexpr int kImageNameCount = 11;
extern const wchar_t* const g_ImageNames[kImageNameCount];

class CeFontSet {
public:
    static constexpr int kFontCount = 11;

    CeFontSet() = default;
    CeFontSet(const CeFontSet&) = delete;
    CeFontSet& operator=(const CeFontSet&) = delete;
    // Deletes every font that was created.
    virtual ~CeFontSet();

    // Creates the eleven fonts at the screen's dots per inch: 0..3 normal 7.5, 8.5, 10 and
    // 12 points; 4..7 bold at the same sizes; 8 normal 30 points; 9 normal 7 points; 10 bold
    // 6.8 points. Fonts created before are deleted first.
    void CreateFonts();
    // Deletes the fonts created (the program's end does, while the platform is there).
    void DeleteFonts();
    // The font for 0..10 (none before CreateFonts), else none.
    HFONT GetFont(int index) const;
    // The image name for 0..10, else none.
    static const wchar_t* GetImageName(int index);

private:
    HFONT fonts_[kFontCount] = {};
};
