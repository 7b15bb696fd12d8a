#pragma once
// The checks of the password-change dialog, in the order the user meets them.

#include <string_view>

#include "settings/password.h"

namespace korvane {

inline constexpr std::string_view kMsgWrongOldPassword = "原密码错误，请重新输入！";
inline constexpr std::string_view kMsgNewPasswordsDiffer = "新密码输入不一致，请重新输入！";
inline constexpr std::string_view kMsgNewPasswordEmpty = "新密码不能为空，请重新输入！";
inline constexpr std::string_view kMsgNewPasswordUnstorable =
    "新密码含有无法保存的字符，请重新输入！";
inline constexpr std::string_view kMsgNewPasswordTooLong = "新密码最多18位，请重新输入！";
inline constexpr std::string_view kMsgPasswordChanged = "密码修改成功，请牢记新密码！";

enum class PasswordChangeVerdict {
  Accepted,
  WrongOldPassword,     // empty the old-password box
  NewPasswordsDiffer,   // empty both new-password boxes
  NewPasswordEmpty,
  NewPasswordUnstorable,
  NewPasswordTooLong,
};

struct PasswordChangeCheck {
  PasswordChangeVerdict verdict = PasswordChangeVerdict::Accepted;
  std::string_view message;        // the box to show; empty when accepted
  ScrambledPassword newPassword{}; // what to store when accepted
};

// Texts are as typed (UTF-8); lengths are counted in GBK bytes, a Chinese character as two.
PasswordChangeCheck CheckPasswordChange(const uint8_t (&stored)[kPasswordBytes],
                                        std::string_view oldText, std::string_view newText,
                                        std::string_view confirmText);

}  // namespace korvane
