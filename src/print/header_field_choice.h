#pragma once
// The choice of header fields to print, as the print setup's two lists edit it: an array of
// codes 0..17 and its count, changed at once by 添加, 全部添加, 移除, 清除, 上移 and 下移.

#include <cstdint>
#include <vector>

namespace korvane {

class HeaderFieldChoice {
 public:
  // codes: the 20-byte array of the record; count: its count byte (a count above 18 is
  // taken as 18).
  HeaderFieldChoice(uint8_t* codes, uint8_t& count) : codes_(codes), count_(count) {}

  std::vector<int> Codes() const;
  // Appends the codes not yet chosen, in the given (list) order.
  void Add(const std::vector<int>& codes);
  // All 18 codes in code order.
  void AddAll();
  // Removes the entries at the given positions, keeping the order of the rest.
  void Remove(const std::vector<int>& positions);
  void Clear();
  // Moves the first selected position that can move one place up (down); returns its new
  // position, or -1 when nothing moved.
  int MoveUp(const std::vector<int>& selected);
  int MoveDown(const std::vector<int>& selected);

 private:
  void Store(const std::vector<int>& codes);
  uint8_t* codes_;
  uint8_t& count_;
};

}  // namespace korvane
