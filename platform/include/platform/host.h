// Where the device lives on the host. The program, its plug-ins and the tests choose these
// before anything else touches the layer.
#pragma once

#include <filesystem>

namespace platform {

// The host folder that appears as the device's "\". Unless set, it is $PURSA_DEVICE_ROOT, else
// $XDG_DATA_HOME/orvik-pursa/device, else ~/.local/share/orvik-pursa/device. It is created on
// first use, with "My Documents", "Program Files" and "Windows" inside.
const std::filesystem::path& DeviceFolder();

// Moves the device to another host folder: everything the layer kept open on the old one (the
// object store, mounted volumes, open files' names) is forgotten first.
void SetDeviceFolder(const std::filesystem::path& folder);

// The host folder that holds the executable and its resources; it appears in the device as
// "\Program Files\Orvik Pursa". Unless set, the folder of the running executable.
const std::filesystem::path& ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// The device path of the program folder.
inline constexpr const wchar_t* kProgramDevicePath = L"\\Program Files\\Orvik Pursa";

// The file name of the program in the program folder, as the device knows it.
inline constexpr const wchar_t* kProgramFileName = L"Orvik Pursa.exe";

}  // namespace platform
