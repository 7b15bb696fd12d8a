#pragma once
// The pages of a PDF file as pictures, rendered by poppler's pdftoppm into a temporary folder.
// The program is started with an argument vector (no shell), so no file name is ever
// interpreted.
#include <string>
#include <vector>

#include "records/result.h"

namespace korvane {

class RenderedPages {
 public:
  // Renders every page at dpi; the folder and its pictures go with the object.
  static Result<RenderedPages> Render(const std::string& pdfPath, int dpi);
  RenderedPages(RenderedPages&& other) noexcept;
  RenderedPages& operator=(RenderedPages&&) = delete;
  ~RenderedPages();
  const std::vector<std::string>& pictures() const { return pictures_; }

 private:
  RenderedPages() = default;
  std::string folder_;
  std::vector<std::string> pictures_;  // in page order
};

}  // namespace korvane
