/*
 * Implements the keys subcommand, which creates the lab's signing key pair in the data folder
 * (init) or shows it (show). Both actions then load the public key, print it with its fingerprint
 * and whether signing is on in the data folder's signing settings, and finally try the secret key.
 * init first reports the key file it created.
 */
#include "cli/cli.h"
#include "cli/data_folder_settings.h"
#include "cli/options.h"
#include "sign/signing_key.h"
#include "sign/signing_settings.h"

namespace korvane::cli {
namespace {

constexpr const char* kKeysUsage =
    "usage: korvane-cli keys init [--force] [--app-dir DIR]\n"
    "       korvane-cli keys show [--app-dir DIR]\n"
    "init makes the lab's signing key pair in the data folder (the secret key readable by its\n"
    "owner only; an existing key is kept unless --force). show prints the public key (base64)\n"
    "and its fingerprint, to publish so that clients can check signed reports.\n";

void ShowKey(const PublicKey& pub, std::ostream& out) {
  out << "公钥：" << PublicKeyText(pub) << "\n";
  out << "指纹：" << KeyFingerprint(pub) << "\n";
}

}  // namespace

int RunKeys(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--app-dir"}, {"--force"}});
  if (!parsed) {
    err << "korvane-cli keys: " << parsed.error() << "\n" << kKeysUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kKeysUsage;
    return kExitOk;
  }
  if (parsed->positional.size() != 1 || (parsed->positional[0] != "init" && parsed->positional[0] != "show")) {
    err << "korvane-cli keys: give init or show\n" << kKeysUsage;
    return kExitUsage;
  }
  // --app-dir is optional; when it is absent, an empty optional is passed on.
  auto folder = ReadDataFolderSettings(parsed->Value("--app-dir"));
  if (!folder) {
    err << folder.error() << "\n";
    return kExitBadInput;
  }
  const std::string& dataDir = folder->paths.dataDir;
  if (parsed->positional[0] == "init") {
    // --force is passed to CreateSigningKey; without it an existing key is kept, as the usage text
    // says.
    if (Status s = CreateSigningKey(dataDir, parsed->Has("--force")); !s) {
      err << "korvane-cli keys: " << s.error() << "\n";
      return kExitBadInput;
    }
    out << "已生成签名密钥：" << dataDir << kSecretKeyFileName << "\n";
  }
  auto pub = LoadPublicKey(dataDir);
  if (!pub) {
    err << "korvane-cli keys: " << pub.error() << "\n";
    return kExitBadInput;
  }
  ShowKey(*pub, out);
  out << "签名打印和报告：" << (LoadSigningSettings(dataDir).enabled ? "开" : "关") << "\n";
  // A secret key that cannot sign (damaged, open to others, not the pair of the public key
  // shown) means documents go out without codes: say so, and fail.
  auto key = LoadSigningKey(dataDir);
  // Having no secret key at all is accepted, recognised by its exact message; any other secret-key
  // error fails the command even though the public key was already printed.
  if (!key && key.error() != NoSigningKeyMessage(dataDir)) {
    err << "korvane-cli keys: " << key.error() << "\n";
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace korvane::cli
