/*
 * Implements the lazy glyph table: a table marked pending runs build_glyphs on its first read
 * (glyph, GetCharacterSize, GetTextSize, undrawn_count or a copy). build_glyphs either stores
 * bitmaps with set_glyph or only records sizes with set_glyph_size, and a measured glyph is then
 * drawn through draw_glyph on its first glyph() call. Every stored bitmap gets its per-row ink
 * spans when it is set. The table owns its bitmaps, so copying deep-copies them after forcing the
 * source's pending build and drawing.
 */
#include "gfx/orvo_glyph_table.h"

#include <cstddef>
#include <cstdint>

#include "gfx/orvo_bitmap.h"

orvo_glyph_table::orvo_glyph_table(const orvo_glyph_table &other) {
    *this = other;
}

orvo_glyph_table &orvo_glyph_table::operator=(const orvo_glyph_table &other) {
    if (this == &other)
        return *this;
    // The source's build must run so the copy receives real glyphs rather than a pending flag it
    // cannot act on.
    if (other.glyphs_pending)
        other.build_pending_glyphs(); // a copy holds the glyphs themselves
    // The copy holds finished bitmaps, so it must not re-render them through its own build_glyphs
    // later.
    glyphs_pending = false;
    for (int c = 0; c < table_size; c++) {
        const orvo_bitmap *g = other.glyph(c); // drawn now if it was not yet
        set_glyph(c, g ? new orvo_bitmap(*g) : nullptr);
    }
    return *this;
}

orvo_glyph_table::~orvo_glyph_table() {
    clear_glyphs();
}

namespace {

// A row without green coverage keeps {0, -1}, so first > last; a row inked at columns 2 and 5
// gives {2, 5}.
std::vector<orvo_ink_span> find_ink(const orvo_bitmap &g) {
    std::vector<orvo_ink_span> rows(std::size_t(g.GetHeight()), orvo_ink_span{0, -1});
    for (int y = 0; y < g.GetHeight(); y++) {
        const std::uint32_t *p = g.row(y);
        int first = -1, last = -1;
        for (int x = 0; x < g.GetWidth(); x++)
            if (orvo_pixel::green(p[x]) != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first >= 0)
            rows[std::size_t(y)] = orvo_ink_span{first, last};
    }
    return rows;
}

} // namespace

// The spans and sizes are replaced together with the bitmap, and undrawn is cleared, so a code is
// drawn at most once.
void orvo_glyph_table::set_glyph(int code, orvo_bitmap *g) {
    if (code < first_glyph || code > last_glyph) {
        delete g;
        return;
    }
    orvo_bitmap *old = glyphs[code];
    glyphs[code] = g;
    spans[code] = g ? find_ink(*g) : std::vector<orvo_ink_span>();
    widths[code] = g ? g->GetWidth() : 0;
    heights[code] = g ? g->GetHeight() : 0;
    present[code] = g != nullptr;
    undrawn[code] = false;
    // Setting the same bitmap again must not delete the one now stored.
    if (old != g)
        delete old;
}

// Any existing bitmap is dropped first; a size with either side not positive is stored as 0 x 0 (8
// x 0 becomes 0 x 0), yet the code counts as present.
void orvo_glyph_table::set_glyph_size(int code, int width, int height) {
    if (code < first_glyph || code > last_glyph)
        return;
    set_glyph(code, nullptr);
    widths[code] = width > 0 && height > 0 ? width : 0;
    heights[code] = width > 0 && height > 0 ? height : 0;
    present[code] = true;
    undrawn[code] = true;
}

// The table is never const itself (the fonts are made at run time); only
// the glyph's first reader is.
void orvo_glyph_table::draw_pending_glyph(int code) const {
    auto *self = const_cast<orvo_glyph_table *>(this);
    const int w = widths[code], h = heights[code];
    orvo_bitmap *g = self->draw_glyph(code);
    // Layout was measured at w x h, so a null or mis-sized result becomes a black bitmap of that
    // size: measured 7 x 13 but rendered 8 x 13 gives a blank 7 x 13.
    if (!g || g->GetWidth() != w || g->GetHeight() != h) {
        // Text was measured with this size: the glyph keeps it.
        delete g;
        g = new orvo_bitmap(w, h);
        g->Clear(orvo_BLACK);
    }
    self->set_glyph(code, g);
}

int orvo_glyph_table::undrawn_count() const {
    if (glyphs_pending)
        build_pending_glyphs();
    int n = 0;
    for (int c = 0; c < table_size; c++)
        n += undrawn[c];
    return n;
}

void orvo_glyph_table::build_pending_glyphs() const {
    glyphs_pending = false; // set first: building reads no glyphs, but never loops
    // The table is never const itself (the fonts are made at run time); only
    // the glyphs' first reader is.
    const_cast<orvo_glyph_table *>(this)->build_glyphs();
}

void orvo_glyph_table::clear_glyphs() {
    for (int c = 0; c < table_size; c++) {
        delete glyphs[c];
        glyphs[c] = nullptr;
        spans[c].clear();
        widths[c] = heights[c] = 0;
        present[c] = undrawn[c] = false;
    }
}

int orvo_glyph_table::GetCharacterSize(int ch, int *width, int *height) const {
    if (glyphs_pending)
        build_pending_glyphs();
    const bool in = ch >= first_glyph && ch <= last_glyph;
    const int w = in ? widths[ch] : 0, h = in ? heights[ch] : 0;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return h;
}

// The width sums every present glyph, measured or drawn, so measuring draws nothing; the total is
// clamped to the int maximum.
void orvo_glyph_table::GetTextSize(const char *text, int *width, int *height) const {
    if (!text)
        return;
    if (glyphs_pending)
        build_pending_glyphs();
    long long w = 0;
    int h = 0;
    for (; *text; text++) {
        // The mask keeps 0..127 even where char is signed: byte 0xC3 is measured as 0x43.
        const int c = *text & 127;
        if (present[c]) {
            w += widths[c];
            h = heights[c];
        }
    }
    if (width)
        *width = w > 0x7fffffff ? 0x7fffffff : int(w);
    if (height)
        *height = h;
}
