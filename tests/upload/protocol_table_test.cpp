// The upload protocol as tables: byte strings in, decoded records out.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/gbk_text.h"
#include "records/name_lists.h"
#include "upload/record_bytes.h"
#include "upload/transmission_encoder.h"
#include "upload/upload_protocol.h"

namespace korvane {
namespace {

using test::RecordBytes;

// The span views the string's bytes as unsigned without copying, so it is valid only while the
// string lives.
std::span<const std::uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Accepted texts are V or v, a digit, a dot and three digits, from 1.000 upward. Another letter, a
// comma, a short text, 0.x versions, bytes that are not text and the empty text are all refused.
TEST(UploadIdentification, VersionTextsFromV1000OnAreAccepted) {
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {"V1.000", true}, {"v1.000", true}, {"V1.200", true}, {"V2.000", true},
      {"V9.999", true}, {"V0.999", false}, {"V0.000", false}, {"W1.000", false},
      {"V1.00", false}, {"V1,000", false}, {std::string("\xFF\xFF\xFF\xFF\xFF\xFF"), false},
      {std::string("V1\0\0\0\0", 6), false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAcceptedIdentification(Span(c.text)), c.accepted) << c.text;
  }
}

// found is the return value of the last Feed. The identification is the accepted text, and rest is
// what follows it. For example, V0.999 is skipped, and V1.2 joined with 00 across two pieces gives
// V1.200, leaving xy. In VVVv2.000 the lower-case v2.000 is kept as it was sent.
TEST(UploadIdentification, ScannerSkipsNoiseAndKeepsWhatFollows) {
  struct Case {
    std::vector<std::string> pieces;  // as they arrive
    bool found;
    std::string id;
    std::string rest;
  } cases[] = {
      {{"V1.000HEAD"}, true, "V1.000", "HEAD"},
      {{"\x01\xFFV", "1.0", "00H"}, true, "V1.000", "H"},
      {{"V0.999V1.2", "00xy"}, true, "V1.200", "xy"},
      {{"VVVv2.000"}, true, "v2.000", ""},
      {{"Vx", "\x13\x11", "V1.000"}, true, "V1.000", ""},
      {{"noise", "V0.999", "v"}, false, "", ""},
  };
  for (const auto& c : cases) {
    IdentificationScanner scanner;
    bool found = false;
    // Only the last piece's return value is kept. In every case the identification is completed by
    // the final piece.
    for (const auto& piece : c.pieces) found = scanner.Feed(Span(piece));
    EXPECT_EQ(found, c.found) << c.pieces.front();
    EXPECT_EQ(scanner.identification(), c.id);
    EXPECT_EQ(std::string(scanner.rest().begin(), scanner.rest().end()), c.rest);
  }
}

TEST(UploadHeader, CountIsBigEndianInBytes8And9) {
  std::uint8_t h[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02};
  // Byte 8 is the high byte, so 0x01 × 256 + 0x02 = 258. With only 9 bytes the missing low byte
  // counts as zero, giving 256. An empty span gives 0.
  EXPECT_EQ(HeaderMemberCount(h), 258);
  EXPECT_EQ(HeaderMemberCount(std::span<const std::uint8_t>(h, 9)), 256);  // byte 9 missing
  EXPECT_EQ(HeaderMemberCount({}), 0);
}

TEST(UploadRecord, FieldMappingTables) {
  struct Angle {
    int direction, degrees, index;
  } angles[] = {{0, 0, 4},  {1, 0, 4},  {0, 30, 3}, {1, 30, 5}, {0, 45, 2}, {1, 45, 6}, {7, 45, 6},
                {0, 60, 1}, {1, 60, 7}, {0, 90, 0}, {1, 90, 8}, {0, 20, 0}, {1, 20, 0}};
  // With direction 0, degrees 90, 60, 45 and 30 map to indexes 0 to 3. With direction 1 they map
  // to 8 down to 5. 0 degrees is 4 either way, direction 7 reads like 1, and an unlisted angle
  // such as 20 gives 0.
  for (const auto& a : angles) {
    EXPECT_EQ(AngleIndexFromInstrument(static_cast<std::uint8_t>(a.direction),
                                       static_cast<std::uint8_t>(a.degrees)),
              a.index)
        << a.direction << "/" << a.degrees;
  }
  const int standards[][2] = {{0, 5},  {1, 10}, {2, 11}, {3, 12}, {4, 0},  {5, 2},  {6, 6},
                              {7, 14}, {8, 13}, {9, 8},  {10, 10}, {11, 0}, {99, 0}, {255, 0}};
  // Codes 0 to 10 map to the listed standard indexes. The codes above 10 that are checked all fall
  // back to 0.
  for (const auto& s : standards) {
    EXPECT_EQ(StandardFromInstrumentCode(static_cast<std::uint8_t>(s[0])), s[1]) << s[0];
  }
  const int carbonation[][2] = {{0, 0}, {5, 2}, {12, 4}, {80, 32}, {81, -1}, {255, -1}, {3, 1}};
  // Values above 80 give -1. The other pairs agree with integer x × 2 / 5, for example 12 × 2 / 5
  // = 4 and 3 × 2 / 5 = 1.
  for (const auto& c : carbonation) {
    EXPECT_EQ(CarbonationFromInstrument(static_cast<std::uint8_t>(c[0])), c[1]) << c[0];
  }
}

// Each case changes one field of the default record and lists what the decoded member must hold.
// Reading k of area a is expected to be 30 + (a + k) % 20, the default record's pattern.
TEST(UploadRecord, RecordsDecodeToMembers) {
  struct Case {
    const char* what;
    RecordBytes in;
    const char* name;
    const char* testDate;
    int angle, surface, standard, pumped, areas;
    int carbonation;  // quarter millimetres, every area
  };
  RecordBytes base;
  RecordBytes surface3 = base;
  // A surface byte of 3 decodes as 0.
  surface3.surface = 3;
  RecordBytes down45 = base;
  // With direction 1 and 45 degrees the angle is 6. A pumped byte of 9 decodes as 1, and code 4
  // maps to standard 0.
  down45.direction = 1, down45.degrees = 45, down45.pumped = 9, down45.code = 4;
  RecordBytes big = base;
  // The default number 7 appears padded to three digits as KL007, while 65535 is written in full
  // after zQ. Code 99 falls back to standard 0.
  big.number = 65535, big.letters[0] = 'z', big.letters[1] = 'Q', big.code = 99;
  RecordBytes oddLetters = base;
  // Neither a zero byte nor 0xB0 is kept as a letter, so the name is the padded number alone.
  oddLetters.letters[0] = 0, oddLetters.letters[1] = static_cast<char>(0xB0);
  RecordBytes badDate = base;
  // Each date byte of 255 is printed as a number, and the text is cut at 23 characters: 20 and 255
  // give 20255, and the last 255 is reduced to its first digit.
  std::memset(badDate.date, 255, 6);
  RecordBytes unmeasured = base;
  // Carbonation 81 gives -1 in every area. Surface 2 stays 2, and 90 degrees with direction 0
  // gives angle 0.
  unmeasured.carbonation = 81, unmeasured.surface = 2, unmeasured.degrees = 90;
  const Case cases[] = {
      {"plain", base, "KL007", "2020-05-26 14:03:09", 4, 0, 5, 0, 10, 2},
      {"surface 3", surface3, "KL007", "2020-05-26 14:03:09", 4, 0, 5, 0, 10, 2},
      {"down 45, pumped, code 4", down45, "KL007", "2020-05-26 14:03:09", 6, 0, 0, 1, 10, 2},
      {"number 65535, code 99", big, "zQ65535", "2020-05-26 14:03:09", 4, 0, 0, 0, 10, 2},
      {"letters no text can hold", oddLetters, "007", "2020-05-26 14:03:09", 4, 0, 5, 0, 10, 2},
      {"date bytes of 255 stay inside the field", badDate, "KL007", "20255-255-255 255:255:2", 4,
       0, 5, 0, 10, 2},
      {"not measured, bottom, up 90", unmeasured, "KL007", "2020-05-26 14:03:09", 0, 2, 5, 0, 10, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemberRecord m = DecodeMemberRecord(c.in.Bytes());
    EXPECT_EQ(FieldText(m.name), c.name);
    EXPECT_EQ(FieldText(m.shortName), c.name);
    EXPECT_EQ(FieldText(m.testDate), c.testDate);
    EXPECT_EQ(m.angle, c.angle);
    EXPECT_EQ(m.surface, c.surface);
    EXPECT_EQ(m.standard, c.standard);
    EXPECT_EQ(m.pumped, c.pumped);
    EXPECT_EQ(m.areaCount, c.areas);
    for (int a = 0; a < c.areas; ++a) {
      // Carbonation fills the area value and the first three of the four readings. The fourth
      // stays 0.
      EXPECT_EQ(m.areaCarbonation[a], c.carbonation);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(m.carbonationReadings[a][k], c.carbonation);
      EXPECT_EQ(m.carbonationReadings[a][3], 0);
      for (int k = 0; k < 16; ++k) EXPECT_EQ(m.readings[a][k], 30 + (a + k) % 20);
    }
    // Everything else stays as in an empty member.
    EXPECT_EQ(FieldText(m.castDate), "");
    // The instrument sends no kind and no grade: both are marked as not set.
    EXPECT_EQ(FieldText(m.designGrade), "C--");
    EXPECT_EQ(m.kind, kKindNotSet);
    EXPECT_EQ(m.perAreaFaces, 0);
    // The slot just past the last area stays zero, so only areaCount areas were written.
    EXPECT_EQ(m.areaCarbonation[c.areas], 0);
    EXPECT_EQ(m.readings[c.areas][0], 0);
  }
}

// A 90-area record is 16 + 17 × 90 = 1546 bytes: a 16-byte fixed part, one carbonation byte per
// area, then 16 readings per area. Only 71 areas are kept and 19 are reported dropped. The second
// record still decodes as KL008, so its offset came from the sent count of 90.
TEST(UploadRecord, MoreThan71AreasKeepsTheFirst71AndTheNextRecordStillLinesUp) {
  RecordBytes wide;
  wide.areas = 90;
  wide.firstReading = 40;
  RecordBytes next;
  next.number = 8;
  std::vector<std::uint8_t> data = wide.Bytes();
  ASSERT_EQ(data.size(), 16u + 17u * 90u);
  test::Append(data, next.Bytes());
  DecodedMembers d = DecodeMembers(data, 2);
  ASSERT_EQ(d.members.size(), 2u);
  EXPECT_EQ(d.members[0].areaCount, 71);
  EXPECT_EQ(d.areasDropped, 19);
  // Area 70's readings come from 16 + 90 + 70*16, not from where 71 areas would put them.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(d.members[0].readings[70][k], 40 + (70 + k) % 20);
  // Nothing past the readings block was written.
  EXPECT_EQ(d.members[0].areaAngle[0], 0);
  // Carbonation slot 71 stays zero, since only 71 areas were stored.
  EXPECT_EQ(d.members[0].areaCarbonation[71], 0);
  EXPECT_EQ(FieldText(d.members[1].name), "KL008");
  EXPECT_EQ(d.members[1].areaCount, 10);
  EXPECT_FALSE(d.lastRecordCut);
}

TEST(UploadRecord, TransmissionEdgeCases) {
  RecordBytes r;  // 186 bytes with 10 areas
  // A default record is 16 + 17 × 10 = 186 bytes.
  auto two = r.Bytes();
  test::Append(two, r.Bytes());
  ASSERT_EQ(r.Bytes().size(), 186u);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    int announced;
    std::size_t members;
    bool endMark, cut;
  };
  auto endAfterOne = r.Bytes();
  // A 0xFE where the second record would start ends the data. The record after the mark is not
  // read, although three were announced.
  endAfterOne.push_back(0xFE);
  test::Append(endAfterOne, r.Bytes());
  // 100 bytes into the second record lies inside its readings, past the 16 + 10 = 26 bytes of
  // fixed part and carbonation. 3 bytes in falls inside the fixed part.
  auto cutInReadings = two;
  cutInReadings.resize(186 + 100);
  auto cutInFixedPart = two;
  cutInFixedPart.resize(186 + 3);
  // announced caps how many records are read. With more announced than sent, decoding stops at the
  // data's end without a cut. With fewer, it stops early, and with 0 nothing is read.
  const Case cases[] = {
      {"two of two", two, 2, 2, false, false},
      {"more announced than sent", two, 5, 2, false, false},
      {"fewer announced than sent", two, 1, 1, false, false},
      {"0xFE where a record starts", endAfterOne, 3, 1, true, false},
      {"nothing announced", two, 0, 0, false, false},
      {"cut inside the readings", cutInReadings, 2, 1, false, true},
      {"cut inside the fixed part", cutInFixedPart, 2, 1, false, true},
      {"no data", {}, 3, 0, false, false},
      {"0xFE first", {0xFE}, 3, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedMembers d = DecodeMembers(c.data, c.announced);
    EXPECT_EQ(d.members.size(), c.members);
    EXPECT_EQ(d.endMark, c.endMark);
    EXPECT_EQ(d.lastRecordCut, c.cut);
    // Counted while arriving: the same records (a cut one is never decoded).
    EXPECT_EQ(CompleteRecordCounter(c.announced).Update(c.data), static_cast<int>(c.members));
  }
  // Fed one byte at a time, the count goes up exactly when a record's last byte arrives.
  {
    // For every prefix length n, the count is 0 below 186 and 1 from there on. The mark and the
    // record after it never complete another.
    CompleteRecordCounter counter(3);
    const std::vector<std::uint8_t>& data = endAfterOne;
    for (std::size_t n = 0; n <= data.size(); ++n) {
      std::span<const std::uint8_t> arrived(data.data(), n);
      EXPECT_EQ(counter.Update(arrived), n >= 186 ? 1 : 0) << n;
    }
  }

  // A cut record is left out whole: zeros for the readings that never came would pass for
  // measurements. The whole one before it is kept as sent.
  for (const auto* data : {&cutInReadings, &cutInFixedPart}) {
    // The record before the cut comes through intact. Its last reading, area 9 position 15, is 30
    // + 24 % 20 = 34.
    DecodedMembers cut = DecodeMembers(*data, 2);
    ASSERT_EQ(cut.members.size(), 1u);
    EXPECT_TRUE(cut.lastRecordCut);
    EXPECT_EQ(cut.members[0].areaCount, 10);
    EXPECT_EQ(cut.members[0].readings[9][15], 30 + (9 + 15) % 20);
  }
}

TEST(UploadRecord, ProgressHearsEveryRecordAndCanStop) {
  RecordBytes r;
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 4; ++i) test::Append(data, r.Bytes());
  std::vector<int> heard;
  // The callback hears the count after each record and stops decoding by returning false.
  // Returning done < 2 stops after the second record, leaving 2 of the 4 members.
  DecodedMembers d = DecodeMembers(data, 4, [&](int done) {
    heard.push_back(done);
    return done < 2;
  });
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.members.size(), 2u);
}

TEST(UploadStream, EncodedMembersComeBackAsSent) {
  std::vector<MemberRecord> sent(3, MakeEmptyMember());
  // The third name is not two letters and a number, and it arrives as GJ003. The other two names
  // come back unchanged.
  const char* names[] = {"KL001", "ZZ120", "构件3"};
  for (int i = 0; i < 3; ++i) {
    MemberRecord& m = sent[static_cast<std::size_t>(i)];
    auto gbk = Utf8ToGbk(names[i]);
    SetFieldGbk(m.name, *gbk);
    m.areaCount = static_cast<std::uint8_t>(5 + i);
    m.angle = static_cast<std::uint8_t>(i * 3);
    m.surface = static_cast<std::uint8_t>(i);
    m.pumped = i == 1;
    m.standard = i == 2 ? 14 : 5;
    SetFieldGbk(m.testDate, "2021-07-08 09:10:11");
    for (int a = 0; a < m.areaCount; ++a) {
      m.areaCarbonation[a] = static_cast<std::int8_t>(a == 1 ? -1 : a * 2);
      for (int k = 0; k < 16; ++k) m.readings[a][k] = static_cast<std::uint8_t>(20 + a + k);
    }
  }
  DecodedStream s = DecodeUploadStream(EncodeTransmission(sent, true));
  ASSERT_TRUE(s.accepted);
  EXPECT_EQ(s.announced, 3);
  ASSERT_EQ(s.decoded.members.size(), 3u);
  const char* expectedNames[] = {"KL001", "ZZ120", "GJ003"};
  for (std::size_t i = 0; i < 3; ++i) {
    const MemberRecord& got = s.decoded.members[i];
    EXPECT_EQ(FieldText(got.name), expectedNames[i]);
    EXPECT_EQ(got.areaCount, sent[i].areaCount);
    EXPECT_EQ(got.angle, sent[i].angle);
    EXPECT_EQ(got.surface, sent[i].surface);
    EXPECT_EQ(got.pumped, sent[i].pumped);
    EXPECT_EQ(got.standard, sent[i].standard);
    EXPECT_EQ(FieldText(got.testDate), "2021-07-08 09:10:11");
    // Whole readings arrays are compared, so slots past areaCount must match the sent ones as
    // well.
    EXPECT_EQ(0, std::memcmp(got.readings, sent[i].readings, sizeof got.readings));
    // Carbonation is compared only over the sent areas, including the -1 in area 1.
    EXPECT_EQ(0, std::memcmp(got.areaCarbonation, sent[i].areaCarbonation, sent[i].areaCount));
  }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// No checksum guards the records: what no hammer can send is refused with the reason, and
// with it everything after it (its area count placed the next record).
TEST(UploadRecord, ImplausibleRecordsAreRefusedWithTheReason) {
  // Each case changes one field of the middle record of three. With no reason expected, all three
  // decode. Otherwise the first record is kept, the middle one is refused as record 2, and the
  // third is dropped with it.
  struct Case {
    const char* what;
    void (*change)(test::RecordBytes&);
    const char* reason;  // part of the reason; nullptr: kept
  };
  // firstReading sets the base of the reading pattern. With 85, area 1's sixteenth reading is 85 +
  // 15 % 20 = 100 and is refused. With 80 the highest reading is 95 and is kept.
  const Case cases[] = {
      {"as sent", [](test::RecordBytes&) {}, nullptr},
      {"lower case and digits", [](test::RecordBytes& r) { r.letters[0] = 'z'; r.letters[1] = '9'; }, nullptr},
      {"no clock", [](test::RecordBytes& r) { std::memset(r.date, 0, sizeof r.date); }, nullptr},
      {"29 February of a leap year", [](test::RecordBytes& r) { r.date[0] = 24; r.date[1] = 2; r.date[2] = 29; }, nullptr},
      {"no areas", [](test::RecordBytes& r) { r.areas = 0; }, nullptr},
      {"readings at the scale's top", [](test::RecordBytes& r) { r.firstReading = 80; }, nullptr},
      {"unread readings", [](test::RecordBytes& r) { r.firstReading = 0; }, nullptr},
      {"a bracket for a letter", [](test::RecordBytes& r) { r.letters[0] = ')'; }, "第1个字母是字节 0x29"},
      {"a control byte for a letter", [](test::RecordBytes& r) { r.letters[1] = 0; }, "第2个字母是字节 0x00"},
      {"month 13", [](test::RecordBytes& r) { r.date[1] = 13; }, "2020-13-26 14:03:09 不是有效的日期"},
      {"29 February of 2023", [](test::RecordBytes& r) { r.date[0] = 23; r.date[1] = 2; r.date[2] = 29; }, "不是有效的日期"},
      {"day 0", [](test::RecordBytes& r) { r.date[2] = 0; }, "不是有效的日期"},
      {"hour 24", [](test::RecordBytes& r) { r.date[3] = 24; }, "不是有效的日期"},
      {"second 60", [](test::RecordBytes& r) { r.date[5] = 60; }, "不是有效的日期"},
      {"year 100", [](test::RecordBytes& r) { r.date[0] = 100; }, "不是有效的日期"},
      {"a reading of 100", [](test::RecordBytes& r) { r.firstReading = 85; }, "测区1的第16个回弹值为100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RecordBytes good, odd;
    c.change(odd);
    std::vector<std::uint8_t> data = good.Bytes();
    test::Append(data, odd.Bytes());
    test::Append(data, good.Bytes());
    DecodedMembers d = DecodeMembers(data, 3);
    CompleteRecordCounter counter(3);
    // The counter used while data arrives must agree with the decoder on the count, the refused
    // record and the reason.
    const int counted = counter.Update(data);
    if (!c.reason) {
      EXPECT_EQ(d.members.size(), 3u);
      EXPECT_EQ(d.refusedRecord, 0);
      EXPECT_EQ(counted, 3);
      continue;
    }
    // The member before is kept; the odd one and the good one after it are not.
    EXPECT_EQ(d.members.size(), 1u);
    EXPECT_EQ(d.refusedRecord, 2);
    EXPECT_NE(d.refusedReason.find(c.reason), std::string::npos) << d.refusedReason;
    EXPECT_FALSE(d.lastRecordCut);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(counter.refusedRecord(), 2);
    EXPECT_EQ(counter.refusedReason(), d.refusedReason);
  }
}

// Noise is told as soon as its first bytes are in, not after the bytes its area count claims;
// a record still arriving is never refused for the bytes it has yet to send.
TEST(UploadRecord, ARecordIsJudgedOnTheBytesThatHaveArrived) {
  test::RecordBytes good;
  const std::vector<std::uint8_t> whole = good.Bytes();
  // Every proper prefix of a good record is left as cut and never refused, however few bytes it
  // has.
  for (std::size_t n = 1; n < whole.size(); ++n) {
    std::span<const std::uint8_t> part(whole.data(), n);
    DecodedMembers d = DecodeMembers(part, 1);
    EXPECT_EQ(d.refusedRecord, 0) << n;
    EXPECT_TRUE(d.lastRecordCut) << n;
  }
  // The buffer is one byte short of a 200-area record. After 11 bytes the counter already refuses
  // record 1 and counts nothing. The decoder refuses the full buffer too, rather than reporting it
  // as cut.
  std::vector<std::uint8_t> noise = {'K', 'L', 0, 1, 200, 20, 77};
  noise.resize(16 + 17 * 200 - 1, 0x33);
  CompleteRecordCounter counter(1);
  EXPECT_EQ(counter.Update(std::span<const std::uint8_t>(noise).first(11)), 0);
  EXPECT_EQ(counter.refusedRecord(), 1);
  DecodedMembers d = DecodeMembers(noise, 1);
  EXPECT_EQ(d.refusedRecord, 1);
  EXPECT_FALSE(d.lastRecordCut);
}

// What the simulated hammer sends is never refused: names other than two letters or digits
// and a number go out as GJ, a date that is no date goes out as none, readings at most 99.
TEST(UploadStream, TheEncoderSendsOnlyWhatTheReceiverAccepts) {
  // The first member has a name of another shape, an impossible February day and a reading of 180.
  // The second has letters and a number. After encoding and decoding nothing is refused: L-001
  // arrives as GJ001, 180 as 99, and Ab12 keeps its letters with the number padded to Ab012.
  std::vector<MemberRecord> sent(2, MakeEmptyMember());
  SetFieldGbk(sent[0].name, "L-001");
  SetFieldGbk(sent[0].testDate, "2021-02-30 10:00:00");
  sent[0].areaCount = 2;
  sent[0].readings[1][3] = 180;
  SetFieldGbk(sent[1].name, "Ab12");
  sent[1].areaCount = 1;
  DecodedStream s = DecodeUploadStream(EncodeTransmission(sent));
  EXPECT_EQ(s.decoded.refusedRecord, 0) << s.decoded.refusedReason;
  ASSERT_EQ(s.decoded.members.size(), 2u);
  EXPECT_EQ(FieldText(s.decoded.members[0].name), "GJ001");
  EXPECT_EQ(s.decoded.members[0].readings[1][3], 99);
  EXPECT_EQ(FieldText(s.decoded.members[1].name), "Ab012");
}

}  // namespace
}  // namespace korvane
