#pragma once
// The upload dialog (dialog 139, "传输数据"): while it is open a receiver thread scans the
// serial ports, waits for the hammer and receives its members; 保存 writes them as a new
// member data file, 接收到当前项目 hands them to the open project (named with a prefix and/or
// numbered on from the project's own), 取消 ends the reception and discards them. The window
// never waits on a port: the receiver reports back through queued calls.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/received_names.h"
#include "records/project_info.h"
#include "serial/port_list.h"
#include "upload/upload_receiver.h"

class QCheckBox;
class QLabel;
class QLineEdit;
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
  // projectHasMembers: the open project holds members (numbering on is then offered ticked).
  ReceiveDataDialog(UiPort& ui, const ProjectInfo& project, std::vector<PortEntry> ports,
                    QWidget* parent = nullptr,
                    std::function<std::vector<PortEntry>()> rescan = {}, bool projectHasMembers = false);
  ~ReceiveDataDialog() override;

  // The file written by 保存 (after the dialog closed with OK); empty after 接收到当前项目.
  const std::string& savedPath() const { return savedPath_; }
  // After 接收到当前项目 closed the dialog with OK: the members as received, and how the
  // user chose to name them in the open project.
  bool intoProject() const { return intoProject_; }
  const std::vector<MemberRecord>& receivedMembers() const { return received_; }
  ReceivedNaming naming() const;
  // Number of the port the instrument answered on, 0 when none did (or still running).
  int instrumentPort() const { return receiver_->finished() ? receiver_->result().port : 0; }

  // 取消 and Escape: end the reception, then close once the receiver has finished.
  void reject() override;

 private:
  void OnEvent(const ReceiveEvent& event);
  void OnSave();
  void OnIntoProject();
  // False, after saying so, while no member has arrived whole (the reception goes on).
  bool AnythingToKeep();
  // Stops the reception and gives what arrived whole; nothing (said) when that is none.
  const ReceiveResult* StopAndTake();
  void SayFewerThanAnnounced(const ReceiveResult& r);
  void OnCancelTimer();

  UiPort& ui_;
  ProjectInfo project_;
  QLabel* label_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* intoProjectButton_ = nullptr;
  QLineEdit* prefix_ = nullptr;
  QCheckBox* renumber_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* cancelTimer_ = nullptr;
  QString progressText_;
  QString warnings_;
  std::string savedPath_;
  bool intoProject_ = false;
  std::vector<MemberRecord> received_;
  bool cancelling_ = false;
  std::unique_ptr<UploadReceiver> receiver_;
};

}  // namespace korvane
