#pragma once
// Fills a word-processor template (.docx) with FillData.
//
// Template syntax, chosen so that it survives editors splitting text into runs (fields are
// matched on a paragraph's joined text):
//   {{name}}               a field; the text of the runs is replaced by the value
//   {{#list}} ... {{/list}} each alone in its paragraph: the paragraphs and tables between are
//                          repeated once per item of list; "{{#list page}}" puts a page
//                          break between the copies
//   {{#list}} in a table row: the row is repeated once per item (the marker itself vanishes)
// Fields inside a repeated part are looked up in the item first, then outwards.
//   {{qr}}                 the picture field of the signed code: the field's text goes and
//                          the picture (FillData::pictures) stands in the run in its place
// A field the format does not know, or a value of the format without its field, is an error
// naming the field: values are never written into the wrong places.

#include <string>

#include "records/result.h"
#include "report/fill_data.h"
#include "report/zip_package.h"

namespace korvane {

// The picture fields every template may hold.
inline constexpr std::string_view kQrField = "qr";
// Side of the signed code in a report, in millimetres.
inline constexpr int kReportQrMm = 30;

// Fills the template's parts in the package, each part held whole.
Status FillDocx(ZipPackage& package, const FillData& data);

// Writes the filled document to path (through a temporary file renamed into place), each
// part written into the file as it is produced: the template's tree is filled once, and each
// item of a top-level list from a copy of its repeated part, so the memory needed does not
// grow with the items. A fault of the template is "模版 templateName：…"; an error of a list's
// reader (a cancelled report) is passed on as it is. Nothing is written on any error.
Status WriteFilledDocx(ZipPackage& package, const FillData& data, const std::string& path,
                       const std::string& templateName);

}  // namespace korvane
