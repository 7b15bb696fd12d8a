#pragma once
// Jobs for the page composer tests: an A4 device of exactly 10 device units per millimetre
// (254 dots per inch), so the expected positions can be worked out by hand.

#include <string>
#include <vector>

#include "print/page_composer.h"
#include "print/recording_canvas.h"

namespace korvane::test {

DeviceMetrics TenPerMmDevice();

// The page geometry the hand-worked positions of the layout tests assume: margins 8/20/0/0
// mm, gutter 5 mm on top, header band 8 mm, no footer band, no header field lists, the
// label-only header text; the default fonts (printer height 42 units).
PrintJob DefaultJob();

// What a new installation prints with: the print configuration as first created.
PrintJob NewInstallationJob();

// A member with `areas` evaluated-looking areas: readings 30+i, mean 35.0, strength 25.0.
MemberRecord SampleMember(const std::string& name, int areas);

// The calls of one page.
RecordingCanvas DrawPage(const PageComposer& composer, int page);

// Texts drawn in the slot band [slotTop, slotBottom).
std::vector<std::string> TextsBetween(const RecordingCanvas& canvas, int y0, int y1);

}  // namespace korvane::test
