// Scripted input: the steps a test queues, taken one at a time when the program waits.
#include "harness/input_script.h"

#include "core/clock.h"
#include "window/raw_input.h"

#include <platform/messages.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>

#include <algorithm>
#include <deque>

namespace platform::harness {

namespace {

using window::RawInput;

struct Step {
    std::optional<RawInput> input;  // none: a hold or an action
    std::uint32_t holdRemaining = 0;
    std::function<void()> action;
};

std::deque<Step>& Steps() {
    static std::deque<Step> steps;
    return steps;
}

// While a Call step's action runs, the steps it queues go right after it, in the order queued.
std::optional<std::size_t> g_insertAt;

void Push(Step step) {
    auto& steps = Steps();
    if (!g_insertAt) {
        steps.push_back(std::move(step));
        return;
    }
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>((*g_insertAt)++), std::move(step));
}

void Queue(RawInput::Kind kind, POINT point = {0, 0}, BYTE vk = 0, wchar_t ch = 0) {
    RawInput input{kind};
    input.point = point;
    input.vk = vk;
    input.ch = ch;
    Push(Step{input, 0, nullptr});
}

// The key that types `ch` on the device keyboard, 0 when none does.
BYTE KeyOf(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return static_cast<BYTE>(ch);
    if (ch >= L'a' && ch <= L'z') return static_cast<BYTE>(ch - L'a' + 'A');
    if (ch >= L'A' && ch <= L'Z') return static_cast<BYTE>(ch);
    switch (ch) {
        case L' ': return VK_SPACE;
        case L'-': return VK_OEM_MINUS;
        case L'.': return VK_OEM_PERIOD;
        case L',': return VK_OEM_COMMA;
        case L'+': return VK_OEM_PLUS;
        case 8: return VK_BACK;
        case 13: return VK_RETURN;
        default: return 0;
    }
}

}  // namespace

bool ScriptHasSteps() { return !Steps().empty(); }

void TakeScriptStep(std::optional<std::uint32_t> stop) {
    auto& steps = Steps();
    if (steps.empty()) return;
    Step& step = steps.front();
    if (step.action) {
        // Taken off first: the steps the action queues go where it stood.
        std::function<void()> action = std::move(step.action);
        steps.pop_front();
        std::optional<std::size_t> outer = g_insertAt;
        g_insertAt = 0;
        action();
        g_insertAt = outer;
        return;
    }
    if (step.input) {
        RawInput input = *step.input;
        steps.pop_front();
        window::PostInput(input);
        return;
    }
    std::uint32_t advance = step.holdRemaining;
    if (stop) {
        // A timer due now is handed out before anything else, so `stop` lies ahead; at least
        // one millisecond passes so that the hold always ends.
        std::int32_t until = static_cast<std::int32_t>(*stop - core::TickCount());
        advance = std::min(advance, static_cast<std::uint32_t>(std::max(until, 1)));
    }
    test::AdvanceClock(advance);
    step.holdRemaining -= advance;
    if (step.holdRemaining == 0) steps.pop_front();
}

}  // namespace platform::harness

namespace platform::test {

void PenDown(int x, int y) { harness::Queue(window::RawInput::Kind::PenDown, POINT{x, y}); }
void PenMove(int x, int y) { harness::Queue(window::RawInput::Kind::PenMove, POINT{x, y}); }
void PenUp(int x, int y) { harness::Queue(window::RawInput::Kind::PenUp, POINT{x, y}); }

void Tap(int x, int y) {
    PenDown(x, y);
    PenUp(x, y);
}

void Hold(std::uint32_t milliseconds) {
    if (milliseconds) harness::Push(harness::Step{std::nullopt, milliseconds, nullptr});
}

void Call(std::function<void()> action) {
    if (action) harness::Push(harness::Step{std::nullopt, 0, std::move(action)});
}

void KeyDown(BYTE vk) { harness::Queue(window::RawInput::Kind::KeyDown, POINT{0, 0}, vk); }
void KeyUp(BYTE vk) { harness::Queue(window::RawInput::Kind::KeyUp, POINT{0, 0}, vk); }

void PressKey(BYTE vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void Type(std::wstring_view text) {
    for (wchar_t ch : text) {
        BYTE vk = harness::KeyOf(ch);
        harness::Queue(window::RawInput::Kind::KeyDown, POINT{0, 0}, vk, ch);
        harness::Queue(window::RawInput::Kind::KeyUp, POINT{0, 0}, vk);
    }
}

std::size_t PendingInput() { return harness::Steps().size(); }

void ClearInput() { harness::Steps().clear(); }

void ResetInput() {
    ClearInput();
    window::DropInput();
}

}  // namespace platform::test
