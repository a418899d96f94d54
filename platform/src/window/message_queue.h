// The message queue as the rest of the layer sees it.
#pragma once

#include <platform/queue.h>

#include <cstdint>
#include <optional>

namespace platform::window {

// True when `message` passes the filter [min, max] of GetMessageW (both 0: everything).
bool MessageInRange(UINT message, UINT min, UINT max);
// Forgets the messages posted to a window that is being destroyed.
void DropPostedMessagesOf(HWND hwnd);
// True when a message of any kind is waiting.
bool MessageWaiting();
// Waits until a message is waiting or, with a limit, until the layer's tick count reaches it; a
// modal loop's wait (`modal`) also ends once no message is waiting and no one can answer
// (NobodyCanAnswer). True when a message is waiting. While nothing happens the test script takes
// its steps, or the display waits for the user (see platform/test/input.h).
bool WaitForMessage(std::optional<std::uint32_t> limit, bool modal = false);

}  // namespace platform::window
