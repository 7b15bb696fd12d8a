#pragma once
// Port numbers 1..255 name the machine's serial devices: the sorted list of /dev/ttyS*,
// /dev/ttyUSB* and /dev/ttyACM*, or the comma-separated paths of KORVANE_SERIAL_PORTS.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

inline constexpr int kMaxPortNumber = 255;
inline constexpr int kScannedPorts = 19;
inline constexpr const char* kSerialPortsVariable = "KORVANE_SERIAL_PORTS";

struct PortEntry {
  int number = 0;      // 1-based position in the device list
  std::string device;  // path
};

// The device list: from the variable's value when it is given (and not empty), else from
// the devices present in devDir. At most 255 entries.
std::vector<std::string> SerialDeviceList(const std::optional<std::string>& variable,
                                          const std::string& devDir = "/dev");
// The same, reading KORVANE_SERIAL_PORTS from the environment.
std::vector<std::string> SerialDeviceList();

// The ports the upload scans: the first 19 entries, numbered from 1.
std::vector<PortEntry> ScanTable(const std::vector<std::string>& devices);

// The group that may open device (usually dialout), empty when unknown.
std::string DeviceGroup(const std::string& device);

}  // namespace korvane
