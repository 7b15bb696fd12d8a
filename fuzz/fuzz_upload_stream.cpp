// The instrument's byte stream as the receiver decodes it: raw bytes (noise, cut and damaged
// transmissions), and the same bytes behind a proper identification and header so that the
// record decoding is reached often. Decoded members must fit their records.
#include <cstdlib>
#include <vector>

#include "calc/calc_context.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "fuzz_support.h"
#include "upload/transmission_encoder.h"
#include "upload/upload_protocol.h"

using namespace korvane;

namespace {

void Check(const DecodedStream& stream, CalcContext& ctx) {
  if (!stream.accepted) return;
  if (static_cast<int>(stream.decoded.members.size()) > stream.announced) std::abort();
  int evaluated = 0;
  for (MemberRecord m : stream.decoded.members) {
    if (m.areaCount > kMaxAreas) std::abort();
    if (++evaluated <= 3) EvaluateMember(m, kUseStoredCorrection, ctx);  // as opening would
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CalcContext ctx = fuzz::BuiltRulesContext();
  RulePass pass(ctx.cache);
  Check(DecodeUploadStream({data, size}), ctx);

  if (size >= 1) {
    std::vector<uint8_t> framed = EncodeTransmissionStart(data[0] % 9);
    framed.insert(framed.end(), data + 1, data + size);
    Check(DecodeUploadStream(framed), ctx);
  }

  // The waiting phase sees the bytes in pieces of any size.
  IdentificationScanner scanner;
  for (size_t at = 0; at < size && !scanner.found();) {
    const size_t piece = std::min<size_t>(size - at, 1 + data[at] % 7);
    scanner.Feed({data + at, piece});
    at += piece;
  }
  return 0;
}
