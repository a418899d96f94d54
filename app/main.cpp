// Placeholder entry until the application shell arrives: opens the object store through the
// program's settings key, prints where the device lives, and shows the device screen with one
// window that says so, marks taps and echoes typed text. Options:
//   --scale N          1 (240×320) or 2 (480×640)
//   --zoom N           pixels of the real window per device pixel (default: as large as fits)
//   --headless         no real window
//   --screenshot FILE  headless; paints once and writes the screen to FILE as PNG
#include <platform/platform.h>
#include <platform/test/screen.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring g_typed;
POINT g_lastTap{-1, -1};
std::wstring g_storeStatus;

std::wstring Wide(const std::string& text) { return platform::FromUtf8(text); }

// Opens the program's settings key, which lives in the object store.
std::wstring OpenObjectStore() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG error = RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA", 0, nullptr, 0, 0, nullptr, &key,
                                 &disposition);
    if (error != ERROR_SUCCESS) return L"cannot be opened (error " + std::to_wstring(error) + L")";
    RegCloseKey(key);
    return L"open";
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            int s = platform::DisplayScale();
            RECT text{8 * s, 8 * s, client.right - 8 * s, client.bottom};
            std::wstring lines = L"Device folder:\n" + Wide(platform::DeviceFolder().string()) + L"\n\nProgram folder:\n" +
                                 Wide(platform::ProgramFolder().string()) + L"\n\nObject store: " + g_storeStatus +
                                 L"\n\nTyped: " + g_typed;
            DrawTextW(dc, lines.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            if (g_lastTap.x >= 0) {
                RECT mark{g_lastTap.x - 2 * s, g_lastTap.y - 2 * s, g_lastTap.x + 2 * s, g_lastTap.y + 2 * s};
                FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            g_lastTap = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_CHAR:
            if (wParam == 8) {
                if (!g_typed.empty()) g_typed.pop_back();
            } else if (wParam >= 32) {
                g_typed += static_cast<wchar_t>(wParam);
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: orvik-pursa [--scale 1|2] [--zoom N] [--headless] [--screenshot FILE.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::DisplayOptions options;
    options.headless = false;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--scale") && hasValue) options.scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--zoom") && hasValue) options.zoom = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--headless")) options.headless = true;
        else if (!std::strcmp(argv[i], "--screenshot") && hasValue) screenshot = argv[++i];
        else return Usage();
    }
    if (screenshot) options.headless = true;
    g_storeStatus = OpenObjectStore();
    std::printf("Device folder: %s\nObject store: %s\n", platform::DeviceFolder().c_str(),
                platform::ToUtf8(g_storeStatus).c_str());
    if (!platform::StartDisplay(options)) return 1;

    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"PlaceholderMain";
    RegisterClassW(&wc);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND main = CreateWindowExW(0, L"PlaceholderMain", L"Orvik Pursa", WS_VISIBLE, work.left, work.top, work.right,
                                work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
    if (!main) return 1;

    MSG msg;
    if (options.headless) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (screenshot && !platform::test::SaveScreenshot(screenshot)) {
            std::fprintf(stderr, "cannot write %s\n", screenshot);
            return 1;
        }
        return 0;
    }
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
