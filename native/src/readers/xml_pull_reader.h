// XmlPullReader: the nodes of an XML text one at a time (libxml2's
// xmlTextReader), for readers that keep only the text of what they walk.
//
//   auto xml = XmlPullReader::open(bytes);     // bytes must outlive it
//   while (true) {
//     auto more = xml->next();
//     if (!more) return fail(more.error());    // libxml2's message
//     if (!*more) break;                       // the end of the document
//     if (xml->kind() == XmlPullReader::Kind::Element && xml->local_name() == "p") ...
//   }
//
// Nothing of the document is kept: a paragraph or a cell costs its text and
// never a tree node, so a part of millions of tiny elements costs no more
// memory than one. Element names are given without their namespace prefix
// ("w:p" -> "p"), as the Office vocabularies are read here. Entity references
// are not substituted and no external resource is ever loaded; libxml2's own
// limits stay on (nesting of 256 elements, 10 MB per text node, entity
// amplification), and reaching one is a parse error.
//
// Ownership: refers to the caller's bytes. Move-only: one owner of the
// libxml2 reader. Thread safety: one reader per thread; the thread's
// libxml2 error output is silenced while the reader exists.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace pellorin {

class XmlPullReader {
 public:
  enum class Kind {
    Element,     // a start tag, or an empty element (is_empty_element)
    EndElement,  // the end tag of a non-empty element
    Text,        // character data, CDATA, or white space between tags
    Other,       // comments, processing instructions, entity references, ...
  };

  // Error: libxml2 cannot start a reader for the bytes.
  [[nodiscard]] static std::expected<XmlPullReader, std::string> open(std::string_view xml);

  XmlPullReader(XmlPullReader&&) noexcept;
  XmlPullReader& operator=(XmlPullReader&&) noexcept;
  ~XmlPullReader();

  // Moves to the next node: true on a node, false at the end of the
  // document. Error: the first well-formedness error, with its offset.
  [[nodiscard]] std::expected<bool, std::string> next();

  [[nodiscard]] Kind kind() const;
  // The element's name after its prefix; empty for other nodes.
  [[nodiscard]] std::string_view local_name() const;
  [[nodiscard]] bool is_empty_element() const;
  // Element nesting of the current node, the document element at 0.
  [[nodiscard]] int depth() const;
  // A text node's characters (valid until the next call of next()).
  [[nodiscard]] std::string_view text() const;
  // The value of the current element's attribute whose local name is
  // `name` ("r:id" -> "id"); namespace declarations are not attributes here.
  [[nodiscard]] std::string attribute(std::string_view name);

 private:
  struct State;
  explicit XmlPullReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Replaces every character reference to a code point XML does not allow
// (a surrogate, a control character, one beyond U+10FFFF) with U+FFFD's.
// libxml2 stops at the first such reference; the readers want the rest of
// the document, and the text keeps a visible mark where it was.
void replace_invalid_char_refs(std::string& xml);

}  // namespace pellorin
