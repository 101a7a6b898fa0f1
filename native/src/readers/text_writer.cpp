/*
 * Lays out rendered HTML as text by owing rather than writing: line ends (breaks_), a space
 * (space_) and markers (pending_) wait until put receives a run, which then writes the owed line
 * ends, the prefixes, the markers and the run in that order. flushes_ counts writes of pending_,
 * which lets close_marker and close_link see whether text followed an opening.
 */
#include "readers/text_writer.h"

#include <algorithm>

namespace pellorin {

void TextWriter::block(int lines) {
  note_break();
  // Takes the larger request, not the sum: two block(2) calls in a row still give one blank line.
  breaks_ = std::max(breaks_, lines);
  space_ = false;
}

void TextWriter::line_break() {
  // A <br> before any text is dropped, so the output never opens with blank lines.
  if (out_.empty() && !line_open_) return;
  note_break();
  breaks_ = std::min(kMaxBreaks, breaks_ + 1);
  space_ = false;
}

void TextWriter::text(std::string_view s) {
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

void TextWriter::preformatted(std::string_view s) {
  std::size_t i = 0;
  // A trailing LF breaks out on the empty remainder, so "a\nb\n" writes two lines, not a third
  // empty one.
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

TextWriter::Mark TextWriter::open_marker(std::string_view marker) {
  pending_ += marker;
  return Mark{flushes_, marker.size()};
}

void TextWriter::close_marker(Mark mark, std::string_view closing) {
  // Unchanged flushes_ means no text followed, so the marker's bytes are cut from the end of
  // pending_; markers opened after it must already be closed.
  if (flushes_ == mark.flushes) {
    pending_.resize(pending_.size() - mark.size);
  } else {
    out_ += closing;
  }
}

void TextWriter::open_link() {
  link_depth_ += 1;
  if (link_depth_ > 1) return;
  link_pending_at_ = pending_.size();
  link_flushes_ = flushes_;
  link_pos_ = std::string::npos;
  pending_ += '[';
}

void TextWriter::close_link(std::string_view href) {
  link_depth_ -= 1;
  if (link_depth_ > 0) return;
  if (flushes_ == link_flushes_) {
    pending_.erase(link_pending_at_, 1);
    return;
  }
  const std::string_view label = std::string_view(out_).substr(link_pos_ + 1);
  const bool plain = href.empty() || href.starts_with('#') || href.starts_with("javascript:") || label == href ||
                     (href.starts_with("mailto:") && label == href.substr(7));
  if (plain) {
    out_.erase(link_pos_, 1);
  } else {
    out_ += "](";
    out_ += href;
    out_ += ')';
  }
}

void TextWriter::push_prefix(std::string prefix) {
  if (prefixes_.size() >= kMaxIndentLevels) prefix.clear();
  prefixes_.push_back(std::move(prefix));
  markers_.emplace_back();
}

void TextWriter::pop_prefix() {
  prefixes_.pop_back();
  markers_.pop_back();
  break_levels_ = std::min(break_levels_, prefixes_.size());
}

void TextWriter::set_item_marker(std::string marker) { markers_.back() = std::move(marker); }

std::string TextWriter::finish() {
  if (line_open_) out_ += '\n';
  line_open_ = false;
  return std::move(out_);
}

void TextWriter::put(std::string_view run, bool keep_space) {
  // Line ends already written since the last text count towards the request: with a line open and
  // breaks_ 2, end_line makes newlines_ 1 and one blank line follows.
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
    // pending_ is copied right after out_'s current end, so the "[" lands at out_.size() plus its
    // offset in pending_.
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
void TextWriter::note_break() {
  if (breaks_ == 0) break_levels_ = prefixes_.size();
  break_levels_ = std::min(break_levels_, prefixes_.size());
}

void TextWriter::start_line(bool blank) {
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
  // Blank lines drop trailing spaces, so a blank line inside a quote is ">" rather than "> ".
  if (blank) {
    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
  }
  out_ += prefix;
  line_open_ = true;
}

void TextWriter::end_line() {
  out_ += '\n';
  line_open_ = false;
  newlines_ += 1;
}

}  // namespace pellorin
