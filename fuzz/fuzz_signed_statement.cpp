// A signed statement as a scanned code gives it: parsed and verified against a fixed key.
// Anything a QR code can carry must end in a result, never a crash.
#include <string_view>

#include "sign/signed_statement.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const PublicKey key = [] {
    PublicKey pub{};
    SecretKey secret{};
    MakeKeyPair(pub, secret);
    return pub;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Verification v = VerifyStatement(text, key);
  if (v.ok()) __builtin_trap();  // no input signs itself with a key made at random
  return 0;
}
