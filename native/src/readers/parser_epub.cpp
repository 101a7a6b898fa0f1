/*
 * Reads an EPUB archive along one of two paths. resolve_spine_paths follows container.xml to the
 * package document, maps manifest ids to hrefs, and turns the spine's idrefs into archive names
 * resolved against the package folder. epub_extract renders those chapters in order, caching each
 * one by path. If no chapter list is found, it instead renders every entry with an (X)HTML
 * extension in archive order. Both paths stop with DocumentTooComplex once the inflate budget or
 * the text limit is exceeded.
 */
#include "readers/parser_epub.h"

#include <map>
#include <optional>

#include "core/regex.h"
#include "core/utf8.h"
#include "readers/html_renderer.h"
#include "readers/zip_archive.h"

namespace pellorin {
namespace {

// A pattern stays empty when it failed to compile; resolve_spine_paths then returns "epub:
// patterns unavailable".
struct EpubRegexes {
  std::optional<Regex> rootfile;
  std::optional<Regex> item;
  std::optional<Regex> itemref;
};

const EpubRegexes& regexes() {
  // Function-local static: compiled once, under the language's guard.
  static const EpubRegexes compiled = [] {
    EpubRegexes r;
    // Only the first rootfile's full-path is used, and it must be double-quoted; `[^>]*` keeps the
    // match inside one tag.
    if (auto re = Regex::compile(R"re(<rootfile[^>]*full-path="([^"]+)")re")) r.rootfile.emplace(std::move(*re));
    // The id attribute must come before href in the same tag; an item written href-first is not
    // matched, and its idref goes unresolved.
    if (auto re = Regex::compile(R"re(<item\b[^>]*\bid="([^"]+)"[^>]*\bhref="([^"]+)")re")) {
      r.item.emplace(std::move(*re));
    }
    if (auto re = Regex::compile(R"re(<itemref\b[^>]*\bidref="([^"]+)")re")) r.itemref.emplace(std::move(*re));
    return r;
  }();
  return compiled;
}

// The group is a pair of begin and end offsets into `subject`; an unmatched group yields an empty
// view.
std::string_view group(std::string_view subject, const RegexMatch& m, std::size_t i) {
  const auto g = m.group(i);
  return g ? subject.substr(g->first, g->second - g->first) : std::string_view();
}

std::string chapter_note(std::string_view path) {
  return "\n[EPUB: chapter '" + std::string(path) + "' could not be read]\n";
}

// The lower-cased extension of the name's final component, if it is one of
// the (X)HTML ones.
bool is_chapter_name(std::string_view name) {
  // Only the last path component's extension counts, and a leading dot is no extension: "a/.html"
  // is rejected, while "A/B.XHTML" is accepted after lower-casing.
  const std::size_t slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string ext = utf8::ascii_lower(last.substr(dot + 1));
  return utf8::is_valid(ext) && (ext == "xhtml" || ext == "html" || ext == "htm");
}

// Any read or render failure becomes nullopt and its reason is dropped; the caller writes a
// chapter note instead.
std::optional<std::string> render_chapter(ZipArchive& zip, std::string_view name) {
  auto bytes = zip_read_entry_capped(zip, name);
  if (!bytes) return std::nullopt;
  auto text = render_html(*bytes);
  if (!text) return std::nullopt;
  return std::move(*text);
}

std::unexpected<EngineError> inflated_too_much(const ZipArchive& zip) {
  return document_too_complex("epub: archive expands beyond the total limit of " +
                              std::to_string(zip.expansion_limit()) + " bytes");
}

}  // namespace

// A budget failure comes back here only as a message string, so callers detect it through
// zip.over_budget().
std::expected<std::string, std::string> zip_read_entry_capped(ZipArchive& zip, std::string_view name) {
  auto bytes = zip.read(name, EPUB_ENTRY_LIMIT);
  if (!bytes) return std::unexpected("epub read " + std::string(name) + ": " + bytes.error().message);
  return std::move(*bytes);
}

std::expected<std::vector<std::string>, std::string> resolve_spine_paths(ZipArchive& zip) {
  const EpubRegexes& re = regexes();
  if (!re.rootfile || !re.item || !re.itemref) return std::unexpected(std::string("epub: patterns unavailable"));

  auto container = zip_read_entry_capped(zip, "META-INF/container.xml");
  if (!container) return std::unexpected(std::move(container.error()));
  // A container that is not UTF-8 is never searched and is reported like one without a rootfile.
  if (!utf8::is_valid(*container)) return std::unexpected(std::string("epub: missing rootfile"));
  auto root = re.rootfile->search(*container, 0);
  if (!root || !*root) return std::unexpected(std::string("epub: missing rootfile"));
  // The attribute value is used as the entry name exactly as written, without resolution against
  // any folder.
  const std::string opf_path(group(*container, **root, 1));

  auto opf = zip_read_entry_capped(zip, opf_path);
  if (!opf) return std::unexpected(std::move(opf.error()));

  std::map<std::string, std::string, std::less<>> manifest;
  std::vector<std::string> spine;
  // A package document that is not UTF-8 leaves the manifest and spine empty, which yields "epub:
  // empty spine".
  if (utf8::is_valid(*opf)) {
    const std::string_view text = *opf;
    // A pattern that hits PCRE2's limits yields what it found so far.
    (void)re.item->for_each_match(text, [&](const RegexMatch& m) {
      // For a duplicate id, the later item wins.
      manifest.insert_or_assign(std::string(group(text, m, 1)), std::string(group(text, m, 2)));
    });
    (void)re.itemref->for_each_match(text, [&](const RegexMatch& m) { spine.emplace_back(group(text, m, 1)); });
  }
  if (spine.empty()) return std::unexpected(std::string("epub: empty spine"));

  // The folder keeps its trailing slash: "OEBPS/content.opf" gives "OEBPS/". A package document at
  // the root gives an empty folder, against which hrefs are used unchanged.
  const std::size_t slash = opf_path.rfind('/');
  const std::string_view folder =
      slash == std::string::npos ? std::string_view() : std::string_view(opf_path).substr(0, slash + 1);
  std::vector<std::string> chapters;
  for (const std::string& id : spine) {
    const auto it = manifest.find(id);
    // Idrefs missing from the manifest are skipped; the spine counts as unresolved only if none of
    // them resolves.
    if (it != manifest.end()) chapters.push_back(resolve_href(folder, it->second));
  }
  if (chapters.empty()) return std::unexpected(std::string("epub: spine unresolved"));
  return chapters;
}

Expected<ExtractedDocument> epub_extract(std::string_view bytes, std::size_t text_limit) {
  auto zip = ZipArchive::open(bytes);
  if (!zip) return engine_error(EngineErrorKind::ParseFailed, "epub: " + zip.error());

  ExtractedDocument doc;
  doc.format = DocumentFormat::Epub;
  std::string& out = doc.text;
  const auto too_long = [&] { return out.size() > text_limit; };
  const auto overflow = [&] {
    return document_too_complex("epub: text exceeds the limit of " + std::to_string(text_limit) + " bytes");
  };

  auto chapters = resolve_spine_paths(*zip);
  // Tested before choosing a path, so a spine read that exhausted the budget fails the book
  // instead of starting the fallback, which would inflate more.
  if (zip->over_budget()) return inflated_too_much(*zip);
  if (chapters) {
    // A spine may name one chapter many times; each repeat is read again
    // from this cache, never inflated and rendered again, and costs only
    // the text it adds.
    std::map<std::string, std::optional<std::string>, std::less<>> rendered;
    for (const std::string& path : *chapters) {
      auto known = rendered.find(path);
      if (known == rendered.end()) {
        // Failures are cached as nullopt, so a repeated unreadable chapter is not read again,
        // though each repeat still writes its note.
        known = rendered.emplace(path, render_chapter(*zip, path)).first;
        if (zip->over_budget()) return inflated_too_much(*zip);
      }
      if (const std::optional<std::string>& text = known->second) {
        // The sum is tested first, so a chapter that would cross text_limit is never appended; a
        // note can still cross it, which too_long catches below.
        if (out.size() + text->size() > text_limit) return overflow();
        out.reserve(out.size() + text->size() + 2);  // the line ends must not copy a huge chapter again
        out += *text;
        // Each chapter ends in a blank line: one LF is added only if the text lacks a final one,
        // then a second LF.
        if (!out.ends_with('\n')) out += '\n';
        out += '\n';
      } else {
        out += chapter_note(path);
      }
      if (too_long()) return overflow();
    }
    return doc;
  }

  // The fallback, reached for any reason resolve_spine_paths gave, including a read error of the
  // package document.
  const std::uint64_t entries = zip->entry_count();
  for (std::uint64_t i = 0; i < entries; ++i) {
    // This runs before the name test, so an entry that cannot be opened fails the whole book even
    // if it is no chapter.
    if (auto opened = zip->check_open(i); !opened) {
      return engine_error(EngineErrorKind::ParseFailed, "epub: " + opened.error());
    }
    auto name = zip->name_at(i);
    if (!name) return engine_error(EngineErrorKind::ParseFailed, "epub: " + name.error());
    if (!is_chapter_name(*name)) continue;
    // By index: a name may occur twice in an archive, and each entry is
    // its own chapter here.
    auto chapter = zip->read(i, EPUB_ENTRY_LIMIT);
    // Only a budget failure ends the book here; any other read failure becomes a note under the
    // entry's name.
    if (!chapter && chapter.error().stage == ZipReadError::Stage::Budget) return inflated_too_much(*zip);
    std::expected<std::string, std::string> text =
        chapter ? render_html(*chapter) : std::unexpected(chapter.error().message);
    if (text) {
      if (out.size() + text->size() > text_limit) return overflow();
      // Unlike on the spine path, a fallback chapter is followed by just one LF.
      out += *text;
      out += '\n';
    } else {
      out += chapter_note(*name);
    }
    if (too_long()) return overflow();
  }
  return doc;
}

}  // namespace pellorin
