// The test's input script as the message queue sees it (see platform/test/input.h).
#pragma once

#include <cstdint>
#include <optional>

namespace platform::harness {

bool ScriptHasSteps();
// Takes the next step: input is handed to the queue as the hardware would; a hold moves the
// virtual clock on, but not past the tick `stop` (the next timer, or the waiter's limit).
void TakeScriptStep(std::optional<std::uint32_t> stop);

}  // namespace platform::harness
