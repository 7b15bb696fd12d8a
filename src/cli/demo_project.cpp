/*
 * Generates a demonstration project from a seed: fixed project and staff texts, plus members whose
 * kind, name and test setup cycle through a small profile table, and whose readings, carbonation
 * and cores come from one random engine. Every text is written in UTF-8 and stored as GBK in
 * fixed-width fields. With the same standard library, the same seed and count give the same
 * project, provided the sequence of random draws is unchanged.
 */
#include "cli/demo_project.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane::cli {
namespace {

// A member kind with the way such members are usually tested.
struct KindProfile {
  uint8_t kind;
  const char* prefix;   // name prefix
  uint8_t angle;        // index into the angle list
  uint8_t surface;      // 0 侧面, 2 底面
  int areas;
};
// Member i uses kProfiles[i % 6]; slabs have only five areas, every other profile ten or twelve.
constexpr KindProfile kProfiles[] = {
    {0, "KL", 4, 0, 10},  // beams from the side
    {1, "KZ", 4, 0, 10},  // columns from the side
    {2, "Q", 4, 0, 10},   // walls
    {3, "LB", 0, 2, 5},   // slabs from below, hammer pointing up
    {0, "L", 4, 0, 10},
    {1, "Z", 4, 0, 12},
};

// Every draw advances the one shared engine, and the distributions are rebuilt on each call.
// Adding, removing or reordering a draw anywhere therefore changes every later value for a given
// seed.
class Dice {
 public:
  explicit Dice(uint32_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Normal(double mean, double sd) { return std::normal_distribution<double>(mean, sd)(rng_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

 private:
  std::mt19937 rng_;
};

// A text that cannot be converted to GBK leaves the field set from an empty string.
void SetText(char* field, std::size_t width, const std::string& utf8) {
  auto gbk = Utf8ToGbk(utf8);
  SetFieldGbkRaw(field, width, gbk ? *gbk : std::string());
}
// Takes sizeof of the field itself, so it gives the right width only for array fields, not for
// pointers.
#define SET(field, text) SetText(field, sizeof(field), text)

MemberRecord MakeMember(int index, Dice& dice) {
  const KindProfile& p = kProfiles[index % std::size(kProfiles)];
  MemberRecord m = MakeEmptyMember();
  // Example: index 7 gives floor 1 + 7 / 6 = 2, profile KZ and number 1 + 7 % 9 = 8, so the name
  // is 2层KZ8.
  int floor = 1 + index / std::size(kProfiles);
  std::string name = std::to_string(floor) + "层" + p.prefix + std::to_string(1 + index % 9);
  auto gbk = Utf8ToGbk(name);
  NameNewMemberGbk(m, gbk ? *gbk : std::string("M"));
  m.kind = p.kind;
  m.floor = static_cast<int8_t>(floor);
  m.angle = p.angle;
  m.surface = p.surface;
  m.areaCount = static_cast<uint8_t>(p.areas);
  m.standard = 5;  // the national standard
  m.pumped = dice.Chance(0.6) ? 1 : 0;
  m.tableLookup = dice.Chance(0.3) ? 1 : 0;
  m.correctionMode = 0;
  m.correctionValue = 0.0f;
  // One of C25, C30, C35 or C40.
  SET(m.designGrade, std::string("C").append(std::to_string(25 + 5 * dice.Int(0, 3))));

  // Days stop at 28 so the date is valid in every month; the cast year is the year before the test
  // year.
  CivilDate cast{2023, dice.Int(3, 9), dice.Int(1, 28)};
  CivilDate test{2024, dice.Int(4, 10), dice.Int(1, 28)};
  SetFieldGbk(m.castDate, FormatDateGbk(cast));
  SetFieldGbk(m.testDate, FormatDateGbk(test));
  SET(m.instrumentModel, "HT225-V");
  SET(m.instrumentNo, "HT-2024-0" + std::to_string(17 + index % 3));
  SET(m.certificateNo, "JD2024-" + std::to_string(1200 + index % 3));
  m.calibBefore = 2;
  m.calibAfter = 2;
  for (int dir = 0; dir < 4; ++dir) {
    for (int r = 0; r < 3; ++r) {
      // Calibration readings fall between 79 and 81, while the stored means are always 80.
      m.calibBeforeReadings[dir][r] = static_cast<uint8_t>(79 + dice.Int(0, 2));
      m.calibAfterReadings[dir][r] = static_cast<uint8_t>(79 + dice.Int(0, 2));
    }
    m.calibBeforeMeans[dir] = 80;
    m.calibAfterMeans[dir] = 80;
  }

  // Readings scatter around a level typical of the member; each area shifts a little.
  double level = dice.Normal(36.0, 3.5);
  for (int a = 0; a < p.areas; ++a) {
    double areaLevel = level + dice.Normal(0.0, 1.2);
    for (int r = 0; r < kReadingsPerArea; ++r) {
      int v = static_cast<int>(std::lround(dice.Normal(areaLevel, 2.2)));
      // Clamped to 20..60 before narrowing to uint8_t, so an extreme normal draw cannot wrap.
      m.readings[a][r] = static_cast<uint8_t>(std::clamp(v, 20, 60));
    }
    m.areaAngle[a] = p.angle;
    m.areaSurface[a] = p.surface;
    m.coreStrength[a] = -1.0f;
    for (int k = 0; k < 4; ++k) m.carbonationReadings[a][k] = 0;
    m.areaCarbonation[a] = -1;
  }

  // Carbonation measured in three areas (or in every area for every fourth member), three
  // readings each, averaged onto the 0.5 mm grid.
  double depth = std::clamp(dice.Normal(2.0, 0.8), 0.5, 5.5);
  // At least 30 % of the areas, so the member's mean depth applies to every area.
  int measured = index % 4 == 3 ? p.areas : std::max(3, (p.areas * 3 + 9) / 10);
  for (int i = 0; i < measured; ++i) {
    // Spreads the measured areas across the member, e.g. 3 of 10 areas gives areas 0, 3 and 6, and
    // 4 of 12 gives 0, 3, 6 and 9.
    int a = measured == p.areas ? i : (i * p.areas) / measured;
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      double d = std::clamp(depth + dice.Normal(0.0, 0.25), 0.25, 8.0);
      // Readings are kept in quarter millimetres, e.g. 2.1 mm becomes lround(8.4) = 8.
      int quarters = static_cast<int>(std::lround(d * 4));
      m.carbonationReadings[a][k] = static_cast<int8_t>(quarters);
      sum += quarters * 0.25;
    }
    // Example: readings of 2.0, 2.25 and 2.5 mm sum to 6.75; the mean 2.25 times 2 is 4.5, lround
    // gives 5 half-millimetres, and times 2 stores 10 quarters, which is 2.5 mm.
    m.areaCarbonation[a] = static_cast<int8_t>(std::lround(sum / 3 * 2) * 2);  // 0.5 mm grid
  }

  // Every fifth member was cored in six areas.
  if (index % 5 == 2 && p.areas >= 6) {
    for (int a = 0; a < 6; ++a) {
      // Each core averages 90 % of the member's reading level and is rounded to one decimal.
      m.coreStrength[a] = static_cast<float>(std::round(dice.Normal(level * 0.9, 2.0) * 10) / 10);
    }
  }
  return m;
}

}  // namespace

DemoProject MakeDemoProject(int memberCount, uint32_t seed) {
  Dice dice(seed);
  DemoProject demo;
  SET(demo.project.projectName, "滨江花园3#住宅楼");
  SET(demo.project.projectAddress, "江州市滨江路88号");
  SET(demo.project.designer, "江州市建筑设计研究院");
  SET(demo.project.contractor, "江州建工集团有限公司");
  SET(demo.project.supervisingAuthority, "江州市建设工程质量监督站");
  SET(demo.project.siteSupervisor, "江州诚信监理有限公司");
  SET(demo.project.reportNo, "HT2024-0315");
  SET(demo.project.carbonationRecordNo, "TH2024-0315");
  SET(demo.project.client, "江州滨江置业有限公司");
  SET(demo.project.producer, "江州商品混凝土有限公司");
  SET(demo.project.testingBody, "江州建设工程检测中心");
  SET(demo.project.commissioningParty, "江州滨江置业有限公司");
  SET(demo.project.structureType, "框架-剪力墙");
  SetFieldGbk(demo.project.commissionDate, FormatDateGbk({2024, 4, 2}));
  SET(demo.project.commissionNo, "WT2024-0088");
  SET(demo.project.testReason, "主体结构验收");
  SET(demo.project.testNo, "SY2024-0315");
  SET(demo.project.temperature, "18");
  SET(demo.project.humidity, "65");
  SET(demo.project.floorArea, "12800");
  SET(demo.staff.slot[0], "王建国");
  SET(demo.staff.slot[1], "李明");
  SET(demo.staff.slot[3], "张华");
  SET(demo.staff.slot[4], "陈立");
  SET(demo.staff.slot[5], "刘强");
  SET(demo.staff.slot[6], "赵敏");
  // Clamped at zero so that a negative count cannot become a huge size_t; the loop then adds no
  // members.
  demo.members.reserve(static_cast<std::size_t>(std::max(memberCount, 0)));
  for (int i = 0; i < memberCount; ++i) demo.members.push_back(MakeMember(i, dice));
  return demo;
}

#undef SET

}  // namespace korvane::cli
