// Tests that keep things in the object store start on a device folder of their own, so that they
// do not see each other's keys and notifications when they run in one process.
#pragma once

#include <platform/host.h>

#include <gtest/gtest.h>

#include <string>

inline void UseFreshDevice() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("device-") + test->test_suite_name() + "-" + test->name();
    platform::SetDeviceFolder(platform::DeviceFolder().parent_path() / name);
}
