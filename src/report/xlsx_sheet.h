#pragma once
// The first worksheet of a spreadsheet template (.xlsx): cells written by their "A1"
// addresses, blocks of rows copied downwards, the workbook saved as a new file.

#include <memory>
#include <string>
#include <vector>

#include "records/result.h"
#include "report/zip_package.h"

namespace korvane {

class XlsxSheet {
 public:
  static Result<XlsxSheet> Open(ZipPackage package);
  XlsxSheet(XlsxSheet&&) noexcept;
  XlsxSheet& operator=(XlsxSheet&&) noexcept;
  ~XlsxSheet();

  // Texts are stored as they are given (a "35.0" stays "35.0"); numbers as numbers.
  void SetText(const std::string& address, const std::string& text);
  void SetNumber(const std::string& address, double value);
  // The value of a cell as text ("" when empty); shared strings are looked up.
  std::string Value(const std::string& address) const;
  // The values of every cell that holds one, row by row.
  std::vector<std::string> Texts() const;
  // The addresses of the cells whose text is exactly text, in row order.
  std::vector<std::string> FindCells(const std::string& text) const;
  // A PNG picture sizeEmu square (1 mm = 36000) with its top-left corner at the cell's,
  // added to the sheet's drawing (made when the sheet has none).
  Status AddPicture(const std::string& address, const std::string& png, long long sizeEmu);
  // Copies rows first..last (1-based) so that row first lands on row dest, with their cells,
  // styles, heights and the merged ranges that lie inside them.
  void CopyRows(int first, int last, int dest);

  // A manual page break below row (1-based): the next row begins a new printed page.
  void AddRowBreak(int row);
  // Moves the end of the sheet's print area (when the workbook names one) rows further down,
  // so that it covers copied blocks too.
  void ExtendPrintArea(int rows);

  // Writes the workbook with the sheet as filled (stale calculation results dropped); the
  // sheet stays usable.
  Status Save(const std::string& path);

 private:
  struct Impl;
  explicit XlsxSheet(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// "C62" from column letter(s) and row; the column of an address as 1-based number.
std::string CellAddress(int column, int row);
int ColumnNumber(const std::string& letters);

}  // namespace korvane
