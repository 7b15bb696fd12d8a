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

Status FillDocx(ZipPackage& package, const FillData& data);

}  // namespace korvane
