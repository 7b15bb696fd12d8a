/*
 * Builds the 率定 dialog as two groups, before and after use. Each group is a grid of four rows,
 * each with three readings and a mean, kept in step with one member of the document. Leaving a box
 * calls Store, which applies the value to a copy first and edits the member only when the record
 * changes. 随机 fills the readings through FillRandom. Both end with ShowAll, so the boxes show what
 * the record now holds.
 */
#include "ui/dialogs/calibration_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cstring>

#include "document/calibration_edit.h"
#include "document/member_edit.h"
#include "model/open_project.h"
#include "records/number_text.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

// Readings 1-3 of row r before use are 2111 + 3r …, the means 2123 + r; after use 16 more.
int BoxNumber(bool after, int row, int i) {
  // Example: after use, row 2, reading 1 is 2127 + 6 + 1 = 2134, and that row's mean is 2127 + 12
  // + 2 = 2141. Numbers before use run from 2111 to 2126, so the two sides never share a number.
  const int base = after ? 2127 : 2111;
  return i < 3 ? base + 3 * row + i : base + 12 + row;
}

constexpr const char* kRowLabels[] = {"0°", "90°", "180°", "270°"};

}  // namespace

CalibrationDialog::CalibrationDialog(OpenProject& app, int member, QWidget* parent)
    : QDialog(parent), app_(app), member_(member) {
  NameDialog(this, 143, QStringLiteral("率定"));
  // Zero to three digits, so an empty box is also accepted; all boxes share this one validator.
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
  auto* groups = new QHBoxLayout;
  for (bool after : {false, true}) {
    auto* group = new QGroupBox(after ? QStringLiteral("使用后") : QStringLiteral("使用前"), this);
    auto* grid = new QGridLayout(group);
    const char* heads[] = {"1", "2", "3", "均值"};
    for (int i = 0; i < 4; ++i) grid->addWidget(new QLabel(QString::fromUtf8(heads[i]), group), 0, i + 1, Qt::AlignCenter);
    for (int row = 0; row < 4; ++row) {
      grid->addWidget(new QLabel(QString::fromUtf8(kRowLabels[row]), group), row + 1, 0);
      for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = NumberedEdit(BoxNumber(after, row, i), group);
        edit->setValidator(digits);
        edit->setFixedWidth(44);
        edit->setAlignment(Qt::AlignCenter);
        // The bool indexes the outer array: 0 is before use, 1 is after.
        boxes_[after][row][i] = edit;
        grid->addWidget(edit, row + 1, i + 1);
        // Each box stores on editingFinished, that is on Enter or when it loses the focus.
        connect(edit, &QLineEdit::editingFinished, this, [this, after, row, i] { Store(after, row, i); });
      }
    }
    groups->addWidget(group);
  }
  centre_ = NumberedEdit(1304, this);
  deviation_ = NumberedEdit(1305, this);
  for (QLineEdit* e : {centre_, deviation_}) {
    e->setValidator(digits);
    e->setFixedWidth(44);
  }
  auto* random = NumberedButton(4, QStringLiteral("随机"), this);
  auto* top = new QHBoxLayout;
  top->addWidget(centre_);
  top->addWidget(new QLabel(QStringLiteral("±"), this));
  top->addWidget(deviation_);
  top->addWidget(random);
  top->addStretch(1);
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(groups);
  layout->addLayout(buttons);

  connect(random, &QPushButton::clicked, this, &CalibrationDialog::FillRandom);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ShowAll();
}

CalibrationDialog::~CalibrationDialog() {
  // A box that loses the focus while the dialog goes away stores nothing.
  for (auto& side : boxes_) {
    for (auto& row : side) {
      for (QLineEdit* box : row) disconnect(box, nullptr, this, nullptr);
    }
  }
}

void CalibrationDialog::ShowAll() {
  const auto& members = app_.document().members();
  // An index outside the document leaves the boxes as they are.
  if (member_ < 0 || member_ >= members.GetSize()) return;
  const MemberRecord& m = members.ElementAt(member_);
  for (bool after : {false, true}) {
    const auto& readings = after ? m.calibAfterReadings : m.calibBeforeReadings;
    const auto& means = after ? m.calibAfterMeans : m.calibBeforeMeans;
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < 3; ++i) boxes_[after][row][i]->setText(QString::number(readings[row][i]));
      boxes_[after][row][3]->setText(QString::number(means[row]));
    }
  }
}

void CalibrationDialog::Store(bool after, int row, int i) {
  const auto& members = app_.document().members();
  if (member_ < 0 || member_ >= members.GetSize()) return;
  // CalibrationValueFromText turns the text into one byte before it is stored.
  const uint8_t value = CalibrationValueFromText(boxes_[after][row][i]->text().toStdString().c_str());
  std::string note;
  auto change = [&](MemberRecord& m) {
    if (i < 3) {
      SetCalibrationReading(m, after, row, i, value);
    } else {
      SetCalibrationMean(m, after, row, value);
    }
    // FollowCalibrationBlock may return a note, which is shown in the status bar only when the
    // edit is made.
    note = FollowCalibrationBlock(m);
  };
  // Leaving a box without changing its value is no edit.
  MemberRecord probe = members.GetAt(member_);
  // The change is tried on a copy and the whole record is compared byte for byte; EditMember runs
  // only when something differs.
  change(probe);
  if (std::memcmp(&probe, &members.ElementAt(member_), sizeof probe) != 0) {
    EditMember(app_.state(), member_, change);
    if (!note.empty()) app_.ui().ShowStatus(note);
  }
  // Redraws every box, so a box whose text differs from the stored value is reset to that value.
  ShowAll();
}

void CalibrationDialog::FillRandom() {
  const int centre = static_cast<int>(LeadingInt(centre_->text().toStdString()));
  const int deviation = static_cast<int>(LeadingInt(deviation_->text().toStdString()));
  // The centre and the deviation are read as leading integers; the note from
  // FollowCalibrationBlock is not shown here.
  EditMember(app_.state(), member_,
             [&](MemberRecord& m) {
               FillRandomCalibration(m, centre, deviation, app_.state().random);
               FollowCalibrationBlock(m);
             });
  ShowAll();
}

}  // namespace korvane
