/*
 * Builds the fixtures shared by the page composer tests: an A4 device of 2100 by 2970 units at 254
 * dpi, a job from the fresh print configuration, a default job that pins margins, bands and field
 * lists on top of it, sample members, and helpers that draw one page into a recording canvas and
 * pick its texts by height.
 */
#include "print/print_test_support.h"

#include <cstring>

#include "records/gbk_text.h"
#include "settings/print_defaults.h"

namespace korvane::test {

DeviceMetrics TenPerMmDevice() {
  DeviceMetrics d;
  // 2100 units over 210 mm and 2970 over 297 mm give 10 units per millimetre, the scale every
  // hand-worked position assumes.
  d.widthPx = 2100;
  d.heightPx = 2970;
  d.heightMm = 297;
  d.dpiY = 254;
  d.screenDpi = 96;
  return d;
}

PrintJob DefaultJob() {
  PrintJob job = NewInstallationJob();
  PrintConfig& c = job.config;
  c.headerHeight = 8;
  c.footerHeight = 0;
  (void)SetFieldUtf8(c.headerText, kFormerDefaultHeaderText);
  c.marginTop = 8;
  c.marginBottom = 20;
  c.marginLeft = 0;
  c.marginRight = 0;
  // With gutterPosition 0 the 5 mm gutter sits on the top edge, so the frame top is (5 + 8) * 10 =
  // 130.
  c.gutter = 5;
  c.gutterPosition = 0;
  c.memberFieldCount = 0;
  c.commonFieldCount = 0;
  return job;
}

PrintJob NewInstallationJob() {
  PrintJob job;
  job.config = NewPrintConfig();
  job.device = TenPerMmDevice();
  job.dataDir = "/data/";
  return job;
}

MemberRecord SampleMember(const std::string& name, int areas) {
  MemberRecord m = MakeEmptyMember();
  (void)SetFieldUtf8(m.name, name);
  (void)SetFieldUtf8(m.designGrade, "C30");
  m.areaCount = static_cast<uint8_t>(areas);
  for (int k = 0; k < areas; ++k) {
    for (int i = 0; i < kReadingsPerArea; ++i) m.readings[k][i] = static_cast<uint8_t>(30 + i);
    m.meanRebound[k] = 35.0f;
    m.areaStrength[k] = 25.0f;
    m.convertedStrength[k] = 25.0f;
    m.areaCarbonation[k] = 4;
    for (int j = 0; j < 3; ++j) m.carbonationReadings[k][j] = 4;
  }
  m.meanStrength = 25.0f;
  m.stdDev = 1.5f;
  m.minStrength = 24.0f;
  m.estimatedStrength = 22.5f;
  m.meanCarbonation = 1.0f;
  m.maxStrength10 = 260;
  return m;
}

RecordingCanvas DrawPage(const PageComposer& composer, int page) {
  RecordingCanvas canvas;
  // A fresh canvas each time, so two draws of one page can be compared call by call.
  composer.DrawPage(page, canvas);
  return canvas;
}

std::vector<std::string> TextsBetween(const RecordingCanvas& canvas, int y0, int y1) {
  std::vector<std::string> out;
  for (const auto& c : canvas.Texts())
    if (c.y1 >= y0 && c.y1 < y1) out.push_back(c.text);
  return out;
}

}  // namespace korvane::test
