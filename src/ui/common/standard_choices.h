#pragma once
// The standard selectors of the panel and the dialogs: the 29 standards by name, the ones
// whose rule files are missing or damaged greyed with a tooltip that says so, so that nobody
// picks a standard that cannot compute without being told.

#include <QString>

class QComboBox;

namespace korvane {

struct CalcContext;

inline const QString kStandardCannotCompute = QStringLiteral("缺少规程文件");

// Fills the box with the standards in index order and marks them.
void FillStandardChoices(QComboBox* box, const CalcContext& ctx);
// Marks the entries again (after rule files were added or removed).
void MarkStandardChoices(QComboBox* box, const CalcContext& ctx);

}  // namespace korvane
