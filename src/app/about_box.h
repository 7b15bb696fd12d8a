#pragma once
// The About box (dialog 100).

#include <QDialog>

namespace korvane {

inline constexpr const char* kVersionText = "V1.44";

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace korvane
