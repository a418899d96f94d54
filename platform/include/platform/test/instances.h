// Test control of the channel between instances (see platform/instances.h).
#pragma once

#include <cstdint>

namespace platform::test {

// How long SendMessageW and SetForegroundWindow wait for another instance's answer (real time;
// 10 seconds unless set).
void SetPeerReplyTimeout(std::uint32_t milliseconds);
// How long FindWindowW looks for another instance's window while another process holds the
// first-instance lock without answering (real time; 10 seconds unless set).
void SetFirstInstanceWait(std::uint32_t milliseconds);

}  // namespace platform::test
