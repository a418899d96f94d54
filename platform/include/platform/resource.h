// The program's resources: string table, menus, menu bars, dialog templates, pictures, the
// version resource and data of the program's own types.
//
// The program's resources are compiled into the executable at build time from the text and
// picture files of the `resources/` folder (see resources/README.md); the layer reads them
// through `platform::ProgramResources()` (resource_table.h). Every call here takes the program's
// module handle or 0 for it. A server module loaded by LoadLibraryW carries resources of its own
// in its file, compiled the same way: FindResourceW, LoadResource and SizeofResource take its
// handle too, and the version calls its file; the other calls serve the program only and fail
// for any other module with ERROR_RESOURCE_DATA_NOT_FOUND, as do all calls for a module without
// resources.
//
// Resource data is read-only and lives as long as the process. What FindResourceW finds is in
// the platform's binary forms:
// - RT_STRING: blocks of 16 strings (name = id / 16 + 1), each a 16-bit count of UTF-16 units
//   followed by the units; LoadStringW reads the same strings as wide text.
// - RT_MENU: a menu template (resource_templates.h), RT_DIALOG: a dialog template
//   (resource_templates.h), RT_RCDATA: the menu-bar data (resource_templates.h) or plain bytes.
// - RT_BITMAP: a device-independent bitmap (BITMAPINFOHEADER, no file header).
// - RT_GROUP_ICON / RT_ICON: an icon directory naming one RT_ICON image per size.
// - RT_VERSION: the version tree read by the version calls below.
// - custom types ("JPG"): the bytes of the file, unchanged.
// - "TYPELIB": a type library in the platform's own form, read by LoadTypeLib (oleauto.h).
// - "REGISTRY": a registration script, its text as written (UTF-8), run by the registrar
//   (registrar.h).
#pragma once

#include <platform/types.h>

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)

// Finds the resource of `type` and `name` in the module. Both are either an integer id made
// with MAKEINTRESOURCEW or a text compared without regard to case; a text of the form "#123"
// names the id 123. Returns 0 with ERROR_RESOURCE_TYPE_NOT_FOUND when the module holds no
// resource of that type, ERROR_RESOURCE_NAME_NOT_FOUND when it has the type but not the name.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);

// The handle of the resource's data (0 and ERROR_INVALID_HANDLE for a handle FindResourceW did
// not give). The data stays loaded for the life of the process; nothing needs freeing.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);

// The address of the data behind a handle from LoadResource (0 for 0).
LPVOID LockResource(HGLOBAL data);

// The size of the resource's data in bytes (0 and ERROR_INVALID_HANDLE for a handle
// FindResourceW did not give).
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Loads string `id` of the module's string table.
// Copy form (buffer given, bufferMax > 0): copies at most bufferMax - 1 characters and a
// terminator, and returns the number copied; a missing id leaves an empty text in the buffer
// and returns 0 (ERROR_RESOURCE_NAME_NOT_FOUND).
// Pointer form (buffer null, bufferMax 0): copies nothing and returns the address of the
// entry's text inside the string table, to be read as LPCWSTR, or 0 when there is no entry. The
// text is read-only and lives as long as the process; the character directly before it holds
// the entry's length in characters (the entry is not terminated there: read that many). The
// result is pointer-sized for this form.
// With a buffer and bufferMax 0, the address of the text is stored into the buffer as an
// LPCWSTR and the length is returned.
// A null buffer with bufferMax > 0, or a negative bufferMax, gives 0 and
// ERROR_INVALID_PARAMETER. An empty text counts as no entry.
INT_PTR LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);

// The length of a string-table entry whose text the pointer form of LoadStringW returned.
inline UINT StringResourceLength(LPCWSTR text) { return static_cast<UINT>(text[-1]); }

// The version resource.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// The size of the block that GetFileVersionInfoW fills for the file at the device path
// `fileName`: non-zero only for the program's own file (the name GetModuleFileNameW gives,
// compared without regard to case) and the server modules of the program folder (read from the
// file, loaded or not). Otherwise 0 with ERROR_FILE_NOT_FOUND when there is no such file,
// ERROR_RESOURCE_DATA_NOT_FOUND when it has no version resource. `handle`, when given, is set
// to 0.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle);

// Fills `data` (at least the size GetFileVersionInfoSizeW gave) with the file's version
// information for VerQueryValueW. `handle` is ignored. FALSE, with the error codes above or
// ERROR_INSUFFICIENT_BUFFER (nothing written), when it cannot.
BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD handle, DWORD size, LPVOID data);

// Looks up a value in a block from GetFileVersionInfoW. `subBlock` is "\" for the
// VS_FIXEDFILEINFO (length: its size in bytes), "\StringFileInfo\<lang><codepage>\<name>" for a
// text (a wide, terminated text; length: its characters with the terminator), or
// "\VarFileInfo\Translation" for the language and code page pairs (length in bytes); names are
// compared without regard to case. The value points into `block`. FALSE when the block holds no
// such value or is not such a block.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* value, UINT* length);

// ---- Pictures ----------------------------------------------------------------------------

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000

// A new bitmap (a device bitmap of the picture's size) from the module's RT_BITMAP resource;
// the caller deletes it with DeleteObject. 0 with the FindResourceW errors, or
// ERROR_INVALID_DATA when the resource is no bitmap the layer reads.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);

// The module's icon (RT_GROUP_ICON) at the system icon size, 32 pixels times the screen
// scale. The icon is shared: every call for the same icon gives the same handle, and
// DestroyIcon leaves it alone.
HICON LoadIconW(HINSTANCE module, LPCWSTR name);

// Loads a bitmap (IMAGE_BITMAP) or an icon (IMAGE_ICON) of the module. With width and height
// both 0 a bitmap keeps its size and an icon takes its first image (or, with LR_DEFAULTSIZE,
// the system icon size); otherwise an icon takes its image of that size, or the nearest one
// scaled to it, and a bitmap is scaled to it. LR_SHARED gives the shared icon of LoadIconW's
// kind. LR_LOADFROMFILE is not supported (ERROR_NOT_SUPPORTED); another type gives
// ERROR_INVALID_PARAMETER. Returns a HBITMAP or HICON as a HANDLE.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int width, int height, UINT flags);
