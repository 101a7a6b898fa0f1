// resolve_href: a reference inside a ZIP package (an EPUB manifest href, an
// Office relationship target) turned into an archive entry name.
//
//   resolve_href("OEBPS/", "text/ch1.xhtml#top") == "OEBPS/text/ch1.xhtml"
//   resolve_href("OEBPS/", "../ch1.xhtml")       == "ch1.xhtml"
//   resolve_href("", "./ch1.xhtml")              == "./ch1.xhtml"
//   resolve_href("xl/", "/xl/worksheets/a.xml")  == "xl/worksheets/a.xml"
//
// The fragment after "#" is cut off. An href starting with "/" is taken
// from the archive root. Against an empty folder the href is used as it
// is; otherwise "." segments and empty segments are dropped and ".." removes
// the previous segment. No percent-decoding is applied.
//
// Thread safety: stateless.
#pragma once

#include <string>
#include <string_view>

namespace pellorin {

[[nodiscard]] std::string resolve_href(std::string_view folder, std::string_view href);

}  // namespace pellorin
