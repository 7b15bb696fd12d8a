#include "ui/dialogs/receive_data_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "document/document_commands.h"
#include "document/save_file_choice.h"
#include "document/ui_port.h"
#include "ui/common/gbk_length_validator.h"
#include "ui/dialogs/dialog_controls.h"
#include "upload/received_file.h"
#include "upload/upload_texts.h"

namespace korvane {
namespace {

constexpr int kCancelPollMs = 100;

}  // namespace

ReceiveDataDialog::ReceiveDataDialog(UiPort& ui, const ProjectInfo& project,
                                     std::vector<PortEntry> ports, QWidget* parent,
                                     std::function<std::vector<PortEntry>()> rescan, bool projectHasMembers)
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

  // A second hammer, or the next day's upload, into the project that is open: the members
  // join it as one undo step, named so that they do not repeat the names already there.
  intoProjectButton_ = new QPushButton(QStringLiteral("接收到当前项目"), this);
  intoProjectButton_->setObjectName("uploadIntoProject");
  intoProjectButton_->setAutoDefault(false);
  intoProjectButton_->setToolTip(QStringLiteral("把接收的构件加入当前打开的项目（可撤销），不另存文件"));
  prefix_ = new QLineEdit(this);
  prefix_->setObjectName("uploadPrefix");
  prefix_->setValidator(new GbkLengthValidator(kReceivedPrefixBytes, prefix_));
  prefix_->setPlaceholderText(QStringLiteral("如 2号仪-"));
  auto* prefixLabel = new QLabel(QStringLiteral("名称前缀(&P)："), this);
  prefixLabel->setBuddy(prefix_);
  renumber_ = new QCheckBox(QStringLiteral("编号接在当前项目之后(&N)"), this);
  renumber_->setObjectName("uploadRenumber");
  renumber_->setChecked(projectHasMembers);
  auto* naming = new QHBoxLayout;
  naming->addWidget(prefixLabel);
  naming->addWidget(prefix_, 1);
  naming->addWidget(renumber_);

  auto* buttons = ButtonRow({intoProjectButton_, save_, cancel_});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(progress_);
  layout->addWidget(list_, 1);
  layout->addLayout(naming);
  layout->addLayout(buttons);
  resize(420, 340);

  connect(save_, &QPushButton::clicked, this, &ReceiveDataDialog::OnSave);
  connect(intoProjectButton_, &QPushButton::clicked, this, &ReceiveDataDialog::OnIntoProject);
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

bool ReceiveDataDialog::AnythingToKeep() {
  // Until a member has arrived whole there is nothing to keep: the reception goes on.
  const bool running = !receiver_->finished();
  if ((running && receiver_->completeMembers() == 0) ||
      (!running && receiver_->result().members.empty())) {
    ui_.ShowMessage(kUploadTextNothingToSave, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
    return false;
  }
  return true;
}

const ReceiveResult* ReceiveDataDialog::StopAndTake() {
  // The list is read only once the receiver has stopped and finished: the members that
  // arrived whole are decoded and kept, one cut short by the stop is left out.
  receiver_->Stop();
  receiver_->Join();
  const ReceiveResult& r = receiver_->result();
  if (r.members.empty()) {
    ui_.ShowMessage(kUploadTextNothingToSave, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
    return nullptr;
  }
  return &r;
}

void ReceiveDataDialog::SayFewerThanAnnounced(const ReceiveResult& r) {
  // Fewer than announced (saved early, an end mark, a full buffer, a refused record): said
  // before the members are opened.
  const int saved = static_cast<int>(r.members.size());
  if (saved < r.announced) {
    ui_.ShowMessage(UploadSavedShortText(saved, r.announced), kDefaultCaption, MsgButtons::Ok,
                    MsgIcon::Information);
  }
}

void ReceiveDataDialog::OnSave() {
  if (cancelling_ || !AnythingToKeep()) return;
  // Asked like every other save under a new name: an existing file only after 是.
  auto chosen = ChooseSaveTarget(ui_, FileDialogOptions{});
  if (!chosen) return;
  // A project another window has open is not written over; the reception goes on.
  ProjectLock lock;
  if (!LockTargetForWriting(ui_, *chosen, lock)) return;
  const ReceiveResult* r = StopAndTake();
  if (!r) return;
  Status written = WriteReceivedMembers(*chosen, project_, r->members);
  if (!written) {
    std::string text(kMsgSaveFailed);
    text += "：";
    text += written.error();
    ui_.ShowMessage(text, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  savedPath_ = *chosen;
  ui_.ShowStatus(kUploadStatusSaved);
  SayFewerThanAnnounced(*r);
  accept();
}

void ReceiveDataDialog::OnIntoProject() {
  if (cancelling_ || !AnythingToKeep()) return;
  const ReceiveResult* r = StopAndTake();
  if (!r) return;
  received_ = r->members;
  intoProject_ = true;
  SayFewerThanAnnounced(*r);
  accept();
}

ReceivedNaming ReceiveDataDialog::naming() const {
  return ReceivedNaming{ToGbk(prefix_->text().trimmed()), renumber_->isChecked()};
}

void ReceiveDataDialog::reject() {
  if (cancelling_) return;
  cancelling_ = true;
  save_->setEnabled(false);
  intoProjectButton_->setEnabled(false);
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
