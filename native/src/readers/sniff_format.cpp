/*
 * Picks a DocumentFormat from leading signatures, opens ZIP archives to tell workbooks, EPUBs and
 * DOCX apart, and otherwise checks for an HTML start before falling back to Text.
 */
#include "readers/sniff_format.h"

#include <algorithm>

#include "core/utf8.h"
#include "readers/parser_epub.h"
#include "readers/zip_archive.h"

namespace pellorin {
namespace {

constexpr std::string_view kOleSignature("\xD0\xCF\x11\xE0", 4);
constexpr std::string_view kZipLocalHeader("PK\x03\x04", 4);
constexpr std::string_view kUtf8Bom("\xEF\xBB\xBF", 3);

DocumentFormat sniff_zip(std::string_view bytes) {
  auto zip = ZipArchive::open(bytes);
  // An unreadable archive goes to the DOCX reader, which reports why.
  if (!zip) return DocumentFormat::Docx;
  // The workbook entry is checked first, so a package holding both it and an EPUB mimetype is read
  // as a spreadsheet.
  if (zip->find("xl/workbook.xml")) return DocumentFormat::Spreadsheet;
  if (auto mimetype = zip->read("mimetype", kEpubEntryLimit);
      mimetype && utf8::is_valid(*mimetype) && utf8::trim(*mimetype) == "application/epub+zip") {
    return DocumentFormat::Epub;
  }
  return DocumentFormat::Docx;
}

bool looks_like_html(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  const std::size_t first = bytes.find_first_not_of(std::string_view("\t\n\r ", 4));
  // Empty or all-white-space input is not HTML and ends as Text.
  if (first == std::string_view::npos) return false;
  // Fifteen bytes cover the fourteen of "<!doctype html"; only a prefix is tested, so "<html
  // lang=en>" qualifies.
  const std::string window = utf8::ascii_lower(bytes.substr(first, 15));
  return window.starts_with("<!doctype html") || window.starts_with("<html");
}

}  // namespace

DocumentFormat sniff_format(std::string_view bytes) {
  if (bytes.starts_with("%PDF")) return DocumentFormat::Pdf;
  if (bytes.starts_with(kOleSignature)) return DocumentFormat::Spreadsheet;
  if (bytes.starts_with(kZipLocalHeader)) return sniff_zip(bytes);
  if (looks_like_html(bytes)) return DocumentFormat::Html;
  return DocumentFormat::Text;
}

}  // namespace pellorin
