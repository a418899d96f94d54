// The real window: the framebuffer shown at an integer zoom on the desktop. The left mouse button
// is the stylus, the keyboard gives keys and characters, closing the window is the device's close.
// This is the only place that knows SDL's video and event calls.
#include "core/clock.h"
#include "display/display.h"
#include "gdi/screen_dc.h"
#include "window/raw_input.h"

#include <platform/input.h>
#include <platform/queue.h>
#include <platform/utf16.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::display {

namespace {

using window::RawInput;

struct KeyCode {
    BYTE vk;
    wchar_t ch;  // the character the key types through TranslateMessage (printable ones come as text)
};

KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_0 && key <= SDLK_9) return {static_cast<BYTE>('0' + (key - SDLK_0)), 0};
    if (key >= SDLK_a && key <= SDLK_z) return {static_cast<BYTE>('A' + (key - SDLK_a)), 0};
    switch (key) {
        case SDLK_BACKSPACE: return {VK_BACK, 8};
        case SDLK_TAB: return {VK_TAB, 9};
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {VK_RETURN, 13};
        case SDLK_ESCAPE: return {VK_ESCAPE, 27};
        case SDLK_SPACE: return {VK_SPACE, 0};
        case SDLK_PAGEUP: return {VK_PRIOR, 0};
        case SDLK_PAGEDOWN: return {VK_NEXT, 0};
        case SDLK_END: return {VK_END, 0};
        case SDLK_HOME: return {VK_HOME, 0};
        case SDLK_LEFT: return {VK_LEFT, 0};
        case SDLK_UP: return {VK_UP, 0};
        case SDLK_RIGHT: return {VK_RIGHT, 0};
        case SDLK_DOWN: return {VK_DOWN, 0};
        case SDLK_DELETE: return {VK_DELETE, 0};
        case SDLK_F1: return {VK_F1, 0};
        case SDLK_EQUALS: return {VK_OEM_PLUS, 0};
        case SDLK_COMMA: return {VK_OEM_COMMA, 0};
        case SDLK_MINUS: return {VK_OEM_MINUS, 0};
        case SDLK_PERIOD: return {VK_OEM_PERIOD, 0};
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return {VK_SHIFT, 0};
        case SDLK_LCTRL:
        case SDLK_RCTRL: return {VK_CONTROL, 0};
        default: return {0, 0};
    }
}

class SdlBackend : public Backend {
public:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, int zoom)
        : window_(window), renderer_(renderer), zoom_(zoom), wakeEvent_(SDL_RegisterEvents(1)) {}

    ~SdlBackend() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Poll() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }

    void Wait(std::optional<std::uint32_t> stop, bool) override {
        Present(false);
        int timeout = -1;
        if (stop) timeout = std::max(0, static_cast<int>(static_cast<std::int32_t>(*stop - core::TickCount())));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) Handle(event);
        Poll();
    }

    void Wake() override {
        SDL_Event event{};
        event.type = wakeEvent_;  // only ends the wait: Handle passes it by
        SDL_PushEvent(&event);
    }

    void Raise() override { SDL_RaiseWindow(window_); }

    bool HasDesktopClipboard() const override { return true; }

    void SetClipboardText(const std::wstring& text) override { SDL_SetClipboardText(ToUtf8(text).c_str()); }

    std::wstring ClipboardText() override {
        char* text = SDL_GetClipboardText();
        std::wstring result = text ? FromUtf8(text) : std::wstring();
        SDL_free(text);
        return result;
    }

private:
    // Shows the framebuffer when it differs from what the window shows, or, `exposed`, when the
    // desktop lost what the window showed. A program that waits with nothing changed costs no
    // upload and no drawing of the zoomed window, which a software renderer does on threads of
    // its own.
    void Present(bool exposed) {
        SDL_Surface* frame = gdi::Framebuffer();
        if (!frame) return;
        const auto* pixels = static_cast<const std::uint8_t*>(frame->pixels);
        const std::size_t bytes = static_cast<std::size_t>(frame->pitch) * static_cast<std::size_t>(frame->h);
        const bool changed = shown_.size() != bytes || std::memcmp(shown_.data(), pixels, bytes) != 0;
        if (!changed && !exposed) return;
        if (!texture_ || frame->w != textureWidth_ || frame->h != textureHeight_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, frame->format->format, SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
            textureWidth_ = frame->w;
            textureHeight_ = frame->h;
            SDL_SetWindowSize(window_, frame->w * zoom_, frame->h * zoom_);
        }
        if (changed) {
            SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
            shown_.assign(pixels, pixels + bytes);
        }
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void Pen(RawInput::Kind kind, int x, int y) {
        RawInput input{kind};
        input.point = POINT{x / zoom_, y / zoom_};
        window::PostInput(input);
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) Pen(RawInput::Kind::PenDown, event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.state & SDL_BUTTON_LMASK) Pen(RawInput::Kind::PenMove, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) Pen(RawInput::Kind::PenUp, event.button.x, event.button.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode code = MapKey(event.key.keysym.sym);
                if (!code.vk) break;
                RawInput input{event.type == SDL_KEYDOWN ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp};
                input.vk = code.vk;
                input.ch = event.type == SDL_KEYDOWN ? code.ch : 0;
                // With control held a letter types its control character (control-C is 3), as
                // the edit control's copy, cut, paste and undo expect; the desktop sends no text then.
                if (event.type == SDL_KEYDOWN && (event.key.keysym.mod & KMOD_CTRL) && code.vk >= 'A' && code.vk <= 'Z')
                    input.ch = static_cast<wchar_t>(code.vk - 'A' + 1);
                window::PostInput(input);
                break;
            }
            case SDL_TEXTINPUT:
                for (wchar_t ch : FromUtf8(event.text.text)) {
                    RawInput input{RawInput::Kind::Char};
                    input.ch = ch;
                    window::PostInput(input);
                }
                break;
            case SDL_QUIT:
                // The device's close: the active window is asked to close.
                if (HWND active = GetForegroundWindow()) PostMessageW(active, WM_CLOSE, 0, 0);
                else PostQuitMessage(0);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Present(true);
                break;
            default: break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    std::vector<std::uint8_t> shown_;  // the framebuffer's bytes as the window last showed them
    int zoom_;
    Uint32 wakeEvent_;
};

// Whether SDL runs a video driver that shows nothing on a desktop, when nobody asked for it by
// name (SDL_VIDEODRIVER): SDL falls back on one where there is no window system, and the
// program would then run on unseen.
bool ShowsNothingUnasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || !std::strstr(asked, driver);
}

// The largest zoom at which the screen fits the desktop, at least 1.
int FittingZoom(int width, int height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
    return std::max(1, std::min(bounds.w / width, (bounds.h - 48) / height));
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(int scale, int zoom) {
    // The end signals are the layer's (a window's close button is another thing: it asks the
    // active window to close, which a message box may refuse).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "display: cannot start the video system: %s\n", SDL_GetError());
        return nullptr;
    }
    if (ShowsNothingUnasked()) {
        std::fprintf(stderr, "display: cannot open a window: there is no desktop to show it on (no X server, no Wayland)\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int width = 240 * scale, height = 320 * scale;
    if (zoom <= 0) zoom = FittingZoom(width, height);
    SDL_Window* window = SDL_CreateWindow("Device screen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * zoom,
                                          height * zoom, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "display: cannot open the window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StartTextInput();
    return std::make_unique<SdlBackend>(window, renderer, zoom);
}

}  // namespace platform::display
