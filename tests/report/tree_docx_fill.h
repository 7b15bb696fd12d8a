#pragma once
// The tree-based filling of word-processor templates that the streaming writer replaced; kept
// as the tests' reference. Lists must be given whole (no streams).

#include "records/result.h"
#include "report/fill_data.h"
#include "report/zip_package.h"

namespace korvane::tree {

Status TreeFillDocx(ZipPackage& package, const FillData& data);

}  // namespace korvane::tree
