#include "readers/xml_pull_reader.h"

#include <libxml/xmlreader.h>

#include <climits>
#include <cstdint>
#include <optional>

#include "readers/libxml_silence.h"

namespace pellorin {
namespace {

struct TextReaderFree {
  void operator()(xmlTextReaderPtr r) const noexcept { xmlFreeTextReader(r); }
};
using TextReaderPtr = std::unique_ptr<xmlTextReader, TextReaderFree>;

std::string_view view(const xmlChar* s) {
  return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
}

}  // namespace

struct XmlPullReader::State {
  SilentLibxml silent;
  TextReaderPtr reader;
  // The first fatal error libxml2 reported. Recoverable ones (a namespace
  // prefix never declared, for one) do not stop the walk: the Office
  // vocabularies are matched by local name, and files that declare their
  // prefixes sloppily still open in every office suite.
  std::optional<std::string> error;
  // The current node's type and depth, asked of libxml2 once per node: the
  // readers ask for them several times on each of millions of nodes.
  int type = 0;
  int depth = 0;
};

namespace {

void keep_first_error(void* arg, xmlErrorPtr error) {
  auto* state = static_cast<std::optional<std::string>*>(arg);
  if (state->has_value() || error == nullptr || error->level < XML_ERR_FATAL) return;
  std::string message = error->message != nullptr ? error->message : "malformed XML";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  message += " at line " + std::to_string(error->line) + ", column " + std::to_string(error->int2);
  state->emplace(std::move(message));
}

// XML 1.0's Char production.
bool is_xml_char(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

void replace_invalid_char_refs(std::string& xml) {
  std::size_t at = xml.find("&#");
  if (at == std::string::npos) return;
  std::string out;
  std::size_t copied = 0;
  for (; at != std::string::npos; at = xml.find("&#", at + 2)) {
    std::size_t i = at + 2;
    const bool hex = i < xml.size() && xml[i] == 'x';
    if (hex) ++i;
    const std::size_t digits = i;
    std::uint64_t value = 0;
    for (; i < xml.size() && i - digits < 16; ++i) {
      const char c = xml[i];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    }
    // Only complete references are replaced; a malformed one stays and is
    // the parser's to report.
    if (i == digits || i >= xml.size() || xml[i] != ';') continue;
    if (value <= 0x10FFFF && is_xml_char(static_cast<std::uint32_t>(value))) continue;
    out.append(xml, copied, at - copied);
    out += "&#xFFFD;";
    copied = i + 1;
  }
  if (copied == 0) return;
  out.append(xml, copied);
  xml = std::move(out);
}

XmlPullReader::XmlPullReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
XmlPullReader::XmlPullReader(XmlPullReader&&) noexcept = default;
XmlPullReader& XmlPullReader::operator=(XmlPullReader&&) noexcept = default;
XmlPullReader::~XmlPullReader() = default;

std::expected<XmlPullReader, std::string> XmlPullReader::open(std::string_view xml) {
  if (xml.size() > static_cast<std::size_t>(INT_MAX)) return std::unexpected(std::string("document too large"));
  init_libxml();
  auto state = std::make_unique<State>();
  // No NOENT, DTDLOAD or HUGE: entities stay references, nothing is
  // fetched, and libxml2's limits on depth, text and expansion hold.
  state->reader.reset(xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!state->reader) return std::unexpected(std::string("cannot start the XML reader"));
  xmlTextReaderSetStructuredErrorHandler(state->reader.get(), keep_first_error, &state->error);
  return XmlPullReader(std::move(state));
}

std::expected<bool, std::string> XmlPullReader::next() {
  xmlTextReaderPtr reader = state_->reader.get();
  const int r = xmlTextReaderRead(reader);
  if (state_->error) return std::unexpected(*state_->error);
  if (r == 1) {
    state_->type = xmlTextReaderNodeType(reader);
    state_->depth = xmlTextReaderDepth(reader);
    return true;
  }
  if (r == 0) return false;
  return std::unexpected(std::string("malformed XML"));
}

XmlPullReader::Kind XmlPullReader::kind() const {
  switch (state_->type) {
    case XML_READER_TYPE_ELEMENT:
      return Kind::Element;
    case XML_READER_TYPE_END_ELEMENT:
      return Kind::EndElement;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      return Kind::Text;
    default:
      return Kind::Other;
  }
}

std::string_view XmlPullReader::local_name() const {
  const int type = state_->type;
  if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT) return {};
  // An element whose prefix was never declared keeps its whole name.
  std::string_view name = view(xmlTextReaderConstLocalName(state_->reader.get()));
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool XmlPullReader::is_empty_element() const { return xmlTextReaderIsEmptyElement(state_->reader.get()) == 1; }

int XmlPullReader::depth() const { return state_->depth; }

std::string_view XmlPullReader::text() const {
  if (kind() != Kind::Text) return {};
  return view(xmlTextReaderConstValue(state_->reader.get()));
}

std::string XmlPullReader::attribute(std::string_view name) {
  xmlTextReaderPtr r = state_->reader.get();
  if (state_->type != XML_READER_TYPE_ELEMENT) return {};
  std::string value;
  for (int more = xmlTextReaderMoveToFirstAttribute(r); more == 1; more = xmlTextReaderMoveToNextAttribute(r)) {
    if (xmlTextReaderIsNamespaceDecl(r) == 1) continue;
    std::string_view local = view(xmlTextReaderConstLocalName(r));
    if (const std::size_t colon = local.find(':'); colon != std::string_view::npos) local.remove_prefix(colon + 1);
    if (local == name) {
      value = view(xmlTextReaderConstValue(r));
      break;
    }
  }
  xmlTextReaderMoveToElement(r);
  return value;
}

}  // namespace pellorin
