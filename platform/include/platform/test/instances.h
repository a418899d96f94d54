// Test control of the channel between instances (see platform/instances.h).
#pragma once

#include <cstdint>

namespace platform::test {

// How long SendMessageW and SetForegroundWindow wait for another instance's answer (real time;
// 10 seconds unless set).
void SetPeerReplyTimeout(std::uint32_t milliseconds);

}  // namespace platform::test
