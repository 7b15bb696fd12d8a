#include "ui/dialogs/receive_data_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "document/document_commands.h"
#include "document/ui_port.h"
#include "ui/dialogs/dialog_controls.h"
#include "upload/received_file.h"
#include "upload/upload_texts.h"

namespace korvane {
namespace {

constexpr int kCancelPollMs = 100;

}  // namespace

ReceiveDataDialog::ReceiveDataDialog(UiPort& ui, const ProjectInfo& project,
                                     std::vector<PortEntry> ports, QWidget* parent,
                                     std::function<std::vector<PortEntry>()> rescan)
    : QDialog(parent), ui_(ui), project_(project) {
  setObjectName("dlg139");
  setWindowTitle(Utf8(kUploadCaption));
  SetDialogButtons(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  label_ = new QLabel(this);
  label_->setObjectName("1344");
  label_->setWordWrap(true);
  label_->setMinimumHeight(48);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("uploadProgress");
  progress_->setRange(0, 100);
  progress_->setValue(0);

  list_ = new QTableWidget(0, 2, this);
  list_->setObjectName("1000");
  list_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("构件名称")});
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  list_->setColumnWidth(0, 75);
  list_->setColumnWidth(1, 130);
  list_->setShowGrid(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  save_ = new QPushButton(QStringLiteral("保存"), this);
  save_->setObjectName("1343");
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setObjectName("2");
  save_->setAutoDefault(false);
  cancel_->setAutoDefault(false);

  auto* buttons = ButtonRow({save_, cancel_});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(progress_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(360, 320);

  connect(save_, &QPushButton::clicked, this, &ReceiveDataDialog::OnSave);
  connect(cancel_, &QPushButton::clicked, this, &ReceiveDataDialog::reject);
  cancelTimer_ = new QTimer(this);
  cancelTimer_->setInterval(kCancelPollMs);
  connect(cancelTimer_, &QTimer::timeout, this, &ReceiveDataDialog::OnCancelTimer);

  ReceiverConfig config;
  config.ports = std::move(ports);
  // An instrument plugged in while the dialog waits is found without reopening it.
  if (rescan) {
    config.rescan = std::move(rescan);
  } else {
    config.rescan = [] { return ScanTable(SerialDeviceList()); };
  }
  // Runs on the receiver's thread: hand the event to the window's thread. Queued calls to
  // this dialog are dropped with it, and the receiver is joined before that.
  config.onEvent = [this](const ReceiveEvent& event) {
    QMetaObject::invokeMethod(this, [this, event] { OnEvent(event); }, Qt::QueuedConnection);
  };
  receiver_ = std::make_unique<UploadReceiver>(std::move(config));
  receiver_->Start();
}

ReceiveDataDialog::~ReceiveDataDialog() {
  receiver_->Cancel();
  receiver_->Join();
}

void ReceiveDataDialog::OnEvent(const ReceiveEvent& event) {
  if (!event.text.empty()) {
    if (event.warning) {
      warnings_ += QLatin1Char('\n') + Utf8(event.text);
    } else {
      progressText_ = Utf8(event.text);
    }
    label_->setText(progressText_ + warnings_);
  }
  // The share received while the data arrive, then the share decoded: never backwards.
  if (event.percent >= 0) progress_->setValue(std::max(progress_->value(), event.percent));
  if (event.memberNumber > 0) {
    const int row = list_->rowCount();
    list_->insertRow(row);
    auto* number = new QTableWidgetItem(QString::number(event.memberNumber));
    number->setTextAlignment(Qt::AlignCenter);
    list_->setItem(row, 0, number);
    list_->setItem(row, 1, new QTableWidgetItem(FromGbk(event.memberName)));
    list_->scrollToItem(number);
  }
}

void ReceiveDataDialog::OnSave() {
  if (cancelling_) return;
  auto nothingToSave = [this] {
    ui_.ShowMessage(kUploadTextNothingToSave, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
  };
  // Until a member has arrived whole there is nothing to keep: the reception goes on.
  const bool running = !receiver_->finished();
  if ((running && receiver_->completeMembers() == 0) ||
      (!running && receiver_->result().members.empty())) {
    nothingToSave();
    return;
  }
  auto chosen = ui_.ChooseSaveFile(FileDialogOptions{});
  if (!chosen) return;
  // A project another window has open is not written over; the reception goes on.
  ProjectLock lock;
  if (!LockTargetForWriting(ui_, *chosen, lock)) return;
  // The list is read only once the receiver has stopped and finished: the members that
  // arrived whole are decoded and kept, one cut short by the stop is left out.
  receiver_->Stop();
  receiver_->Join();
  const ReceiveResult& r = receiver_->result();
  if (r.members.empty()) {
    nothingToSave();
    return;
  }
  Status written = WriteReceivedMembers(*chosen, project_, r.members);
  if (!written) {
    std::string text(kMsgSaveFailed);
    text += "：";
    text += written.error();
    ui_.ShowMessage(text, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  savedPath_ = *chosen;
  ui_.ShowStatus(kUploadStatusSaved);
  // Fewer than announced (saved early, an end mark, a full buffer): said before the file opens.
  const int saved = static_cast<int>(r.members.size());
  if (saved < r.announced) {
    ui_.ShowMessage(UploadSavedShortText(saved, r.announced), kDefaultCaption, MsgButtons::Ok,
                    MsgIcon::Information);
  }
  accept();
}

void ReceiveDataDialog::reject() {
  if (cancelling_) return;
  cancelling_ = true;
  save_->setEnabled(false);
  cancel_->setEnabled(false);
  // Wakes the receiver's pending read; it closes its ports and finishes.
  receiver_->Cancel();
  cancelTimer_->start();
}

void ReceiveDataDialog::OnCancelTimer() {
  if (!receiver_->finished()) return;
  cancelTimer_->stop();
  receiver_->Join();
  QDialog::reject();
}

}  // namespace korvane
