#pragma once
// The texts the upload shows while it runs (UTF-8), exactly as the user sees them.

#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kUploadCaption = "传输数据";
inline constexpr std::string_view kUploadTextStart =
    "开始接收数据，请在仪器上进入数据上传界面，然后点击“确定发送”";
// printf format with the announced member count.
inline constexpr const char* kUploadTextHeaderFormat =
    "串口打开成功, 准备接收构件个数(%d)，接收中。。。";
// printf format with the share of members decoded, in percent.
inline constexpr const char* kUploadTextProgressFormat = "已经接收(%.0f%%)";
inline constexpr std::string_view kUploadTextDone =
    "接收数据完成，已经退出接收线程，如需继续接收数据，请重新进入此界面";
inline constexpr std::string_view kUploadStatusSaved = "数据保存成功！";

// Told in addition when they apply.
inline constexpr std::string_view kUploadTextBufferFull =
    "接收的数据超过缓冲区大小，传输被截断，之后的数据没有接收。";
inline constexpr std::string_view kUploadTextRecordCut =
    "最后一个构件的数据不完整（传输中断），没有保留，请在仪器上重新发送。";
// While no serial port could be opened; the ports are looked for again until one appears.
inline constexpr std::string_view kUploadTextNoPort =
    "未找到串口，请用数据线连接仪器；连接后将自动查找串口。";
inline constexpr std::string_view kUploadTextNothingToSave = "没有接收到构件数据，无法保存。";

std::string UploadHeaderText(int count);
// After a save that kept fewer members than the instrument announced.
std::string UploadSavedShortText(int saved, int announced);
std::string UploadProgressText(int done, int count);
// No port could be opened for lack of permission: names the group that grants access.
std::string UploadPermissionText(const std::string& group);

}  // namespace korvane
