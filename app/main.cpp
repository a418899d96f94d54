// Placeholder entry until the application shell arrives: shows where the device lives.
#include <platform/platform.h>

#include <cstdio>

int main() {
    std::printf("Device folder: %s\n", platform::DeviceFolder().c_str());
    std::printf("Program folder: %s\n", platform::ProgramFolder().c_str());
    return 0;
}
