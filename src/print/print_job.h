#pragma once
// Everything a print job is composed from. Composing reads only this, so the same job
// always draws the same pages, in any order and as often as asked (the preview does).

#include <string>
#include <vector>

#include "records/member_record.h"
#include "records/project_info.h"
#include "settings/person_record.h"
#include "settings/print_config.h"
#include "sign/document_signer.h"

namespace korvane {

// The printable area of the device.
struct DeviceMetrics {
  int widthPx = 0;     // horizontal resolution
  int heightPx = 0;    // vertical resolution
  int heightMm = 0;    // vertical size, whole millimetres
  int dpiY = 0;        // dots per inch, for font heights
  int screenDpi = 96;  // dots per inch of the screen the stored fonts were chosen on
};

struct PrintJob {
  PrintConfig config{};
  std::vector<MemberRecord> members;  // the printed members, in list order, as evaluated
  ProjectInfo project{};
  StaffNames staff{};                 // the document's personnel names
  PeopleList people;                  // certificate numbers (上岗证号)
  int basisIndex = 0;                 // evaluation basis of the settings (推定依据)
  std::string dataDir;                // signature pictures under Image/
  DeviceMetrics device;
  DocumentSigner signer;              // a signed code on every page while it has a key
};

}  // namespace korvane
