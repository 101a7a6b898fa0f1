/*
 * Resolves a package reference to an archive entry name. The fragment is dropped, and a rooted
 * href loses its leading slashes. Otherwise the folder's non-empty segments form a stack that the
 * href's segments extend or, for "..", pop.
 */
#include "readers/package_path.h"

#include <vector>

namespace pellorin {
namespace {

// Calls `each` for every piece between slashes, empty ones included: "a//b/" gives "a", "", "b",
// "". Because the loop runs while pos <= size, an empty string yields one empty segment.
template <typename F>
void for_each_segment(std::string_view s, F&& each) {
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t end = s.find('/', pos);
    if (end == std::string_view::npos) end = s.size();
    each(s.substr(pos, end - pos));
    pos = end + 1;
  }
}

}  // namespace

std::string resolve_href(std::string_view folder, std::string_view href) {
  href = href.substr(0, href.find('#'));
  if (href.starts_with('/')) {
    const std::size_t first = href.find_first_not_of('/');
    return first == std::string_view::npos ? std::string() : std::string(href.substr(first));
  }
  if (folder.empty()) return std::string(href);

  std::vector<std::string_view> segments;
  for_each_segment(folder, [&](std::string_view seg) {
    if (!seg.empty()) segments.push_back(seg);
  });
  for_each_segment(href, [&](std::string_view seg) {
    if (seg.empty() || seg == ".") return;
    if (seg == "..") {
      // A ".." above the root is ignored rather than failing: folder "a/" with "../../b" gives
      // "b".
      if (!segments.empty()) segments.pop_back();
      return;
    }
    segments.push_back(seg);
  });
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) out += '/';
    out += segments[i];
  }
  return out;
}

}  // namespace pellorin
