#pragma once
// What prints and reports need to sign: the lab's key when signing is on and the key can be
// read, otherwise the reason there is no code (for the status line).
#include <optional>
#include <span>
#include <string>

#include "records/dates.h"
#include "records/member_record.h"
#include "records/project_info.h"
#include "records/result.h"
#include "sign/signed_statement.h"
#include "sign/signing_settings.h"

namespace korvane {

struct DocumentSigner {
  std::optional<SigningKey> key;  // none: documents carry no code
  std::string reason;             // why not, when there is no key
  bool keyFault = false;          // signing is on and a key file exists, but it cannot be used
  SigningSettings settings;
  std::string issueDate;          // YYYY-MM-DD, the day the document is made

  bool active() const { return key.has_value(); }
  // The signed statement of the members under the project's lab, report number and name.
  Result<std::string> Sign(const ProjectInfo& project, std::span<const MemberRecord* const> members) const;
};

// The signer of dataDir on the given day: the settings, and the key when the switch is on.
DocumentSigner LoadDocumentSigner(const std::string& dataDir, const std::string& issueDate);

// "2026-12-14".
std::string IsoDate(const CivilDate& date);

// The status line of a print or report made without a code ("未加签名二维码：…").
std::string UnsignedStatus(const DocumentSigner& signer);

}  // namespace korvane
