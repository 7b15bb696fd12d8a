/*
 * Forwards every UiPort call to the window's port, so that work on another thread can ask
 * questions. OnGuiThread runs the call directly when already on the context object's thread.
 * Otherwise it queues the call to that thread and waits. Because the caller waits, the lambdas
 * capture their arguments and result by reference. The preset result values are what the caller
 * gets if the lambda does not run. ShowStatus is the only call that does not wait.
 */
#include "app/gui_thread_port.h"

#include <QMetaObject>
#include <QThread>

#include <string>
#include <vector>

namespace korvane {

template <class F>
void GuiThreadPort::OnGuiThread(F&& f) {
  // Queuing with a blocking connection to the thread the caller is already on would never return,
  // so that case runs f at once.
  if (QThread::currentThread() == context_->thread()) {
    f();
    return;
  }
  // Blocking is required: the lambda refers to locals in the caller's frame, which must stay alive
  // until it has run.
  QMetaObject::invokeMethod(context_, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

MsgAnswer GuiThreadPort::ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                                     MsgIcon icon, MsgAnswer defaultAnswer) {
  // Starts at the caller's default, so the answer is defined even when the lambda does not assign
  // it.
  MsgAnswer answer = defaultAnswer;
  OnGuiThread([&] { answer = target_.ShowMessage(text, caption, buttons, icon, defaultAnswer); });
  return answer;
}

MsgAnswer GuiThreadPort::ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                               std::string_view caption, MsgButtons buttons, MsgIcon icon) {
  MsgAnswer answer = MsgAnswer::Ok;
  OnGuiThread([&] { answer = target_.ShowMessageWithDetail(text, detail, caption, buttons, icon); });
  return answer;
}

int GuiThreadPort::ShowChoice(std::string_view text, std::string_view detail,
                              std::span<const std::string_view> buttons, int defaultButton, std::string_view caption,
                              MsgIcon icon) {
  // -1 matches no button index.
  int chosen = -1;
  OnGuiThread([&] { chosen = target_.ShowChoice(text, detail, buttons, defaultButton, caption, icon); });
  return chosen;
}

std::optional<std::string> GuiThreadPort::ChooseOpenFile(const FileDialogOptions& options) {
  std::optional<std::string> chosen;
  OnGuiThread([&] { chosen = target_.ChooseOpenFile(options); });
  return chosen;
}

std::optional<std::string> GuiThreadPort::ChooseSaveFile(const FileDialogOptions& options) {
  std::optional<std::string> chosen;
  OnGuiThread([&] { chosen = target_.ChooseSaveFile(options); });
  return chosen;
}

void GuiThreadPort::ShowStatus(std::string_view text) {
  // On the window's thread the view is used before the call returns, so no copy is needed.
  if (QThread::currentThread() == context_->thread()) {
    target_.ShowStatus(text);
    return;
  }
  // The text is copied: the work goes on while the window shows it.
  QMetaObject::invokeMethod(context_, [&target = target_, line = std::string(text)] { target.ShowStatus(line); },
                            Qt::QueuedConnection);
}

}  // namespace korvane
