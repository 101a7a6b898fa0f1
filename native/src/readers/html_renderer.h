// render_html: HTML (or XHTML) bytes to readable plain text with light
// Markdown conventions. Used by the HTML path and for every EPUB chapter.
//
//   auto text = render_html(bytes);   // text or the parser's error text
//
// Output conventions: paragraphs, headings ("# " .. "###### "), block
// quotes ("> "), preformatted blocks (fenced with ```), lists ("* " and
// "1. ", nested lists indented), definition lists, horizontal rules
// ("---") are separated by blank lines; <br> breaks a line; runs of HTML
// white space collapse to one space. Inline markers: *em* and *dt*,
// **strong** and **b**, `code` (not inside preformatted text). Links read
// "[text](href)" unless the text is the address itself; images give their
// alt text. Tables whose cells hold no other table become Markdown pipe
// tables; layout tables (a table inside a cell) are written out cell by
// cell. Script, style, head, template and noscript content is dropped.
// Lines are never wrapped. The text ends with LF unless it is empty.
//
// Character encoding: a byte-order mark or a declared charset is honoured;
// undeclared bytes that are not UTF-8 are read as Latin-1. The result is
// always valid UTF-8.
//
// Size: text nodes of any length are read (libxml2's 10 MB limit per text
// node is lifted).
//
// Depth: elements with more than 256 ancestors do not nest. Each becomes a
// childless mark beside the last element within the depth (a paragraph,
// block or line break keeps its break, an image its alt text) and its text
// goes to that element, so a legacy page that never closes its <font> tags
// reads whole while the renderer's recursion and the parser's work per end
// tag stay bounded. Script and style text past the depth is dropped as it
// is within it.
//
// Errors: input of 2 GiB or more; any fatal parser condition, with the
// parser's message.
// Output: nothing is printed; libxml2's reports are silenced on the calling
// thread while it parses (its previous handlers are put back afterwards).
// Thread safety: may run on many threads at once.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace pellorin {

[[nodiscard]] std::expected<std::string, std::string> render_html(std::string_view bytes);

}  // namespace pellorin
