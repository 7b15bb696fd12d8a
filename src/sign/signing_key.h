#pragma once
// The lab's signing key pair, kept in the data folder: the secret key readable by its owner
// only (mode 0600) and never shown, the public key as base64 for anyone to check signatures.
#include <string>
#include <string_view>

#include "records/result.h"
#include "sign/sign_crypto.h"

namespace korvane {

inline constexpr std::string_view kSecretKeyFileName = "report-signing.key";
inline constexpr std::string_view kPublicKeyFileName = "report-signing.pub";

struct SigningKey {
  SecretKey secret{};
  PublicKey pub{};
};

// Makes a new key pair in dataDir (ends with '/'). An existing key is kept unless force: a
// lab that replaces its key can no longer be checked against the key it published. Both new
// files are written in full before either replaces its old one.
Status CreateSigningKey(const std::string& dataDir, bool force);

// "没有签名密钥（PATH）": signing was never set up in dataDir.
std::string NoSigningKeyMessage(const std::string& dataDir);

// The secret key of dataDir; the error says why signing is not possible ("没有签名密钥" …).
// Refused when the file is damaged (its public half is not the one its seed makes), when
// others may read or write it, or when the public key file beside it belongs to another key
// (a replacement cut short): codes made with it would not verify with the published key.
Result<SigningKey> LoadSigningKey(const std::string& dataDir);
// The public key of dataDir (from the secret key file when the public one is missing).
Result<PublicKey> LoadPublicKey(const std::string& dataDir);

std::string PublicKeyText(const PublicKey& pub);  // base64
// A public key from its base64 text (spaces and line ends around it ignored), or from a
// file that holds that text.
Result<PublicKey> ParsePublicKey(std::string_view text);
Result<PublicKey> ReadPublicKeyFile(const std::string& path);

}  // namespace korvane
