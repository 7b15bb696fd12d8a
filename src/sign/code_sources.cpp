#include "sign/code_sources.h"

#include <cctype>
#include <optional>

#include "sign/pdf_pages.h"
#include "sign/qr_scan.h"

namespace korvane {

constexpr int kPdfDpi = 300;

bool LooksLikePdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

Result<std::vector<FoundCode>> CodesOfFile(const std::string& path, bool pdf, const ImageReader& readImage) {
  std::vector<std::pair<std::string, std::string>> pictures;  // where, path
  std::optional<RenderedPages> rendered;
  if (!pdf) {
    pictures.push_back({"图片", path});
  } else {
    auto pages = RenderedPages::Render(path, kPdfDpi);
    if (!pages) return Error{pages.error()};
    rendered.emplace(std::move(*pages));
    for (std::size_t i = 0; i < rendered->pictures().size(); ++i) {
      pictures.push_back({"第 " + std::to_string(i + 1) + " 页", rendered->pictures()[i]});
    }
  }
  std::vector<FoundCode> found;
  for (const auto& [where, picture] : pictures) {
    auto image = readImage(picture);
    if (!image) return Error{image.error()};
    for (auto& text : ScanQrCodes(*image)) found.push_back({where, std::move(text)});
  }
  return found;
}

}  // namespace korvane
