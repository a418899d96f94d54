// The device password kept as a salted yescrypt hash in the registry.
#include <platform/device_password.h>
#include <platform/errors.h>
#include <platform/registry.h>
#include <platform/utf16.h>

#include <crypt.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

constexpr const wchar_t* kKey = L"ControlPanel\\Password";
constexpr const wchar_t* kValue = L"Hash";

// Reads the stored hash: ERROR_SUCCESS with `hash` set, ERROR_FILE_NOT_FOUND when no password is
// set, another code when the registry fails or holds something that is no hash.
DWORD ReadStoredHash(std::string& hash) {
    HKEY key;
    LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    wchar_t text[CRYPT_OUTPUT_SIZE] = {};
    DWORD type = 0, size = CRYPT_OUTPUT_SIZE * 2;  // the registry counts text sizes in UTF-16 bytes
    result = RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return result == ERROR_MORE_DATA ? ERROR_INVALID_DATA : static_cast<DWORD>(result);
    text[CRYPT_OUTPUT_SIZE - 1] = 0;
    if (type != REG_SZ || text[0] == 0) return ERROR_INVALID_DATA;
    hash = ToUtf8(text);
    return ERROR_SUCCESS;
}

// crypt_r's work area is large; it is kept off the stack.
std::string Hash(const std::string& password, const char* setting) {
    auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_r(password.c_str(), setting, data.get());
    // A failed hash comes back null or starting with '*', never a usable hash.
    std::string out = hashed && hashed[0] != '*' ? hashed : "";
    explicit_bzero(data.get(), sizeof(crypt_data));
    return out;
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

void Forget(std::string& secret) { explicit_bzero(secret.data(), secret.size()); }

}  // namespace

bool SetDevicePassword(std::wstring_view password) {
    if (password.empty()) return false;
    char* salt = crypt_gensalt_ra("$y$", 0, nullptr, 0);
    if (!salt) return false;
    std::string utf8 = ToUtf8(password);
    std::string hash = Hash(utf8, salt);
    Forget(utf8);
    std::free(salt);
    if (hash.empty()) return false;
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    std::wstring text = FromUtf8(hash);
    LONG result = RegSetValueExW(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool ClearDevicePassword() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return true;
    LONG result = RegDeleteValueW(key, kValue);
    RegCloseKey(key);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

DWORD DevicePasswordState() {
    std::string stored;
    return ReadStoredHash(stored);
}

bool CheckDevicePassword(std::wstring_view password) {
    std::string stored;
    if (ReadStoredHash(stored) != ERROR_SUCCESS) return false;
    std::string utf8 = ToUtf8(password);
    std::string hash = Hash(utf8, stored.c_str());
    Forget(utf8);
    return !hash.empty() && SameText(hash, stored);
}

}  // namespace platform
