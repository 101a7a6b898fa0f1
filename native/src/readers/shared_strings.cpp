#include "readers/shared_strings.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "readers/libxml_silence.h"
#include "readers/shared_strings_scan.h"
#include "readers/shared_strings_walk.h"

namespace pellorin {
namespace {

struct ParserCtxtFree {
  void operator()(xmlParserCtxtPtr c) const noexcept { xmlFreeParserCtxt(c); }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtFree>;

// The part goes to the parser in pieces, so libxml2 holds a piece at a
// time instead of a copy of the whole part.
constexpr std::size_t kPiece = std::size_t{64} << 10;

std::string_view local(const xmlChar* name) {
  std::string_view n = name == nullptr ? std::string_view() : reinterpret_cast<const char*>(name);
  // An element whose prefix was never declared keeps its whole name.
  const std::size_t colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

struct Walk : SharedStringsWalk {
  std::optional<std::string> error;
};

Walk& walk_of(void* context) { return *static_cast<Walk*>(context); }

void on_start(void* context, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
              const xmlChar**) {
  walk_of(context).start(local(localname));
}
void on_end(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { walk_of(context).end(); }
void on_text(void* context, const xmlChar* s, int length) {
  if (length > 0) walk_of(context).text(reinterpret_cast<const char*>(s), static_cast<std::size_t>(length));
}

void on_error(void* context, xmlErrorPtr error) {
  Walk& walk = walk_of(context);
  if (walk.error || error == nullptr || error->level < XML_ERR_FATAL) return;
  std::string message = error->message != nullptr ? error->message : "malformed XML";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  message += " at line " + std::to_string(error->line) + ", column " + std::to_string(error->int2);
  walk.error = std::move(message);
}

}  // namespace

std::expected<SharedStrings, std::string> parse_shared_strings(std::string_view xml) {
  if (auto plain = scan_shared_strings(xml)) return std::move(*plain);
  return parse_shared_strings_libxml2(xml);
}

std::expected<SharedStrings, std::string> parse_shared_strings_libxml2(std::string_view xml) {
  init_libxml();
  const SilentLibxml silent;
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = on_start;
  sax.endElementNs = on_end;
  // Character data, CDATA and white space alike, as the pull reader gives them.
  sax.characters = on_text;
  sax.cdataBlock = on_text;
  sax.ignorableWhitespace = on_text;
  sax.serror = on_error;
  Walk walk;
  // An entry takes 5 bytes at least ("<si/>"): room for that many ends is
  // never outgrown, and only the room used is ever touched.
  walk.table.reserve(xml.size() / 5);
  ParserCtxtPtr ctxt(xmlCreatePushParserCtxt(&sax, &walk, nullptr, 0, nullptr));
  if (!ctxt) return std::unexpected(std::string("cannot start the XML parser"));
  // No NOENT, DTDLOAD or HUGE: entities stay references, nothing is
  // fetched, and libxml2's limits on depth, text and expansion hold.
  xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(kPiece, xml.size() - at);
    const bool last = at + n == xml.size();
    xmlParseChunk(ctxt.get(), xml.data() + at, static_cast<int>(n), last ? 1 : 0);
    at += n;
    if (walk.error) return std::unexpected(std::move(*walk.error));
  } while (at < xml.size());
  if (ctxt->wellFormed == 0) return std::unexpected(std::string("malformed XML"));
  return std::move(walk.table);
}

}  // namespace pellorin
