// Random, truncated and mutated transmissions through the decoder (run under the sanitizers
// in the test build): whatever arrives, nothing is written outside a record and every member
// keeps to the record's ranges.

#include <gtest/gtest.h>

#include <random>

#include "upload/record_bytes.h"
#include "upload/upload_protocol.h"

namespace korvane {
namespace {

// These checks hold for any input. There are no more members than announced and no more than the
// stream has bytes. Each field is in range, and the name and test date end in a zero byte. Slots
// past areaCount have zero carbonation. Area angles and mean rebounds stay zero in every slot.
void ExpectSound(const DecodedStream& s, std::size_t streamSize) {
  EXPECT_LE(s.decoded.members.size(), static_cast<std::size_t>(s.announced));
  // Every member takes at least one byte of the stream.
  EXPECT_LE(s.decoded.members.size(), streamSize);
  for (const MemberRecord& m : s.decoded.members) {
    EXPECT_LE(m.areaCount, kMaxAreas);
    EXPECT_LE(m.angle, 8);
    EXPECT_LE(m.surface, 2);
    EXPECT_GE(m.standard, 0);
    EXPECT_LT(m.standard, 29);
    EXPECT_LE(m.pumped, 1);
    EXPECT_EQ(m.name[sizeof m.name - 1], 0);
    EXPECT_EQ(m.testDate[sizeof m.testDate - 1], 0);
    for (int a = 0; a < kAreaSlots; ++a) {
      if (a >= m.areaCount) {
        EXPECT_EQ(m.areaCarbonation[a], 0);
      } else {
        EXPECT_TRUE(m.areaCarbonation[a] == -1 ||
                    (m.areaCarbonation[a] >= 0 && m.areaCarbonation[a] <= 32));
      }
      EXPECT_EQ(m.areaAngle[a], 0);
      EXPECT_EQ(m.meanRebound[a], 0.0f);
    }
  }
}

TEST(UploadDecoderFuzz, RandomStreams) {
  // The fixed seed makes every run feed the same 3000 streams, each 0 to 2499 bytes long.
  std::mt19937 rng(20261213);
  for (int round = 0; round < 3000; ++round) {
    std::size_t size = rng() % 2500;
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    // Half of them start like a real transmission so the record decoding is reached.
    if (round % 2 == 0 && size >= 16) {
      auto start = test::Start(static_cast<int>(rng() % 300));
      std::copy(start.begin(), start.end(), bytes.begin());
    }
    DecodedStream s = DecodeUploadStream(bytes);
    ExpectSound(s, bytes.size());
  }
}

TEST(UploadDecoderFuzz, EveryTruncationOfAValidTransmission) {
  std::vector<std::uint8_t> stream = test::Start(4);
  test::RecordBytes r;
  // The four records have 1, 71, 90 and 255 areas. Every seventh prefix of the stream is decoded.
  // From 16 bytes on, the opening is whole, so the prefix must be accepted and announce 4.
  for (int areas : {1, 71, 90, 255}) {
    r.areas = areas;
    test::Append(stream, r.Bytes());
  }
  for (std::size_t cut = 0; cut <= stream.size(); cut += 7) {
    std::vector<std::uint8_t> part(stream.begin(), stream.begin() + static_cast<long>(cut));
    DecodedStream s = DecodeUploadStream(part);
    ExpectSound(s, part.size());
    if (cut >= 16) {
      ASSERT_TRUE(s.accepted);
      EXPECT_EQ(s.announced, 4);
    }
  }
  DecodedStream whole = DecodeUploadStream(stream);
  // The whole stream gives all four members with nothing cut. The last one, sent with 255 areas,
  // keeps 71.
  ASSERT_EQ(whole.decoded.members.size(), 4u);
  EXPECT_FALSE(whole.decoded.lastRecordCut);
  EXPECT_EQ(whole.decoded.members[3].areaCount, 71);
}

TEST(UploadDecoderFuzz, MutatedTransmissions) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> stream = test::Start(6);
  test::RecordBytes r;
  for (int i = 0; i < 6; ++i) {
    r.areas = 3 + i * 13;
    test::Append(stream, r.Bytes());
  }
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> bytes = stream;
    int flips = 1 + static_cast<int>(rng() % 8);
    // Changes touch only bytes from 16 on, so the opening stays valid and every stream must be
    // accepted. A third of the rounds also cut the stream somewhere past the opening.
    for (int f = 0; f < flips; ++f) bytes[16 + rng() % (bytes.size() - 16)] = static_cast<std::uint8_t>(rng());
    if (rng() % 3 == 0) bytes.resize(16 + rng() % (bytes.size() - 16));
    DecodedStream s = DecodeUploadStream(bytes);
    ASSERT_TRUE(s.accepted);
    ExpectSound(s, bytes.size());
  }
}

}  // namespace
}  // namespace korvane
