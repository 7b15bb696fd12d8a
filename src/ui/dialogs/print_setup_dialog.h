#pragma once
// 打印设置 (dialog 145): pages 常规 (146), 页眉页脚 (147) and 表头信息 (148) over the print
// configuration. Fonts, header-field lists, orientation and "恢复默认设置" change the record at
// once; OK reads the other controls into it and saves prtcfg.cfg; Cancel reads nothing.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "settings/print_config.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace korvane {

class PrintSetupDialog : public QDialog {
  Q_OBJECT

 public:
  PrintSetupDialog(PrintConfig& config, std::string savePath, QWidget* parent = nullptr);

  // The font and printer-setup dialogs; tests put scripted answers in their place.
  std::function<std::optional<LogFont>(const LogFont& current)> chooseFont;
  std::function<std::optional<bool>(bool landscape)> chooseLandscape;

  QWidget* page(int index) const { return pages_[index]; }

  void accept() override;

 private:
  struct HeaderGroup {
    uint8_t* codes;
    uint8_t* count;
    QListWidget* available;
    QListWidget* chosen;
  };
  QWidget* BuildGeneralPage();
  QWidget* BuildBandsPage();
  QWidget* BuildHeaderPage();
  void BuildHeaderGroup(QWidget* page, int row, const char* title, HeaderGroup& group,
                        int firstList, int firstButton, bool common);
  void FillGeneral();
  void FillBands();
  void RefreshChosen(HeaderGroup& group);
  void ApplyFormatChoice();
  void RestoreDefaults();
  void ChooseFontInto(LogFont& font, QLabel* face);

  PrintConfig& config_;
  std::string savePath_;
  QTabWidget* tabs_ = nullptr;
  QWidget* pages_[3] = {};
  // 常规
  QComboBox* format_ = nullptr;
  QCheckBox *summary_ = nullptr, *record_ = nullptr, *calc_ = nullptr, *calibration_ = nullptr;
  QCheckBox* memberChart_ = nullptr;
  QLineEdit *rowHeight_ = nullptr, *top_ = nullptr, *bottom_ = nullptr, *left_ = nullptr,
            *right_ = nullptr, *gutter_ = nullptr;
  QComboBox* gutterPosition_ = nullptr;
  QLabel* bodyFace_ = nullptr;
  // 页眉页脚
  QCheckBox *pageNumber_ = nullptr, *header_ = nullptr, *footer_ = nullptr;
  QComboBox *numberPosition_ = nullptr, *numberFormat_ = nullptr, *headerPosition_ = nullptr,
            *footerPosition_ = nullptr;
  QLineEdit *totalPages_ = nullptr, *startPage_ = nullptr, *headerHeight_ = nullptr,
            *footerHeight_ = nullptr, *headerText_ = nullptr, *footerText_ = nullptr;
  QLabel* bandFace_ = nullptr;
  // 表头信息
  HeaderGroup common_{}, member_{};
  QCheckBox* ageAfterDate_ = nullptr;
  QLabel* tableHeaderFace_ = nullptr;
};

}  // namespace korvane
