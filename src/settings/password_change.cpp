#include "settings/password_change.h"

#include "records/gbk_text.h"

namespace korvane {
namespace {

PasswordChangeCheck Refuse(PasswordChangeVerdict verdict, std::string_view message) {
  PasswordChangeCheck check;
  check.verdict = verdict;
  check.message = message;
  return check;
}

}  // namespace

PasswordChangeCheck CheckPasswordChange(const uint8_t (&stored)[kPasswordBytes],
                                        std::string_view oldText, std::string_view newText,
                                        std::string_view confirmText) {
  if (!TypedPasswordMatches(stored, oldText)) {
    return Refuse(PasswordChangeVerdict::WrongOldPassword, kMsgWrongOldPassword);
  }
  if (newText != confirmText) {
    return Refuse(PasswordChangeVerdict::NewPasswordsDiffer, kMsgNewPasswordsDiffer);
  }
  if (newText.empty()) {
    return Refuse(PasswordChangeVerdict::NewPasswordEmpty, kMsgNewPasswordEmpty);
  }
  // The password is stored as GBK bytes; a character outside GBK could not be typed back in
  // the same form, so it is refused rather than dropped.
  auto gbk = Utf8ToGbk(newText);
  if (!gbk) {
    return Refuse(PasswordChangeVerdict::NewPasswordUnstorable, kMsgNewPasswordUnstorable);
  }
  if (gbk->size() > kMaxPasswordBytes) {
    return Refuse(PasswordChangeVerdict::NewPasswordTooLong, kMsgNewPasswordTooLong);
  }
  PasswordChangeCheck accepted;
  accepted.newPassword = ScramblePassword(*gbk);
  return accepted;
}

}  // namespace korvane
