#include "readers/html_renderer.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/utf8.h"
#include "readers/pipe_table.h"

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

// Beyond this many levels, nested lists and quotes stop indenting further:
// the prefix is repeated on every line, so unbounded nesting would make the
// text grow with the square of the depth.
constexpr std::size_t kMaxIndentLevels = 16;

// At most two blank lines in a row, however many <br> ask for more.
constexpr int kMaxBreaks = 3;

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

bool is_html_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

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

// Builds the text: block separation, line prefixes for quotes and lists,
// collapsed white space and inline markers that appear only around text.
class TextWriter {
 public:
  // Asks for `lines` line ends (2 = a blank line) before the next text.
  void block(int lines) {
    note_break();
    breaks_ = std::max(breaks_, lines);
    space_ = false;
  }

  void line_break() {
    if (out_.empty() && !line_open_) return;
    note_break();
    breaks_ = std::min(kMaxBreaks, breaks_ + 1);
    space_ = false;
  }

  // Flowing text: white space collapses, leading space on a line vanishes.
  void text(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      if (is_html_space(s[i])) {
        space_ = true;
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < s.size() && !is_html_space(s[j])) ++j;
      put(s.substr(i, j - i));
      i = j;
    }
  }

  // Preformatted text: spaces kept, every LF ends a line.
  void preformatted(std::string_view s) {
    std::size_t i = 0;
    while (i <= s.size()) {
      std::size_t j = s.find('\n', i);
      if (j == std::string_view::npos) j = s.size();
      if (j > i) put(s.substr(i, j - i), /*keep_space=*/false);
      if (j == s.size()) break;
      if (!line_open_) start_line();
      end_line();
      breaks_ = 0;
      i = j + 1;
    }
  }

  // A marker written right before the next text; dropped if none follows.
  struct Mark {
    std::size_t flushes;
    std::size_t size;
  };
  Mark open_marker(std::string_view marker) {
    pending_ += marker;
    return Mark{flushes_, marker.size()};
  }
  // Writes `closing` if text followed the opening marker, else takes the
  // opening marker back.
  void close_marker(Mark mark, std::string_view closing) {
    if (flushes_ == mark.flushes) {
      pending_.resize(pending_.size() - mark.size);
    } else {
      out_ += closing;
    }
  }

  // Links: "[" waits like a marker; on close the writer knows where it went.
  void open_link() {
    link_depth_ += 1;
    if (link_depth_ > 1) return;
    link_pending_at_ = pending_.size();
    link_flushes_ = flushes_;
    link_pos_ = std::string::npos;
    pending_ += '[';
  }
  void close_link(std::string_view href) {
    link_depth_ -= 1;
    if (link_depth_ > 0) return;
    if (flushes_ == link_flushes_) {
      pending_.erase(link_pending_at_, 1);
      return;
    }
    const std::string_view label = std::string_view(out_).substr(link_pos_ + 1);
    const bool plain = href.empty() || href.starts_with('#') || href.starts_with("javascript:") ||
                       label == href || (href.starts_with("mailto:") && label == href.substr(7));
    if (plain) {
      out_.erase(link_pos_, 1);
    } else {
      out_ += "](";
      out_ += href;
      out_ += ')';
    }
  }

  void push_prefix(std::string prefix) {
    if (prefixes_.size() >= kMaxIndentLevels) prefix.clear();
    prefixes_.push_back(std::move(prefix));
    markers_.emplace_back();
  }
  void pop_prefix() {
    prefixes_.pop_back();
    markers_.pop_back();
    break_levels_ = std::min(break_levels_, prefixes_.size());
  }
  // The list marker that stands in for the last pushed prefix on the next
  // line that starts.
  void set_item_marker(std::string marker) { markers_.back() = std::move(marker); }

  std::string finish() {
    if (line_open_) out_ += '\n';
    return std::move(out_);
  }

 private:
  void put(std::string_view run, bool keep_space = true) {
    if (breaks_ > 0 && !out_.empty()) {
      if (line_open_) end_line();
      while (newlines_ < breaks_) {
        start_line(/*blank=*/true);
        end_line();
      }
    }
    breaks_ = 0;
    if (!line_open_) {
      start_line();
    } else if (space_ && keep_space) {
      out_ += ' ';
    }
    space_ = false;
    if (!pending_.empty()) {
      if (link_depth_ > 0 && link_pos_ == std::string::npos) link_pos_ = out_.size() + link_pending_at_;
      out_ += pending_;
      pending_.clear();
      flushes_ += 1;
    }
    out_ += run;
    newlines_ = 0;
  }

  // Blank lines between blocks carry only the prefixes that enclose both
  // blocks: none between a list and a following quote, "> " between two
  // paragraphs of one quote.
  void note_break() {
    if (breaks_ == 0) break_levels_ = prefixes_.size();
    break_levels_ = std::min(break_levels_, prefixes_.size());
  }

  void start_line(bool blank = false) {
    std::string prefix;
    const std::size_t levels = blank ? std::min(break_levels_, prefixes_.size()) : prefixes_.size();
    for (std::size_t i = 0; i < levels; ++i) {
      if (!blank && !markers_[i].empty()) {
        prefix += markers_[i];
        markers_[i].clear();
      } else {
        prefix += prefixes_[i];
      }
    }
    if (blank) {
      while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    }
    out_ += prefix;
    line_open_ = true;
  }

  void end_line() {
    out_ += '\n';
    line_open_ = false;
    newlines_ += 1;
  }

  std::string out_;
  std::vector<std::string> prefixes_;
  std::vector<std::string> markers_;  // per prefix level: a list marker not yet written
  std::string pending_;
  std::size_t flushes_ = 0;
  int breaks_ = 0;
  std::size_t break_levels_ = 0;  // prefix levels a blank line between blocks keeps
  int newlines_ = 0;
  bool line_open_ = false;
  bool space_ = false;
  int link_depth_ = 0;
  std::size_t link_pending_at_ = 0;
  std::size_t link_flushes_ = 0;
  std::size_t link_pos_ = std::string::npos;
};

class Renderer {
 public:
  explicit Renderer(TextWriter& w) : w_(w) {}

  // Recursion follows the element tree, which libxml2 keeps within 256
  // levels.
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

void init_libxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

std::expected<std::string, std::string> render_html(std::string_view bytes) {
  if (bytes.size() >= static_cast<std::size_t>(INT_MAX)) {
    return std::unexpected("document of " + std::to_string(bytes.size()) + " bytes is too large to parse");
  }
  init_libxml();
  HtmlCtxtPtr ctxt(htmlNewParserCtxt());
  if (!ctxt) return std::unexpected(std::string("cannot create a parser"));
  constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                          HTML_PARSE_COMPACT;
  XmlDocPtr doc(htmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                   options));
  // The parser halts (and disables its callbacks) on fatal conditions such
  // as excessive nesting; recoverable markup errors leave it running.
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
