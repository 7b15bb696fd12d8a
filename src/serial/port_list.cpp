/*
 * Builds the ordered list of serial devices that port numbers index. SerialDeviceList takes
 * comma-separated paths from a variable, or else scans devDir for ttyUSB, ttyACM and ttyS nodes
 * sorted by kind and number, and cuts either list at kMaxPortNumber. ScanTable numbers the first
 * kScannedPorts entries from 1, and DeviceGroup reports the group that owns a device node.
 */
#include "serial/port_list.h"

#include <grp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <compare>
#include <utility>
#include <cstdlib>
#include <filesystem>

namespace korvane {
namespace {

// Adapters first (ttyUSB, ttyACM), then built-in ports: many machines have more ttyS nodes
// than UARTs, and they would push an adapter out of the ports the upload scans. Within a
// kind by number, so ttyS2 comes before ttyS10.
constexpr const char* kPrefixes[] = {"ttyUSB", "ttyACM", "ttyS"};

struct DeviceKey {
  int kind;
  long number;
  // The defaulted comparison orders by kind, then number: {0, 9} comes before {2, 1}.
  auto operator<=>(const DeviceKey&) const = default;
};

}  // namespace

std::vector<std::string> SerialDeviceList(const std::optional<std::string>& variable,
                                          const std::string& devDir) {
  std::vector<std::string> devices;
  // An empty value counts as unset and falls back to the directory scan.
  if (variable && !variable->empty()) {
    std::string_view rest = *variable;
    while (!rest.empty()) {
      auto comma = rest.find(',');
      std::string_view item = rest.substr(0, comma);
      while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
      while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
      // Only spaces are trimmed, and empty items are dropped in order: " /dev/a, ,/dev/b" gives
      // /dev/a and /dev/b.
      if (!item.empty()) devices.emplace_back(item);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  } else {
    std::vector<std::pair<DeviceKey, std::string>> found;
    std::error_code ec;
    // Passing ec means a missing or unreadable devDir yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(devDir, ec)) {
      std::string name = entry.path().filename().string();
      for (int kind = 0; kind < 3; ++kind) {
        std::string_view p(kPrefixes[kind]);
        // A prefix followed by at least one digit and nothing else matches: ttyUSB0 does, while
        // ttyS and ttyS0a do not.
        if (name.size() > p.size() && name.starts_with(p) &&
            std::all_of(name.begin() + static_cast<long>(p.size()), name.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
          long number = std::strtol(name.c_str() + p.size(), nullptr, 10);
          found.push_back({DeviceKey{kind, number}, entry.path().string()});
        }
      }
    }
    // Sorting on the key orders numerically, putting ttyS2 before ttyS10, which name order would
    // reverse.
    std::sort(found.begin(), found.end());
    for (auto& f : found) devices.push_back(std::move(f.second));
  }
  if (devices.size() > static_cast<std::size_t>(kMaxPortNumber)) devices.resize(kMaxPortNumber);
  return devices;
}

std::vector<std::string> SerialDeviceList() {
  const char* value = std::getenv(kSerialPortsVariable);
  return SerialDeviceList(value ? std::optional<std::string>(value) : std::nullopt);
}

std::vector<PortEntry> ScanTable(const std::vector<std::string>& devices) {
  std::vector<PortEntry> table;
  for (std::size_t i = 0; i < devices.size() && i < static_cast<std::size_t>(kScannedPorts); ++i) {
    table.push_back({static_cast<int>(i) + 1, devices[i]});
  }
  return table;
}

std::string DeviceGroup(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return {};
  group buf{};
  group* found = nullptr;
  char text[1024];
  // Any failure, including a group entry too large for the 1024-byte buffer, gives an empty name.
  if (::getgrgid_r(st.st_gid, &buf, text, sizeof text, &found) != 0 || !found) return {};
  return found->gr_name;
}

}  // namespace korvane
