#include "readers/html_renderer.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/utf8.h"
#include "readers/libxml_silence.h"
#include "readers/pipe_table.h"
#include "readers/text_writer.h"

namespace pellorin {
namespace {

struct HtmlCtxtFree {
  void operator()(htmlParserCtxtPtr c) const noexcept { htmlFreeParserCtxt(c); }
};
using HtmlCtxtPtr = std::unique_ptr<htmlParserCtxt, HtmlCtxtFree>;

struct XmlDocFree {
  void operator()(xmlDocPtr d) const noexcept { xmlFreeDoc(d); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

enum class Kind : std::uint8_t {
  Inline,
  Skip,
  Container,  // block without a blank line of its own: div, section, ...
  Paragraph,
  Heading,
  Quote,
  Pre,
  List,
  ListItem,
  DefinitionList,
  Term,
  Definition,
  Table,
  Rule,
  Break,
  Link,
  Image,
  Emphasis,
  Strong,
  Code,
};

Kind kind_of(std::string_view name) {
  static const std::unordered_map<std::string_view, Kind> kinds = {
      {"head", Kind::Skip},          {"script", Kind::Skip},        {"style", Kind::Skip},
      {"template", Kind::Skip},      {"noscript", Kind::Skip},      {"title", Kind::Skip},
      {"meta", Kind::Skip},          {"link", Kind::Skip},          {"base", Kind::Skip},
      {"div", Kind::Container},      {"section", Kind::Container},  {"article", Kind::Container},
      {"header", Kind::Container},   {"footer", Kind::Container},   {"nav", Kind::Container},
      {"main", Kind::Container},     {"aside", Kind::Container},    {"address", Kind::Container},
      {"figure", Kind::Container},   {"figcaption", Kind::Container}, {"form", Kind::Container},
      {"fieldset", Kind::Container}, {"legend", Kind::Container},   {"details", Kind::Container},
      {"summary", Kind::Container},  {"center", Kind::Container},   {"hgroup", Kind::Container},
      {"caption", Kind::Container},  {"option", Kind::Container},   {"textarea", Kind::Container},
      {"body", Kind::Container},     {"html", Kind::Container},     {"p", Kind::Paragraph},
      {"h1", Kind::Heading},         {"h2", Kind::Heading},         {"h3", Kind::Heading},
      {"h4", Kind::Heading},         {"h5", Kind::Heading},         {"h6", Kind::Heading},
      {"blockquote", Kind::Quote},   {"pre", Kind::Pre},            {"listing", Kind::Pre},
      {"xmp", Kind::Pre},            {"plaintext", Kind::Pre},      {"ul", Kind::List},
      {"ol", Kind::List},            {"menu", Kind::List},          {"dir", Kind::List},
      {"li", Kind::ListItem},        {"dl", Kind::DefinitionList},  {"dt", Kind::Term},
      {"dd", Kind::Definition},      {"table", Kind::Table},        {"hr", Kind::Rule},
      {"br", Kind::Break},           {"a", Kind::Link},             {"img", Kind::Image},
      {"em", Kind::Emphasis},        {"strong", Kind::Strong},      {"b", Kind::Strong},
      {"code", Kind::Code},
  };
  const auto it = kinds.find(name);
  return it == kinds.end() ? Kind::Inline : it->second;
}

std::string_view name_of(const xmlNode* node) {
  return node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

std::string attribute(const xmlNode* node, const char* name) {
  for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
    if (a->name == nullptr || std::string_view(reinterpret_cast<const char*>(a->name)) != name) continue;
    std::string value;
    for (const xmlNode* c = a->children; c != nullptr; c = c->next) {
      if (c->content) value += reinterpret_cast<const char*>(c->content);
    }
    return value;
  }
  return {};
}

// `s` with runs of HTML white space collapsed to one space and trimmed.
std::string collapse(std::string_view s) {
  std::string out;
  bool space = false;
  for (const char c : s) {
    if (is_html_space(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

class Renderer {
 public:
  explicit Renderer(TextWriter& w) : w_(w) {}

  // Recursion follows the element tree, which the depth guard below keeps
  // within kMaxHtmlDepth levels.
  void children(const xmlNode* node) {
    for (const xmlNode* c = node->children; c != nullptr; c = c->next) this->node(c);
  }

  void node(const xmlNode* n) {
    switch (n->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        if (n->content) text(reinterpret_cast<const char*>(n->content));
        return;
      case XML_ELEMENT_NODE:
        element(n);
        return;
      default:
        return;
    }
  }

 private:
  void text(std::string_view s) {
    if (pre_depth_ == 0) {
      w_.text(s);
      return;
    }
    // The line feed right after <pre> belongs to the markup, not the text.
    if (pre_fresh_ && s.starts_with('\n')) s.remove_prefix(1);
    pre_fresh_ = false;
    w_.preformatted(s);
  }

  void element(const xmlNode* n) {
    const std::string_view name = name_of(n);
    switch (kind_of(name)) {
      case Kind::Skip:
        return;
      case Kind::Inline:
        children(n);
        return;
      case Kind::Container:
        w_.block(1);
        children(n);
        w_.block(1);
        return;
      case Kind::Paragraph:
        w_.block(2);
        children(n);
        w_.block(2);
        return;
      case Kind::Heading: {
        w_.block(2);
        const std::string marker = std::string(static_cast<std::size_t>(name[1] - '0'), '#') + " ";
        const auto mark = w_.open_marker(marker);
        children(n);
        w_.close_marker(mark, {});
        w_.block(2);
        return;
      }
      case Kind::Quote:
        w_.block(2);
        w_.push_prefix("> ");
        children(n);
        w_.block(2);
        w_.pop_prefix();
        return;
      case Kind::Pre:
        pre(n);
        return;
      case Kind::List:
        list(n, name == "ol");
        return;
      case Kind::ListItem:
        item(n, "* ");
        return;
      case Kind::DefinitionList:
        w_.block(2);
        children(n);
        w_.block(2);
        return;
      case Kind::Term:
        w_.block(1);
        inline_marked(n, "*");
        w_.block(1);
        return;
      case Kind::Definition:
        w_.block(1);
        w_.push_prefix("  ");
        children(n);
        w_.block(1);
        w_.pop_prefix();
        return;
      case Kind::Table:
        table(n);
        return;
      case Kind::Rule:
        w_.block(2);
        w_.text("---");
        w_.block(2);
        return;
      case Kind::Break:
        w_.line_break();
        return;
      case Kind::Link:
        w_.open_link();
        children(n);
        w_.close_link(collapse(attribute(n, "href")));
        return;
      case Kind::Image:
        w_.text(" ");
        w_.text(attribute(n, "alt"));
        w_.text(" ");
        return;
      case Kind::Emphasis:
        inline_marked(n, "*");
        return;
      case Kind::Strong:
        inline_marked(n, "**");
        return;
      case Kind::Code:
        if (pre_depth_ > 0) children(n);
        else inline_marked(n, "`");
        return;
    }
  }

  void inline_marked(const xmlNode* n, std::string_view marker) {
    const auto mark = w_.open_marker(marker);
    children(n);
    w_.close_marker(mark, marker);
  }

  void pre(const xmlNode* n) {
    w_.block(2);
    w_.preformatted("```\n");
    pre_depth_ += 1;
    pre_fresh_ = true;
    children(n);
    pre_depth_ -= 1;
    pre_fresh_ = false;
    w_.block(1);
    w_.preformatted("```");
    w_.block(2);
  }

  void list(const xmlNode* n, bool ordered) {
    w_.block(list_depth_ == 0 ? 2 : 1);
    long number = 1;
    if (ordered) {
      const std::string start = attribute(n, "start");
      long v = 0;
      const auto [p, ec] = std::from_chars(start.data(), start.data() + start.size(), v);
      if (ec == std::errc() && p == start.data() + start.size() && v > -1000000000 && v < 1000000000) number = v;
    }
    list_depth_ += 1;
    for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type == XML_ELEMENT_NODE && name_of(c) == "li") {
        item(c, ordered ? std::to_string(number++) + ". " : "* ");
      } else {
        node(c);
      }
    }
    list_depth_ -= 1;
    w_.block(list_depth_ == 0 ? 2 : 1);
  }

  void item(const xmlNode* n, std::string marker) {
    w_.block(1);
    w_.push_prefix(std::string(marker.size(), ' '));
    w_.set_item_marker(std::move(marker));
    const int saved = list_depth_;
    list_depth_ = std::max(list_depth_, 1);
    children(n);
    list_depth_ = saved;
    w_.block(1);
    w_.pop_prefix();
  }

  static void collect_rows(const xmlNode* n, std::vector<std::vector<const xmlNode*>>& rows,
                           std::vector<const xmlNode*>& captions) {
    for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      const std::string_view name = name_of(c);
      if (name == "thead" || name == "tbody" || name == "tfoot") {
        collect_rows(c, rows, captions);
      } else if (name == "caption") {
        captions.push_back(c);
      } else if (name == "tr") {
        std::vector<const xmlNode*> cells;
        for (const xmlNode* d = c->children; d != nullptr; d = d->next) {
          if (d->type == XML_ELEMENT_NODE && (name_of(d) == "td" || name_of(d) == "th")) cells.push_back(d);
        }
        if (!cells.empty()) rows.push_back(std::move(cells));
      }
    }
  }

  static bool contains_table(const xmlNode* n) {
    for (const xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (name_of(c) == "table" || contains_table(c)) return true;
    }
    return false;
  }

  void table(const xmlNode* n) {
    std::vector<std::vector<const xmlNode*>> rows;
    std::vector<const xmlNode*> captions;
    collect_rows(n, rows, captions);
    w_.block(2);
    for (const xmlNode* c : captions) {
      children(c);
      w_.block(2);
    }
    bool layout = rows.size() == 1 && rows.front().size() == 1;
    for (const auto& row : rows) {
      for (const xmlNode* cell : row) layout = layout || contains_table(cell);
    }
    if (layout) {
      // A table used for page layout: its cells are blocks of text.
      for (const auto& row : rows) {
        for (const xmlNode* cell : row) {
          w_.block(1);
          children(cell);
          w_.block(1);
        }
      }
    } else if (!rows.empty()) {
      Table cells;
      cells.reserve(rows.size());
      for (const auto& row : rows) {
        TableRow texts;
        texts.reserve(row.size());
        for (const xmlNode* cell : row) texts.push_back(cell_text(cell));
        cells.push_back(std::move(texts));
      }
      const std::string rendered = render_pipe_table(cells);
      std::size_t i = 0;
      while (i < rendered.size()) {
        const std::size_t j = rendered.find('\n', i);
        w_.preformatted(std::string_view(rendered).substr(i, j - i));
        w_.block(1);
        i = j + 1;
      }
    }
    w_.block(2);
  }

  std::string cell_text(const xmlNode* cell) {
    TextWriter sub;
    Renderer r(sub);
    r.pre_depth_ = pre_depth_;
    r.children(cell);
    std::string text = sub.finish();
    // One line per cell: line ends become spaces in the escaped table.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  TextWriter& w_;
  int pre_depth_ = 0;
  bool pre_fresh_ = false;
  int list_depth_ = 0;
};

// The deepest element nesting the tree gets. XML_PARSE_HUGE has to be on
// (without it any text node over 10 MB stops the parser), and it lifts
// libxml2's own depth limit with the text limit. Legacy pages nest far
// deeper than any author meant: 400 paragraphs that never close their
// <font> are 800 levels. Past this depth elements stop nesting instead: each
// becomes a childless mark beside the last element within the depth (a
// paragraph or a break keeps its line), and its text goes to that element.
// The Renderer recurses once per level, and libxml2 searches its stack of
// open elements on every end tag, so both stay this shallow whatever the
// page nests.
constexpr int kMaxHtmlDepth = 256;

struct DepthGuard {
  // libxml2's tree builder.
  startElementSAXFunc start_element = nullptr;
  endElementSAXFunc end_element = nullptr;
  charactersSAXFunc characters = nullptr;
  ignorableWhitespaceSAXFunc whitespace = nullptr;
  cdataBlockSAXFunc cdata = nullptr;
};

DepthGuard& guard_of(htmlParserCtxtPtr ctxt) { return *static_cast<DepthGuard*>(ctxt->_private); }

// The element on top of libxml2's stack lies past the depth: it has more
// than kMaxHtmlDepth ancestors.
bool past_depth(htmlParserCtxtPtr ctxt) { return ctxt->nameNr - 1 > kMaxHtmlDepth; }

// What stands in the tree for an element past the depth; nullptr for none.
const char* flattened_mark(std::string_view name) {
  switch (kind_of(name)) {
    case Kind::Break:
      return "br";
    case Kind::Rule:
      return "hr";
    case Kind::Image:
      return "img";
    case Kind::Paragraph:
    case Kind::Heading:
    case Kind::Quote:
    case Kind::Pre:
    case Kind::List:
    case Kind::DefinitionList:
    case Kind::Table:
      return "p";
    case Kind::Container:
    case Kind::ListItem:
    case Kind::Term:
    case Kind::Definition:
      return "div";
    default:
      return nullptr;
  }
}

void start_element_within_depth(void* context, const xmlChar* name, const xmlChar** attributes) {
  auto* ctxt = static_cast<htmlParserCtxtPtr>(context);
  DepthGuard& guard = guard_of(ctxt);
  // The element is already on the name stack: the rest are its ancestors.
  if (!past_depth(ctxt)) {
    guard.start_element(context, name, attributes);
    return;
  }
  // An element past the depth that is still open when the next one starts
  // is closed here: only the newest stays on libxml2's stack, so it never
  // holds more than one element past the depth. Its end tag, when it comes,
  // matches nothing open and is dropped as any stray end tag is. The names
  // are the parser's dictionary strings; nothing is freed with them.
  constexpr int kKept = kMaxHtmlDepth + 2;
  if (ctxt->nameNr > kKept) {
    ctxt->nameTab[kKept - 1] = ctxt->nameTab[ctxt->nameNr - 1];
    for (int i = kKept; i < ctxt->nameNr; ++i) ctxt->nameTab[i] = nullptr;
    ctxt->nameNr = kKept;
  }
  const char* mark = flattened_mark(std::string_view(reinterpret_cast<const char*>(name)));
  if (mark == nullptr || ctxt->node == nullptr) return;
  xmlNodePtr node = xmlNewDocNode(ctxt->myDoc, nullptr, reinterpret_cast<const xmlChar*>(mark), nullptr);
  if (node == nullptr) return;
  if (std::string_view(mark) == "img") {
    for (const xmlChar** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
      if (xmlStrcasecmp(a[0], reinterpret_cast<const xmlChar*>("alt")) == 0 && a[1] != nullptr) {
        xmlNewProp(node, reinterpret_cast<const xmlChar*>("alt"), a[1]);
      }
    }
  }
  xmlAddChild(ctxt->node, node);
  // The next text starts a node of its own after the mark.
  ctxt->nodemem = -1;
}

void end_element_within_depth(void* context, const xmlChar* name) {
  auto* ctxt = static_cast<htmlParserCtxtPtr>(context);
  // An element past the depth was never given to the tree builder.
  if (!past_depth(ctxt)) guard_of(ctxt).end_element(context, name);
}

// The text of a script or style past the depth would land in its ancestor.
bool dropped_text(htmlParserCtxtPtr ctxt) {
  return past_depth(ctxt) && ctxt->name != nullptr &&
         kind_of(std::string_view(reinterpret_cast<const char*>(ctxt->name))) == Kind::Skip;
}

void characters_within_depth(void* context, const xmlChar* text, int length) {
  auto* ctxt = static_cast<htmlParserCtxtPtr>(context);
  if (!dropped_text(ctxt)) guard_of(ctxt).characters(context, text, length);
}

void whitespace_within_depth(void* context, const xmlChar* text, int length) {
  auto* ctxt = static_cast<htmlParserCtxtPtr>(context);
  if (!dropped_text(ctxt)) guard_of(ctxt).whitespace(context, text, length);
}

void cdata_within_depth(void* context, const xmlChar* text, int length) {
  auto* ctxt = static_cast<htmlParserCtxtPtr>(context);
  if (!dropped_text(ctxt)) guard_of(ctxt).cdata(context, text, length);
}

}  // namespace

std::expected<std::string, std::string> render_html(std::string_view bytes) {
  if (bytes.size() >= static_cast<std::size_t>(INT_MAX)) {
    return std::unexpected("document of " + std::to_string(bytes.size()) + " bytes is too large to parse");
  }
  init_libxml();
  const SilentLibxml silent;
  HtmlCtxtPtr ctxt(htmlNewParserCtxt());
  if (!ctxt) return std::unexpected(std::string("cannot create a parser"));
  // XML_PARSE_HUGE lifts the 10 MB limit on one text node (a long <pre>
  // or a chapter written as one paragraph); the depth guard takes over the
  // nesting limit that goes with it.
  constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                          HTML_PARSE_COMPACT | XML_PARSE_HUGE;
  xmlSAXHandler& sax = *ctxt->sax;
  DepthGuard guard{sax.startElement, sax.endElement, sax.characters, sax.ignorableWhitespace, sax.cdataBlock};
  if (!guard.start_element || !guard.end_element || !guard.characters || !guard.whitespace || !guard.cdata) {
    return std::unexpected(std::string("cannot create a parser"));
  }
  ctxt->_private = &guard;
  sax.startElement = start_element_within_depth;
  sax.endElement = end_element_within_depth;
  sax.characters = characters_within_depth;
  sax.ignorableWhitespace = whitespace_within_depth;
  sax.cdataBlock = cdata_within_depth;
  XmlDocPtr doc(htmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                   options));
  // The parser halts (and disables its callbacks) on fatal conditions;
  // recoverable markup errors leave it running.
  if (ctxt->disableSAX != 0) {
    std::string message = ctxt->lastError.message ? ctxt->lastError.message : "parser stopped";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return std::unexpected(std::move(message));
  }
  if (!doc) return std::unexpected(std::string("no document"));

  TextWriter writer;
  Renderer renderer(writer);
  renderer.children(reinterpret_cast<const xmlNode*>(doc.get()));
  std::string text = writer.finish();
  if (!utf8::is_valid(text)) text = utf8::decode_lossy(text);
  return text;
}

}  // namespace pellorin
