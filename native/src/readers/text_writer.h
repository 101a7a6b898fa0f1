// TextWriter: assembles the HTML renderer's text.
//
//   TextWriter w;
//   w.block(2);                              // a paragraph starts
//   auto m = w.open_marker("**");
//   w.text(" bold  words ");                 // -> "**bold words"
//   w.close_marker(m, "**");                 // -> "**bold words**"
//   std::string text = w.finish();           // ends with LF
//
// Blocks ask for line ends before the next text (1 = new line, 2 = blank
// line); nothing is written until text follows, so empty blocks leave no
// trace. White space collapses to one space and vanishes at line starts.
// Quotes and list items push a prefix repeated on each of their lines; a
// list marker replaces its item's prefix on the item's first line. Inline
// markers wait for text and disappear around elements without any.
//
// Thread safety: one writer per rendering.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

class TextWriter {
 public:
  // Asks for `lines` line ends (2 = a blank line) before the next text.
  void block(int lines);
  // One more line end before the next text (a <br>).
  void line_break();

  // Flowing text: white space collapses, leading space on a line vanishes.
  void text(std::string_view s);
  // Preformatted text: spaces kept, every LF ends a line.
  void preformatted(std::string_view s);

  // A marker written right before the next text; dropped if none follows.
  struct Mark {
    std::size_t flushes;
    std::size_t size;
  };
  Mark open_marker(std::string_view marker);
  // Writes `closing` if text followed the opening marker, else takes the
  // opening marker back.
  void close_marker(Mark mark, std::string_view closing);

  // Links: "[" waits like a marker; on close, "](href)" follows the text,
  // or the "[" goes again when the href adds nothing (empty, a fragment,
  // script, or the text itself). Links inside links are plain text.
  void open_link();
  void close_link(std::string_view href);

  // Prefixes for quotes ("> ") and list items (indentation). Beyond
  // kMaxIndentLevels levels a prefix is empty: each line repeats every
  // prefix, so unbounded nesting would grow the text with the square of the
  // depth.
  void push_prefix(std::string prefix);
  void pop_prefix();
  // The list marker that stands in for the last pushed prefix on the next
  // line that starts.
  void set_item_marker(std::string marker);

  // The text, ending with LF unless empty. The writer is spent afterwards.
  [[nodiscard]] std::string finish();

  static constexpr std::size_t kMaxIndentLevels = 16;
  // At most two blank lines in a row, however many <br> ask for more.
  static constexpr int kMaxBreaks = 3;

 private:
  void put(std::string_view run, bool keep_space = true);
  void note_break();
  void start_line(bool blank = false);
  void end_line();

  std::string out_;
  std::vector<std::string> prefixes_;
  std::vector<std::string> markers_;  // per prefix level: a list marker not yet written
  std::string pending_;               // markers waiting for text
  std::size_t flushes_ = 0;           // how often pending markers were written
  int breaks_ = 0;                    // line ends asked for before the next text
  std::size_t break_levels_ = 0;      // prefix levels a blank line between blocks keeps
  int newlines_ = 0;                  // line ends written since the last text
  bool line_open_ = false;
  bool space_ = false;
  int link_depth_ = 0;
  std::size_t link_pending_at_ = 0;
  std::size_t link_flushes_ = 0;
  std::size_t link_pos_ = std::string::npos;
};

// HTML's white space: space, TAB, LF, CR and form feed.
[[nodiscard]] constexpr bool is_html_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

}  // namespace pellorin
