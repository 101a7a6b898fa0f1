// Test helper: ZIP packages built in memory with libzip, so that each test
// states the exact entries (names, contents, order, compression) its case
// needs instead of shipping a binary file.
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin_test {

// One archive entry; a later entry with the same name replaces an earlier one, because make_zip
// adds every entry with ZIP_FL_OVERWRITE.
struct ZipEntry {
  std::string name;
  std::string data;
  bool stored = false;  // no compression (the EPUB convention for "mimetype")
};

// The archive's bytes; entries in the given order.
inline std::string make_zip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is written into an empty memory source. zip_source_keep adds a reference so the
  // source outlives zip_close, which drops the archive's own reference, and its bytes can still be
  // read back afterwards.
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (out == nullptr) throw std::runtime_error("zip source");
  zip_source_keep(out);
  // ZIP_TRUNCATE starts from an empty archive rather than reading one from the source.
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  if (za == nullptr) throw std::runtime_error("zip open");
  for (const ZipEntry& e : entries) {
    // The buffer source is not freed by libzip (last argument 0) and points into e.data. libzip
    // reads that data only at zip_close, so the caller's entries must stay alive until make_zip
    // returns.
    zip_source_t* s = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    // Names are flagged as UTF-8, and the returned index is what the compression setting below
    // needs.
    const zip_int64_t i = zip_file_add(za, e.name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (i < 0) throw std::runtime_error("zip add " + e.name);
    // The last argument is the deflate level; 1 is the fastest.
    zip_set_file_compression(za, static_cast<zip_uint64_t>(i), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
  }
  // Only now is the archive written into the memory source.
  if (zip_close(za) != 0) throw std::runtime_error("zip close");
  zip_stat_t st;
  // The finished archive is read back whole: stat gives its size, then one read fills the string.
  zip_source_open(out);
  zip_source_stat(out, &st);
  std::string bytes(st.size, '\0');
  zip_source_read(out, bytes.data(), st.size);
  zip_source_close(out);
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

// The smallest EPUB around `chapters` (name -> XHTML), spine in that order,
// the package document at "OEBPS/content.opf".
inline std::string make_epub(const std::vector<std::pair<std::string, std::string>>& chapters,
                             std::string_view spine_extra = "") {
  // Manifest ids and spine itemrefs are built together, so the spine follows chapter order; for
  // example, two chapters get ids c0 and c1 and itemrefs in that order.
  std::string manifest, spine;
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    const std::string id = "c" + std::to_string(i);
    manifest += "<item id=\"" + id + "\" href=\"" + chapters[i].first + "\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"" + id + "\"/>";
  }
  // "mimetype" comes first and is stored. spine_extra goes after the generated itemrefs, so a test
  // can append repeated or unknown idrefs.
  std::vector<ZipEntry> entries = {
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml",
       "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
       "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"},
      {"OEBPS/content.opf", "<package><manifest>" + manifest + "</manifest><spine>" + spine +
                                std::string(spine_extra) + "</spine></package>"},
  };
  // Chapter files live under OEBPS/, the folder of the package document their hrefs are relative
  // to.
  for (const auto& [name, xhtml] : chapters) entries.push_back({"OEBPS/" + name, xhtml});
  return make_zip(entries);
}

// Wraps the body in a minimal XHTML page that has a title.
inline std::string xhtml(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
         "<title>t</title></head><body>" +
         std::string(body) + "</body></html>";
}

// A word/document.xml around `body` (WordprocessingML body children).
inline std::string docx_xml(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         std::string(body) + "</w:body></w:document>";
}

// The package holds only word/document.xml, with no content types or relationships parts.
inline std::string make_docx(std::string_view body) { return make_zip({{"word/document.xml", docx_xml(body)}}); }

// The smallest XLSX: sheets (name, sheetData XML) in order, and the shared
// strings. A sheet name starting with "chart:" becomes a chart sheet.
inline std::string make_xlsx(const std::vector<std::pair<std::string, std::string>>& sheets,
                             const std::vector<std::string>& shared = {}) {
  // For sheet i, n = i + 1 names its file, sheetId and rId. For example, a second sheet "chart:C"
  // becomes "C", rId2, type chartsheet, target worksheets/sheet2.xml, while the file still holds
  // worksheet XML.
  std::string list, rels;
  std::vector<ZipEntry> entries;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    std::string name = sheets[i].first;
    const bool chart = name.starts_with("chart:");
    if (chart) name = name.substr(6);
    list += "<sheet name=\"" + name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
            (chart ? "chartsheet" : "worksheet") + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    entries.push_back({"xl/worksheets/sheet" + n + ".xml",
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                           sheets[i].second + "</sheetData></worksheet>"});
  }
  std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  // Strings are inserted without escaping, so callers pass XML-ready text; a string's position in
  // `shared` is its index.
  for (const std::string& s : shared) sst += "<si><t xml:space=\"preserve\">" + s + "</t></si>";
  sst += "</sst>";
  entries.push_back({"xl/workbook.xml",
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
                         list + "</sheets></workbook>"});
  // The sharedStrings relationship (rIdS) and its part are written even when `shared` is empty.
  entries.push_back({"xl/_rels/workbook.xml.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                         "<Relationship Id=\"rIdS\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                         "Target=\"sharedStrings.xml\"/></Relationships>"});
  entries.push_back({"xl/sharedStrings.xml", sst});
  return make_zip(entries);
}

}  // namespace pellorin_test
