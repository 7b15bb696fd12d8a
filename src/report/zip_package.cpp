#include "report/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <span>
#include <vector>

#include "records/file_io.h"

namespace korvane {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

std::string ZipError(zip_t* z) {
  const char* text = z ? zip_strerror(z) : nullptr;
  return text ? text : "unknown zip error";
}

std::string ZipCodeText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string reason = zip_error_strerror(&err);
  zip_error_fini(&err);
  return reason;
}

// A part name that could land outside the package when it is unpacked, or that readers
// refuse: a ".." or "." step, an absolute name, a backslash.
bool IsUnsafePartName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string_view step(name.data() + start, slash - start);
    if (step == ".." || step == ".") return true;
    start = slash + 1;
  }
  return false;
}

}  // namespace

const std::string* ZipPackage::Find(const std::string& part) const {
  auto it = parts_.find(part);
  return it == parts_.end() ? nullptr : &it->second;
}

Result<ZipPackage> ZipPackage::Read(const std::string& path) {
  // Opened here, not by the zip library: a FIFO or a device under the template's name is
  // refused at once instead of being waited on.
  int openError = 0;
  UniqueFd fd = OpenRegularForReading(path, openError);
  if (!fd.valid()) {
    const std::string reason = openError == EINVAL ? kNotRegularFileText : std::strerror(openError);
    return Error{path + ": 无法打开（" + reason + "）"};
  }
  int code = 0;
  zip_t* opened = zip_fdopen(fd.get(), 0, &code);
  if (!opened) return Error{path + ": 不是可读的 Office Open XML 文件（" + ZipCodeText(code) + "）"};
  fd.release();  // the archive owns it now
  return ReadArchive(opened, path);
}

Result<ZipPackage> ZipPackage::FromBytes(std::string_view bytes, const std::string& name) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!source) {
    std::string reason = zip_error_strerror(&err);
    zip_error_fini(&err);
    return Error{name + ": " + reason};
  }
  zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &err);
  if (!opened) {
    zip_source_free(source);
    std::string reason = zip_error_strerror(&err);
    zip_error_fini(&err);
    return Error{name + ": 不是可读的 Office Open XML 文件（" + reason + "）"};
  }
  zip_error_fini(&err);
  return ReadArchive(opened, name);
}

Result<ZipPackage> ZipPackage::ReadArchive(zip_t* archive, const std::string& path) {
  std::unique_ptr<zip_t, ArchiveCloser> z(archive);
  // A template is a few hundred kilobytes; a part, or all parts together, claiming more than
  // these are not one of ours. Checked on the sizes the archive states, before reading any.
  constexpr zip_uint64_t kMaxPart = 256u << 20;
  constexpr zip_uint64_t kMaxTotal = 512u << 20;
  struct Entry {
    zip_uint64_t index;
    std::string name;
    zip_uint64_t size;
  };
  std::vector<Entry> entries;
  zip_uint64_t total = 0;
  zip_int64_t count = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    std::string name = st.name;
    if (IsUnsafePartName(name)) return Error{path + ": 条目名“" + name + "”不安全，不是可用的报告模版"};
    if (name.back() == '/') continue;
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPart) {
      return Error{path + ": " + name + " 过大，不是报告模版"};
    }
    total += st.size;
    if (total > kMaxTotal) return Error{path + ": 解压后过大，不是报告模版"};
    entries.push_back({static_cast<zip_uint64_t>(i), std::move(name), st.size});
  }
  ZipPackage package;
  for (Entry& e : entries) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z.get(), e.index, 0), zip_fclose);
    if (!f) return Error{path + ": " + e.name + ": " + ZipError(z.get())};
    // Read as the data come: a part that claims far more than it holds is found out without
    // first setting aside all it claims.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(e.size, 1u << 20)));
    char chunk[65536];
    while (bytes.size() < e.size) {
      const zip_uint64_t want = std::min<zip_uint64_t>(sizeof chunk, e.size - bytes.size());
      const zip_int64_t got = zip_fread(f.get(), chunk, want);
      if (got <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (bytes.size() != e.size) return Error{path + ": " + e.name + " 读取不完整"};
    package.parts_[std::move(e.name)] = std::move(bytes);
  }
  if (!package.Has("[Content_Types].xml")) {
    return Error{path + ": 不是 Office Open XML 文件（缺少 [Content_Types].xml）"};
  }
  return package;
}

Result<std::string> ZipPackage::Serialize() const {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!buffer) return Error{"zip: " + std::string(zip_error_strerror(&err))};
  zip_source_keep(buffer);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
  if (!z) {
    zip_source_free(buffer);
    return Error{"zip: " + std::string(zip_error_strerror(&err))};
  }
  auto add = [&](const std::string& name, const std::string& bytes) -> bool {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src) return false;
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
      zip_source_free(src);
      return false;
    }
    // The fastest deflate level: a long report's XML compresses well even so, and the
    // default level took half the time of a report.
    return zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1) == 0;
  };
  bool ok = true;
  if (auto ct = parts_.find("[Content_Types].xml"); ct != parts_.end()) ok = add(ct->first, ct->second);
  for (const auto& [name, bytes] : parts_) {
    if (!ok) break;
    if (name != "[Content_Types].xml") ok = add(name, bytes);
  }
  if (!ok) {
    std::string reason = ZipError(z);
    zip_discard(z);
    zip_source_free(buffer);
    return Error{"zip: " + reason};
  }
  if (zip_close(z) != 0) {
    std::string reason = ZipError(z);
    zip_discard(z);
    zip_source_free(buffer);
    return Error{"zip: " + reason};
  }
  std::string out;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) out.reserve(static_cast<std::size_t>(st.size));
  if (zip_source_open(buffer) == 0) {
    char chunk[65536];
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (out.empty()) return Error{"zip: 生成的文件为空"};
  return out;
}

Status ZipPackage::Save(const std::string& path) const {
  auto bytes = Serialize();
  if (!bytes) return Error{bytes.error()};
  return ReplaceFile(path, {std::span<const char>(bytes->data(), bytes->size())});
}

}  // namespace korvane
