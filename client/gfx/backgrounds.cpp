/*
 * Paints the main window's background pictures and composes them with the logo, link text and
 * window frame into the main background. The painters fill a bitmap in one of five styles: black,
 * solid, two mazes or bubbles. orvo_background keeps one picture, grown in steps of 256 pixels,
 * and repaints it only when the style, the colour setting or the client size asks for it.
 * place_logo positions the logo and link text for three layouts. compose_main_background paints
 * everything afresh on each call, while main_background_composer remembers its last inputs and
 * returns only the rectangles it changed.
 */
#include "gfx/backgrounds.h"

#include <algorithm>
#include <cstdint>

#include "gfx/orvo_glyph_table.h"
#include "util/nrandom.h"

namespace {

// Grid step of the maze and length of each stroke, in pixels.
constexpr int maze_cell = 5;
// Grid step of the bubbles; the 0..15 offsets keep each centre inside its 16-pixel cell.
constexpr int bubble_cell = 16;

// The one stroke of a maze cell, in the direction r & 3 from (x, y).
void maze_stroke(orvo_bitmap &bmp, int x, int y, int r, const orvo_color &c) {
    // 0 draws right, 1 down, 2 left and 3 up.
    switch (r & 3) {
    case 0:
        bmp.DrawLine(x, y, x + maze_cell, y, c);
        break;
    case 1:
        bmp.DrawLine(x, y, x, y + maze_cell, c);
        break;
    case 2:
        bmp.DrawLine(x, y, x - maze_cell, y, c);
        break;
    default:
        bmp.DrawLine(x, y, x, y - maze_cell, c);
        break;
    }
}

// highlight: one stroke in eight (bits 2..4 of its number all clear) in B0.
void paint_maze(orvo_bitmap &bmp, const orvo_background_theme &theme, bool highlight) {
    bmp.Clear(orvo_BLACK);
    NRandom prng;
    for (int y = 0; y < bmp.GetHeight(); y += maze_cell) {
        // Each row is seeded with its y, so its strokes depend only on y. Every repaint gives the
        // same picture, and a larger bitmap keeps the rows and columns already drawn.
        prng.init(static_cast<unsigned int>(y));
        for (int x = 0; x < bmp.GetWidth(); x += maze_cell) {
            const int r = prng.rnd();
            // Bits 0..1 pick the direction and bits 2..4 the highlight, so the two are
            // independent; r = 65 has bits 2..4 clear and draws a bright stroke downward.
            const bool bright = highlight && (r & 28) == 0;
            maze_stroke(bmp, x, y, r, bright ? theme.b0 : theme.b1);
        }
    }
}

} // namespace

void paint_black_background(orvo_bitmap &bmp) {
    bmp.Clear(orvo_BLACK);
}

void paint_solid_background(orvo_bitmap &bmp, const orvo_background_theme &theme) {
    bmp.Clear(theme.b2);
}

void paint_maze1_background(orvo_bitmap &bmp, const orvo_background_theme &theme) {
    paint_maze(bmp, theme, false);
}

void paint_maze2_background(orvo_bitmap &bmp, const orvo_background_theme &theme) {
    paint_maze(bmp, theme, true);
}

void paint_circles_background(orvo_bitmap &bmp, const orvo_background_theme &theme) {
    bmp.Clear(orvo_BLACK);
    NRandom prng;
    // Layers are painted in order, so b0 circles lie over b1, and b1 over the two b2 layers.
    const orvo_color layer_colour[4] = {theme.b2, theme.b2, theme.b1, theme.b0};
    for (std::uint32_t i = 0; i < 4; i++) {
        // Seeds wrap around in 32 bits by design.
        const std::uint32_t stride = 19753072u + 16u * i;
        // Layer 1 has stride 19753088 and start 169135816, so its row 2 is seeded with 169135816 +
        // 2 * 19753088 = 208641992.
        const std::uint32_t first = 169135679u + 137u * i;
        // The 64-bit product keeps the row test from overflowing.
        for (std::uint32_t r = 0; std::int64_t(r) * bubble_cell < bmp.GetHeight(); r++) {
            const int y = int(r) * bubble_cell;
            prng.init(first + r * stride);
            // Starting one cell left of 0 lets circles centred at -16..-1 reach into the left
            // edge.
            for (int x = -bubble_cell; x < bmp.GetWidth(); x += bubble_cell) {
                const int dx = prng.rnd() & 15;
                const int dy = prng.rnd() & 15;
                // e takes the top two of four random bits, 0..3. A black disc one pixel smaller is
                // drawn over each coloured one, leaving a ring with outer radius 2..5.
                const int e = (prng.rnd() & 15) >> 2;
                bmp.DrawFilledCircle(x + dx, y + dy, e + 2, layer_colour[i]);
                bmp.DrawFilledCircle(x + dx, y + dy, e + 1, orvo_BLACK);
            }
        }
    }
}

void paint_background_style(orvo_bitmap &bmp, int style, const orvo_background_theme &theme) {
    // Any style value not named here paints the highlighted maze.
    switch (style) {
    case background_none:
        paint_black_background(bmp);
        break;
    case background_solid:
        paint_solid_background(bmp, theme);
        break;
    case background_maze1:
        paint_maze1_background(bmp, theme);
        break;
    case background_bubbles:
        paint_circles_background(bmp, theme);
        break;
    default:
        paint_maze2_background(bmp, theme);
        break;
    }
}

int background_picture_extent(int old_extent, int client_extent) {
    // Never below the old size, so the picture only grows. Old 0 and client 700 give 512 + 256 =
    // 768, and client 800 then gives 1024; the result is always a multiple of 256 and larger than
    // v.
    const int v = std::max({old_extent, client_extent, 0});
    // A window can never be this large; the cap keeps the sum in range.
    return (std::min(v, 1 << 20) & ~255) + 256;
}

bool orvo_background::redraw(int client_w, int client_h, int style, int colour_setting, int force) {
    // The picture is kept when it exists, covers the client area and has the same style and
    // colour, unless force is set.
    if (!force && pic && style == last_style && colour_setting == last_colour &&
        pic_w >= client_w && pic_h >= client_h) {
        return false;
    }
    const int w = background_picture_extent(pic_w, client_w);
    const int h = background_picture_extent(pic_h, client_h);
    pic.reset(); // the old picture goes before the new one is allocated
    pic = std::make_unique<orvo_bitmap>(w, h);
    pic_w = w;
    pic_h = h;
    paint_background_style(*pic, style, background_theme_for_setting(colour_setting));
    last_style = style;
    last_colour = colour_setting;
    return true;
}

logo_placement place_logo(int layout, int cw, int ch, int tw, int th, int lw, int lh) {
    logo_placement p;
    // The area is as wide as the wider of text and logo and th + lh - 5 tall. For layout 0 with cw
    // 800, ch 300, tw 100, th 20, lw 60 and lh 40: logo at 720,250, text at 700,280, area at
    // 700,245, 100 wide and 55 tall.
    const int a = std::max(tw, lw);
    const int b = th + lh - 5;
    p.area_w = a;
    p.area_h = b;
    // Layout 2 puts the logo at the top with the text below it, and layout 1 puts both at the
    // bottom left; any other layout uses the bottom right.
    if (layout == 2) {
        p.logo_x = a / 2 - lw / 2;
        p.logo_y = 0;
        p.text_x = a / 2 - tw / 2;
        p.text_y = lh - 5;
    } else if (layout == 1) {
        p.logo_x = a / 2 - lw / 2;
        p.logo_y = ch + 10 - th - lh;
        p.text_x = a / 2 - tw / 2;
        p.text_y = ch - th;
        p.area_y = ch - b;
    } else {
        p.logo_x = cw - a / 2 - lw / 2;
        p.logo_y = ch + 10 - th - lh;
        p.text_x = cw - a / 2 - tw / 2;
        p.text_y = ch - th;
        p.area_x = cw - a;
        p.area_y = ch - b;
    }
    return p;
}

bool logo_area_hit(const logo_placement &p, int x, int y) {
    // Strict comparisons, so a point on the area's edge is not a hit.
    return x > p.area_x && x < p.area_x + p.area_w && y > p.area_y && y < p.area_y + p.area_h;
}

void blend_bitmap(orvo_bitmap &dst, const orvo_bitmap &src, int x, int y) {
    // Only the part of src that falls inside dst is visited. The source alpha is its top byte, and
    // the destination keeps its own alpha.
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int x1 = std::min(src.GetWidth(), dst.GetWidth() - x);
    const int y1 = std::min(src.GetHeight(), dst.GetHeight() - y);
    for (int sy = y0; sy < y1; sy++) {
        const std::uint32_t *s = src.row(sy);
        std::uint32_t *d = dst.row(sy + y) + x;
        for (int sx = x0; sx < x1; sx++) {
            const std::uint32_t a = s[sx] >> 24;
            if (a == 0)
                continue;
            const auto mix = [a](std::uint32_t over, std::uint32_t under) {
                // Rounded to the nearest value: a = 128 over 255 onto 0 gives (32640 + 127) / 255
                // = 128, and a = 255 returns the source exactly.
                return (over * a + under * (255 - a) + 127) / 255;
            };
            const std::uint32_t r = mix((s[sx] >> 16) & 0xff, (d[sx] >> 16) & 0xff);
            const std::uint32_t g = mix((s[sx] >> 8) & 0xff, (d[sx] >> 8) & 0xff);
            const std::uint32_t b = mix(s[sx] & 0xff, d[sx] & 0xff);
            d[sx] = (d[sx] & orvo_pixel::alpha_mask) | (r << 16) | (g << 8) | b;
        }
    }
}

// Two-pixel lines on the left, right and bottom edges only: the inner line uses theme entry 3 and
// the outer line entry 0.
void paint_window_frame(orvo_bitmap &bmp, int cw, int ch, const orvo_button_theme &theme) {
    const orvo_color &inner = theme[3];
    bmp.DrawLine(1, 0, 1, ch, inner);
    bmp.DrawLine(cw - 2, 0, cw - 2, ch, inner);
    bmp.DrawLine(0, ch - 2, cw, ch - 2, inner);
    const orvo_color &outer = theme[0];
    bmp.DrawLine(0, 0, 0, ch, outer);
    bmp.DrawLine(cw - 1, 0, cw - 1, ch, outer);
    bmp.DrawLine(0, ch - 1, cw, ch - 1, outer);
}

void compose_main_background(orvo_bitmap &out, int cw, int ch, const orvo_bitmap *picture,
                             const orvo_bitmap *logo, const orvo_glyph_table *font,
                             const char *link_text, const logo_placement &place,
                             const orvo_button_theme &theme) {
    // An empty client area leaves out untouched; out is reallocated only when its size differs,
    // and then everything is repainted.
    if (cw < 1 || ch < 1)
        return;
    if (out.GetWidth() != cw || out.GetHeight() != ch)
        out = orvo_bitmap(cw, ch);
    out.Clear(orvo_BLACK);
    if (picture)
        out.DrawBitmap(*picture, 0, 0);
    if (logo)
        blend_bitmap(out, *logo, place.logo_x, place.logo_y);
    if (font && link_text)
        out.RenderTextTransparent(font, link_text, place.text_x, place.text_y, orvo_WHITE);
    paint_window_frame(out, cw, ch, theme);
}

// ---------------------------------------------------------------- composer

bool main_background_composer::same_picture(const main_background_inputs &in) const {
    // out must cover both the client area and the picture. A picture repainted at the same address
    // still counts as new when its generation changed.
    const int w = std::max(in.client_w, in.picture ? in.picture->GetWidth() : 0);
    const int h = std::max(in.client_h, in.picture ? in.picture->GetHeight() : 0);
    return composed && w <= out.GetWidth() && h <= out.GetHeight() && in.picture == last.picture &&
           in.picture_generation == last.picture_generation && in.logo == last.logo &&
           in.font == last.font && in.link_text == last.link_text && in.theme == last.theme;
}

bool main_background_composer::same_place(const main_background_inputs &in) const {
    const logo_placement &a = in.place, &b = last.place;
    // Only the client size and the logo and text positions are compared, not the area fields.
    return in.client_w == last.client_w && in.client_h == last.client_h && a.logo_x == b.logo_x &&
           a.logo_y == b.logo_y && a.text_x == b.text_x && a.text_y == b.text_y;
}

// Where the logo, the link and the frame lines fall, one pixel wider where
// a line runs up to the client size itself.
void main_background_composer::decorations(const main_background_inputs &in,
                                           std::vector<orvo_rect> &rects) {
    rects.clear();
    const int cw = in.client_w, ch = in.client_h;
    const logo_placement &p = in.place;
    if (in.logo)
        rects.push_back({p.logo_x, p.logo_y, in.logo->GetWidth(), in.logo->GetHeight()});
    if (in.font && in.link_text) {
        int tw = 0, th = 0;
        // Measured with out's text metrics, the same ones used to render the text.
        out.GetTextSize(in.font, in.link_text, &tw, &th);
        rects.push_back({p.text_x, p.text_y, tw, th});
    }
    rects.push_back({0, 0, 2, ch + 1});
    rects.push_back({cw - 2, 0, 3, ch + 1});
    rects.push_back({0, ch - 2, cw + 1, 3});
}

// The background alone inside r: what Clear(black) and the picture leave.
void main_background_composer::restore(const orvo_rect &r, const orvo_bitmap *picture) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, out.GetWidth()), y1 = std::min(r.y + r.h, out.GetHeight());
    // Written pixels are always opaque. Places beyond the picture's size come out black, because
    // the picture is drawn from 0,0.
    const std::uint32_t black = orvo_pixel::alpha_mask | orvo_pixel::rgb(orvo_BLACK);
    const int pw = picture ? picture->GetWidth() : 0, ph = picture ? picture->GetHeight() : 0;
    for (int y = y0; y < y1; y++) {
        std::uint32_t *d = out.row(y);
        const std::uint32_t *s = y < ph ? picture->row(y) : nullptr;
        for (int x = x0; x < x1; x++)
            d[x] = s && x < pw ? orvo_pixel::alpha_mask | (s[x] & orvo_pixel::rgb_mask) : black;
    }
}

const std::vector<orvo_rect> &main_background_composer::update(const main_background_inputs &in) {
    // The returned list is cleared by the next call. An empty list means nothing on screen has to
    // change, including for an empty client area or a missing theme.
    changed.clear();
    if (in.client_w < 1 || in.client_h < 1 || !in.theme)
        return changed;
    if (same_picture(in) && same_place(in))
        return changed; // a paint of what is there already
    // Only the size or the positions moved, for example a client area going from 800 to 810 wide
    // under a 1024-wide picture. Then just the old decoration rectangles are put back from the
    // picture.
    if (same_picture(in)) {
        changed = last_decorations;
        for (const orvo_rect &r : last_decorations)
            restore(r, in.picture);
    } else {
        const int w = std::max(in.client_w, in.picture ? in.picture->GetWidth() : 0);
        const int h = std::max(in.client_h, in.picture ? in.picture->GetHeight() : 0);
        // The buffer only grows, so shrinking the window and growing it back does not reallocate.
        if (out.GetWidth() < w || out.GetHeight() < h)
            out = orvo_bitmap(std::max(w, out.GetWidth()), std::max(h, out.GetHeight()));
        restore({0, 0, out.GetWidth(), out.GetHeight()}, in.picture);
        changed.push_back({0, 0, out.GetWidth(), out.GetHeight()});
    }
    if (in.logo)
        blend_bitmap(out, *in.logo, in.place.logo_x, in.place.logo_y);
    if (in.font && in.link_text)
        out.RenderTextTransparent(in.font, in.link_text, in.place.text_x, in.place.text_y,
                                  orvo_WHITE);
    paint_window_frame(out, in.client_w, in.client_h, *in.theme);
    decorations(in, last_decorations);
    // The returned list holds the old rectangles, or the whole buffer, followed by the new ones;
    // the new ones are kept for the next update to restore.
    changed.insert(changed.end(), last_decorations.begin(), last_decorations.end());
    last = in;
    composed = true;
    return changed;
}
