/*
 * Builds the 添加人员 dialog and handles its two actions. ImportPicture needs a name first, because
 * the signature file path is derived from it. It reads the chosen image, re-encodes it as BMP in
 * memory and writes it to that path, then shows a scaled copy and sets pictureImported_. Add
 * passes the GBK name, the GBK number and that flag to MakePerson and AddPerson, with the people
 * file in the data directory, and the dialog closes only when that save succeeds.
 */
#include "ui/dialogs/add_person_dialog.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>

#include "document/document_commands.h"
#include "model/open_project.h"
#include "qtprint/image_file.h"
#include "settings/fixed_file_io.h"
#include "settings/people_edit.h"
#include "settings/settings_file_names.h"
#include "settings/signature_picture.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

// Fixed size of the preview label; the imported picture is scaled down to fit inside it, keeping
// its aspect ratio.
constexpr int kPictureWidth = 150;
constexpr int kPictureHeight = 50;
constexpr std::string_view kMsgNameEmpty = "姓名不能为空";

}  // namespace

AddPersonDialog::AddPersonDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 155, QStringLiteral("添加人员"));
  // NumberedEdit caps the name at 9 and the number at 19 GBK bytes.
  name_ = NumberedEdit(1354, this, 9);
  number_ = NumberedEdit(1355, this, 19);
  auto* import = NumberedButton(1367, QStringLiteral("导入"), this);
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("signaturePicture"));
  picture_->setFixedSize(kPictureWidth, kPictureHeight);
  picture_->setFrameShape(QFrame::StyledPanel);
  picture_->setAlignment(Qt::AlignCenter);
  auto* add = NumberedButton(1, QStringLiteral("添加"), this);
  add->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("姓名"), this), 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("人员编号"), this), 1, 0);
  grid->addWidget(number_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("数字签名"), this), 2, 0);
  grid->addWidget(import, 2, 1, Qt::AlignLeft);
  grid->addWidget(picture_, 3, 1);
  auto* buttons = ButtonRow({add, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(import, &QPushButton::clicked, this, &AddPersonDialog::ImportPicture);
  connect(add, &QPushButton::clicked, this, &AddPersonDialog::Add);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AddPersonDialog::ImportPicture() {
  const QString name = name_->text();
  // The name is checked first because it decides which file the picture is written to; no file
  // chooser opens without it.
  if (name.isEmpty()) {
    app_.ui().ShowMessage(kMsgNameEmpty, kAppTitle);
    return;
  }
  auto target = SignaturePicturePath(app_.dataDir(), name.toStdString());
  if (!target) {
    app_.ui().ShowMessage(target.error(), kAppTitle, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  FileDialogOptions options;
  options.defaultExtension = "bmp";
  options.filterName = "数字签名.bmp";
  // Any picture Qt can read; it is kept as a bitmap under the person's name.
  options.pattern = "*.bmp *.png *.jpg *.jpeg *.gif";
  // Cancelling the file chooser leaves the dialog as it was.
  auto chosen = app_.ui().ChooseOpenFile(options);
  if (!chosen) return;
  auto read = ReadImageFile(*chosen);
  if (!read) {
    app_.ui().ShowMessage(read.error(), kAppTitle, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  const QImage& image = *read;
  // The image is re-encoded as BMP in memory, whatever format it was read from; a failed save or
  // an empty result stops before any file is touched.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP") || bytes.isEmpty()) {
    app_.ui().ShowMessage("无法转换图片：" + *chosen, kAppTitle, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  std::error_code ec;
  // The picture's folder is created if it is absent. The error code keeps create_directories from
  // throwing, and a failure here is not reported on its own.
  std::filesystem::create_directories(std::filesystem::path(*target).parent_path(), ec);
  Status saved = ReplaceFileContents(*target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!saved) {
    app_.ui().ShowMessage(saved.error(), kAppTitle, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(image).scaled(kPictureWidth, kPictureHeight,
                                                       Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Set only after the file has been written, so Add records a picture only when this dialog wrote
  // one.
  pictureImported_ = true;
}

void AddPersonDialog::Add() {
  PersonRecord person = MakePerson(ToGbk(name_->text()), ToGbk(number_->text()), pictureImported_);
  // A failed save shows the error and keeps the dialog open with the entries as typed.
  Status saved = AddPerson(app_.people(), person, app_.dataDir() + std::string(kPeopleFileName));
  if (!saved) {
    app_.ui().ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  accept();
}

}  // namespace korvane
