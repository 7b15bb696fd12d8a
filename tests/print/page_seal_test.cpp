// The signed code of a printed page: drawn as filled rectangles in the corner of the margin
// frame (bottom right by default), covering the page's members, and the footer's texts keep
// clear of it. On a device of 10 units per millimetre the positions are worked out by hand.
#include <gtest/gtest.h>

#include "print/page_seal.h"
#include "print/print_test_support.h"
#include "sign/signing_key.h"

namespace korvane {
namespace {

PrintJob SignedJob() {
  PrintJob job = test::NewInstallationJob();
  job.members = {test::SampleMember("柱Z1", 5), test::SampleMember("柱Z2", 5)};
  SigningKey key;
  EXPECT_TRUE(MakeKeyPair(key.pub, key.secret));
  job.signer.key = key;
  job.signer.issueDate = "2026-12-14";
  return job;
}

std::vector<CanvasCall> Rects(const RecordingCanvas& canvas) {
  std::vector<CanvasCall> rects;
  for (const auto& c : canvas.calls) {
    if (c.kind == CanvasCall::Kind::Rect) rects.push_back(c);
  }
  return rects;
}

TEST(PageSeal, EveryPageCarriesItsCodeInTheBottomRightCorner) {
  PrintJob job = SignedJob();
  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer) << composer.error();
  const PageFrame frame = MarginFrame(job.config, job.device);
  const SealBox box = PageSealBox(composer->job());
  EXPECT_EQ(box.side, 200);  // 20 mm
  EXPECT_EQ(box.x, frame.right - 200);
  EXPECT_EQ(box.y, frame.bottom - 200);
  for (int page = 1; page <= composer->PageCount(); ++page) {
    RecordingCanvas canvas = test::DrawPage(*composer, page);
    auto rects = Rects(canvas);
    ASSERT_FALSE(rects.empty()) << page;
    for (const auto& r : rects) {
      // Inside the box, off its quiet zone of four modules on each side.
      EXPECT_GT(r.x1, box.x) << page;
      EXPECT_GT(r.y1, box.y) << page;
      EXPECT_LT(r.x2, box.x + box.side) << page;
      EXPECT_LT(r.y2, box.y + box.side) << page;
    }
    // Nothing of the footer band is written over the code.
    for (const auto& t : canvas.Texts()) {
      if (t.y1 >= box.y && t.y1 < box.y + box.side) EXPECT_LT(t.x1, box.x) << page << ": " << t.text;
    }
  }
}

TEST(PageSeal, WithoutAKeyNothingIsDrawnAndThePageIsAsBefore) {
  PrintJob job = SignedJob();
  auto withCode = PageComposer::Create(job);
  job.signer.key.reset();
  auto without = PageComposer::Create(job);
  ASSERT_TRUE(withCode && without);
  RecordingCanvas plain = test::DrawPage(*without, 2);
  EXPECT_TRUE(Rects(plain).empty());
  // The member's tables are the same either way; only the footer texts move aside.
  RecordingCanvas coded = test::DrawPage(*withCode, 2);
  EXPECT_EQ(plain.Lines(), coded.Lines());
}

}  // namespace
}  // namespace korvane
