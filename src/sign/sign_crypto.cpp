/*
 * Wraps libsodium for SHA-256, Base64, and Ed25519 keys and detached signatures. CryptoReady runs
 * sodium_init once per process, and the key and verify functions check it first. FromBase64
 * accepts only the standard alphabet before decoding, so each signature line has exactly one
 * accepted spelling. KeyFingerprint turns a public key into a short grouped hexadecimal label.
 */
#include "sign/sign_crypto.h"

#include <sodium.h>

#include <vector>

namespace korvane {

bool CryptoReady() {
  // The static is set on the first call only. sodium_init gives 0 or 1 on success and -1 on
  // failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> out{};
  crypto_hash_sha256(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return out;
}

std::string Sha256Hex(std::string_view bytes) {
  auto digest = Sha256(bytes);
  char hex[65];
  // 65 bytes hold 64 hex digits plus the terminating NUL that sodium_bin2hex writes.
  sodium_bin2hex(hex, sizeof hex, digest.data(), digest.size());
  return hex;
}

std::string ToBase64(const std::uint8_t* data, std::size_t size) {
  // The encoded length includes the NUL, so the returned string stops at the last Base64
  // character.
  std::vector<char> out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL));
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  return out.data();
}

std::optional<std::string> FromBase64(std::string_view text) {
  // libsodium's decoder takes some bytes above 0x7f for letters of the alphabet, so that a
  // changed byte of a signature line could decode to the same signature: only the alphabet
  // itself is read.
  for (char c : text) {
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/' || c == '=';
    if (!alphabet) return std::nullopt;
  }
  // Decoded data is never longer than its Base64 text, so text.size() bytes is enough room.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // The end pointer must reach the end of the text, so trailing bytes that the decoder would skip
  // are rejected too.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

bool MakeKeyPair(PublicKey& pub, SecretKey& secret) {
  return CryptoReady() && crypto_sign_keypair(pub.data(), secret.data()) == 0;
}

PublicKey PublicOf(const SecretKey& secret) {
  PublicKey pub{};
  // An Ed25519 secret key in libsodium holds the public key in its second half, which this call
  // extracts.
  crypto_sign_ed25519_sk_to_pk(pub.data(), secret.data());
  return pub;
}

bool KeyPairIntact(const SecretKey& secret) {
  if (!CryptoReady()) return false;
  PublicKey pub{};
  SecretKey again{};
  // The first 32 bytes of the secret key are its seed. Rebuilding the pair from that seed must
  // reproduce all 64 bytes, so a secret whose public half does not match fails. sodium_memcmp
  // compares in constant time.
  bool intact = crypto_sign_seed_keypair(pub.data(), again.data(), secret.data()) == 0 &&
                sodium_memcmp(again.data(), secret.data(), again.size()) == 0;
  // The rebuilt copy is wiped so no second copy of the secret stays in memory.
  sodium_memzero(again.data(), again.size());
  return intact;
}

std::string SignDetached(std::string_view message, const SecretKey& secret) {
  std::string sig(kSignatureBytes, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(), secret.data());
  return sig;
}

bool VerifyDetached(std::string_view message, std::string_view signature, const PublicKey& pub) {
  // A signature of the wrong length is refused before libsodium sees it.
  if (signature.size() != kSignatureBytes || !CryptoReady()) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                     pub.data()) == 0;
}

std::string KeyFingerprint(const PublicKey& pub) {
  auto digest = Sha256(std::string_view(reinterpret_cast<const char*>(pub.data()), pub.size()));
  char hex[17];
  // Only the first 8 digest bytes are used, giving 16 hex digits plus the NUL.
  sodium_bin2hex(hex, sizeof hex, digest.data(), 8);
  std::string s(hex);
  // Groups the digits as xxxx-xxxx-xxxx-xxxx.
  return s.substr(0, 4) + "-" + s.substr(4, 4) + "-" + s.substr(8, 4) + "-" + s.substr(12, 4);
}

}  // namespace korvane
