#pragma once
// The first worksheet of a spreadsheet template (.xlsx): cells written by their "A1"
// addresses, blocks of rows copied downwards, the workbook saved as a new file.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/result.h"
#include "report/zip_package.h"

namespace korvane {

// Where a spreadsheet format writes a member's cells, by their "A1" addresses.
class SheetCells {
 public:
  virtual ~SheetCells() = default;
  // Texts are stored as they are given (a "35.0" stays "35.0").
  virtual void SetText(const std::string& address, const std::string& text) = 0;
  // A number; with decimals >= 0 the cell's style gets the number format that shows that
  // many places ("0", "0.0", "0.00"...), so the number reads as the text it stands for.
  virtual void SetNumber(const std::string& address, double value, int decimals = -1) = 0;
};

class XlsxSheet : public SheetCells {
 public:
  static Result<XlsxSheet> Open(ZipPackage package);
  XlsxSheet(XlsxSheet&&) noexcept;
  XlsxSheet& operator=(XlsxSheet&&) noexcept;
  ~XlsxSheet();

  void SetText(const std::string& address, const std::string& text) override;
  void SetNumber(const std::string& address, double value, int decimals = -1) override;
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

  // Writes the workbook to path with count blocks of rows, each written into the file as it
  // is filled: block k (from 0) is rows 1..templateRows of the template copied k * blockRows
  // further down (block 0 the template's own rows), filled by fill(k, cells) with addresses
  // of the whole sheet. The same sheet as CopyRows for every further block, AddRowBreak and
  // ExtendPrintArea, the fill of every block and Save, without holding it whole. Cells whose
  // text is then exactly clearText are emptied. Nothing is written on any error.
  Status WriteBlocks(const std::string& path, int blockRows, int templateRows, int count,
                     const std::function<Status(int k, SheetCells& cells)>& fill, const std::string& clearText);

 private:
  struct Impl;
  explicit XlsxSheet(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// "C62" from column letter(s) and row; the column of an address as 1-based number.
std::string CellAddress(int column, int row);
int ColumnNumber(const std::string& letters);

}  // namespace korvane
