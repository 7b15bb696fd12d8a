#pragma once
// The few cryptographic pieces signed statements need, from libsodium: SHA-256, Ed25519 and
// base64 texts. Everything here returns values; libsodium is initialised on first use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSecretKeyBytes = 64;
inline constexpr std::size_t kSignatureBytes = 64;

using PublicKey = std::array<std::uint8_t, kPublicKeyBytes>;
using SecretKey = std::array<std::uint8_t, kSecretKeyBytes>;

// False only when the library cannot start (no entropy source).
bool CryptoReady();

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);
// Lower-case hexadecimal of the whole SHA-256.
std::string Sha256Hex(std::string_view bytes);

// Standard base64 with padding, and its reverse (nullopt for anything else, spaces included).
std::string ToBase64(const std::uint8_t* data, std::size_t size);
std::optional<std::string> FromBase64(std::string_view text);

// A fresh Ed25519 key pair.
bool MakeKeyPair(PublicKey& pub, SecretKey& secret);
// The public half kept inside an Ed25519 secret key.
PublicKey PublicOf(const SecretKey& secret);
// Whether the public half kept in a secret key is the one its seed (the first half) makes:
// a flipped bit or a zeroed file breaks the pair, and signatures made with it never verify.
bool KeyPairIntact(const SecretKey& secret);
std::string SignDetached(std::string_view message, const SecretKey& secret);  // 64 bytes
bool VerifyDetached(std::string_view message, std::string_view signature, const PublicKey& pub);

// The short fingerprint a lab publishes: the first 8 bytes of SHA-256 of the public key as
// four groups of hexadecimal digits, "1a2b-3c4d-5e6f-7a8b".
std::string KeyFingerprint(const PublicKey& pub);

}  // namespace korvane
