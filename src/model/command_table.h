#pragma once
// The texts of every command: menu item text, tooltip and status-bar prompt.

#include <span>
#include <string_view>

namespace korvane {

struct CommandText {
  int id;
  std::string_view menuText;  // text of the menu item ("" when only on the toolbar or a key)
  std::string_view tooltip;   // toolbar tooltip
  std::string_view prompt;    // status-bar prompt while the item is highlighted
};

std::span<const CommandText> AllCommandTexts();
// The entry of id, or nullptr.
const CommandText* FindCommandText(int id);

// Toolbar 128 in order; 0 stands for a separator.
std::span<const int> ToolbarLayout();

}  // namespace korvane
