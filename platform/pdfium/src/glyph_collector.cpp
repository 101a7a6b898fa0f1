#include "glyph_collector.h"

#include <GfxFont.h>
#include <GfxState.h>

#include <algorithm>
#include <cmath>

namespace pdfium_standin {
namespace {

// A gap wider than this share of the font size between two glyphs on one
// baseline separates words. Kerning inside words stays well below it, and
// the tightest justified word space of common typesetters stays above it.
constexpr double kWordGapEm = 0.2;

// Fonts with missing or absurd metrics get the usual defaults, so that a
// broken font descriptor cannot produce a box of zero or huge height.
void font_extent(const GfxState* state, double& ascent, double& descent) {
  ascent = 0.95;
  descent = -0.35;
  const GfxFont* font = state->getFont().get();
  if (font == nullptr) return;
  const double a = font->getAscent();
  const double d = font->getDescent();
  if (std::isfinite(a) && std::isfinite(d) && a > d && a > 0 && a <= 2 && d >= -1) {
    ascent = a;
    descent = std::min(d, 0.0);
  }
}

bool is_space(std::uint32_t cp) { return cp == 0x20; }

}  // namespace

bool GlyphCollector::abort_check(void* data) { return !static_cast<GlyphCollector*>(data)->budget_.step(); }

void GlyphCollector::drawChar(GfxState* state, double x, double y, double dx, double dy, double, double,
                              CharCode code, int n_bytes, const Unicode* u, int u_len) {
  // Glyphs are counted before anything is kept, so that a page of glyphs
  // drawn off the page or without text still spends its budget.
  if (!budget_.glyph()) return;
  // The advance without character and word spacing: the glyph's own width.
  double spacing = state->getCharSpace();
  if (code == 0x20 && n_bytes == 1) spacing += state->getWordSpace();
  double sx = 0, sy = 0;
  state->textTransformDelta(spacing * state->getHorizScaling(), 0, &sx, &sy);
  dx -= sx;
  dy -= sy;

  double ox = 0, oy = 0, ax = 0, ay = 0, ux = 0, uy = 0, rx = 0, ry = 0;
  state->transform(x, y, &ox, &oy);
  state->transformDelta(dx, dy, &ax, &ay);
  double tx = 0, ty = 0;
  state->textTransformDelta(0, state->getFontSize(), &tx, &ty);
  state->transformDelta(tx, ty, &ux, &uy);  // "up" by one font size
  state->textTransformDelta(1, 0, &tx, &ty);
  state->transformDelta(tx, ty, &rx, &ry);  // along the baseline
  const double em = std::hypot(ux, uy);
  const double run = std::hypot(rx, ry);
  if (!std::isfinite(em) || !std::isfinite(run) || run == 0) return;
  const double dir_x = rx / run, dir_y = ry / run;

  double ascent = 0, descent = 0;
  font_extent(state, ascent, descent);

  // Characters the font cannot map keep their code, as PDFium reports them;
  // control codes carry no text.
  Unicode own = code;
  if (u_len <= 0) {
    if (code < 0x20) return;
    u = &own;
    u_len = 1;
  }

  const bool first_is_space = is_space(u[0]);
  if (pen_.valid && !pen_.was_space && !first_is_space) {
    const double gx = ox - pen_.end_x, gy = oy - pen_.end_y;
    const double along = gx * pen_.dir_x + gy * pen_.dir_y;
    const double across = std::fabs(gx * pen_.dir_y - gy * pen_.dir_x);
    if (across < 0.5 * pen_.em && along > kWordGapEm * pen_.em) out_.push_back(Glyph{0x20, false});
  }

  // A glyph that stands for several characters (a ligature) shares its
  // advance among them.
  const double px = ax / u_len, py = ay / u_len;
  for (int i = 0; i < u_len; ++i) {
    const double bx = ox + px * i, by = oy + py * i;
    const double xs[4] = {bx + ux * descent, bx + ux * descent + px, bx + ux * ascent, bx + ux * ascent + px};
    const double ys[4] = {by + uy * descent, by + uy * descent + py, by + uy * ascent, by + uy * ascent + py};
    Glyph g;
    g.code_point = u[i];
    g.has_box = true;
    g.left = static_cast<float>(*std::min_element(xs, xs + 4));
    g.right = static_cast<float>(*std::max_element(xs, xs + 4));
    g.bottom = static_cast<float>(*std::min_element(ys, ys + 4));
    g.top = static_cast<float>(*std::max_element(ys, ys + 4));
    out_.push_back(g);
  }

  pen_.valid = true;
  pen_.was_space = is_space(u[u_len - 1]);
  pen_.end_x = ox + ax;
  pen_.end_y = oy + ay;
  pen_.dir_x = dir_x;
  pen_.dir_y = dir_y;
  pen_.em = em;
}

}  // namespace pdfium_standin
