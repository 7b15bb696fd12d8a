#pragma once
// The upload dialog (dialog 139, "传输数据"): while it is open a receiver thread scans the
// serial ports, waits for the hammer and receives its members; 保存 writes them as a new
// member data file, 取消 ends the reception and discards them. The window never waits on a
// port: the receiver reports back through queued calls.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/project_info.h"
#include "serial/port_list.h"
#include "upload/upload_receiver.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace korvane {

class UiPort;

class ReceiveDataDialog : public QDialog {
  Q_OBJECT

 public:
  // ports: the ports to scan; project: the project information written into the file;
  // rescan: the port list asked for again while waiting (default: the machine's devices).
  ReceiveDataDialog(UiPort& ui, const ProjectInfo& project, std::vector<PortEntry> ports,
                    QWidget* parent = nullptr,
                    std::function<std::vector<PortEntry>()> rescan = {});
  ~ReceiveDataDialog() override;

  // The file written by 保存 (after the dialog closed with OK).
  const std::string& savedPath() const { return savedPath_; }
  // Number of the port the instrument answered on, 0 when none did (or still running).
  int instrumentPort() const { return receiver_->finished() ? receiver_->result().port : 0; }

  // 取消 and Escape: end the reception, then close once the receiver has finished.
  void reject() override;

 private:
  void OnEvent(const ReceiveEvent& event);
  void OnSave();
  void OnCancelTimer();

  UiPort& ui_;
  ProjectInfo project_;
  QLabel* label_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* cancelTimer_ = nullptr;
  QString progressText_;
  QString warnings_;
  std::string savedPath_;
  bool cancelling_ = false;
  std::unique_ptr<UploadReceiver> receiver_;
};

}  // namespace korvane
