/*
 * Draws button pictures into plain bitmaps. A picture is the background cleared and bevelled by
 * draw_shading(), an optional thin border, then the caption, cut by get_max_char_count() and
 * centred. recipe() maps the picture kind, toggle mode and highlight to theme slots.
 * paint_button_picture() draws one picture; render_button_pictures() draws all five.
 */
#include "gfx/orvo_button_paint.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/orvo_glyph_table.h"

namespace {

// Caption cut limit; draw_button_text's buffer holds this many bytes plus the terminator.
constexpr int max_caption = 254;

orvo_color half(const orvo_color &c) {
    return {c.red / 2, c.green / 2, c.blue / 2};
}

orvo_color brighter(const orvo_color &c) {
    // Lifts each channel toward white, e.g. 0 becomes 48, 128 becomes 240, and 200 gives 348,
    // capped to 255.
    const auto up = [](int v) { return std::min(255, (3 * v + 96) / 2); };
    return {up(c.red), up(c.green), up(c.blue)};
}

} // namespace

void draw_shading(orvo_bitmap &bmp, int w, int h, const orvo_color &c, int mode) {
    if (mode == 0)
        return;
    const orvo_color dark = half(c);
    const orvo_color light = brighter(c);
    const orvo_color &first = mode == 1 ? light : dark;
    const orvo_color &second = mode == 1 ? dark : light;
    // The first four lines are the outer and inner rows of the top and left edges. The last four
    // are the right and bottom ones, with inner lines shortened so the corners meet.
    bmp.DrawLine(0, 1, 0, h - 1, first);
    bmp.DrawLine(1, 1, 1, h - 2, first);
    bmp.DrawLine(1, 0, w - 1, 0, first);
    bmp.DrawLine(1, 1, w - 2, 1, first);
    bmp.DrawLine(w - 1, 1, w - 1, h - 1, second);
    bmp.DrawLine(w - 2, 2, w - 2, h - 2, second);
    bmp.DrawLine(1, h - 1, w - 1, h - 1, second);
    bmp.DrawLine(2, h - 2, w - 2, h - 2, second);
}

void draw_button_background(orvo_bitmap &bmp, const orvo_color &background, int mode) {
    bmp.Clear(background);
    draw_shading(bmp, bmp.GetWidth(), bmp.GetHeight(), background, mode);
}

int get_max_char_count(const orvo_glyph_table *font, const char *text, int width, int) {
    if (!text || !*text)
        return 0;
    long long used = 0;
    for (int n = 1; n <= max_caption; n++) {
        int w = 0;
        // Only the low 7 bits pick the glyph. Without a font every width is 0, so the whole text
        // up to 254 characters fits.
        if (font)
            font->GetCharacterSize(static_cast<unsigned char>(text[n - 1]) & 0x7f, &w, nullptr);
        used += w;
        // Budget width - 2, e.g. width 50 with 8-pixel glyphs: 6 glyphs use 48, the 7th makes 56,
        // so 6 is returned. A first glyph too wide still yields 1.
        if (used > width - 2)
            return std::max(n - 1, 1);
        // The next byte is tested after measuring, so n counts exactly the characters measured.
        if (text[n] == '\0')
            return n;
    }
    return max_caption;
}

void draw_button_text(orvo_bitmap &bmp, const orvo_glyph_table *font, const char *text,
                      const orvo_color &colour) {
    if (!font || !text)
        return;
    const int w = bmp.GetWidth(), h = bmp.GetHeight();
    char caption[max_caption + 1];
    const int n = get_max_char_count(font, text, w, h);
    // n never exceeds the text's length or 254, so the copy stays inside both.
    std::memcpy(caption, text, size_t(n));
    caption[n] = '\0';
    int tw = 0, th = 0;
    bmp.GetTextSize(font, caption, &tw, &th);
    // Halves are taken separately, e.g. w 100 and tw 40 give x 30.
    const int x = std::max(0, w / 2 - tw / 2);
    const int y = std::max(0, h / 2 - th / 2);
    bmp.RenderTextTransparent(font, caption, x, y, colour);
}

namespace {

struct picture_recipe {
    // background, border and text are indices into the theme; mode goes to draw_shading().
    int background, border, text, mode; // slots; border -1: none
};

void paint_picture(orvo_bitmap &work, const picture_recipe &r, const char *name,
                   const orvo_button_theme &theme, const orvo_glyph_table *font) {
    draw_button_background(work, theme[r.background], r.mode);
    if (r.border >= 0)
        draw_thin_border(work, theme[r.border], work.GetWidth(), work.GetHeight());
    draw_button_text(work, font, name, theme[r.text]);
}

picture_recipe recipe(button_picture which, bool toggle_mode, bool highlight) {
    switch (which) {
    case button_picture::clicked:
        // Clicked pictures are always sunken; toggle mode uses its own slots 18–22, else 14–16.
        return toggle_mode ? picture_recipe{18, -1, 19, 2} : picture_recipe{15, -1, 16, 2};
    case button_picture::clicked_hover:
        return toggle_mode ? picture_recipe{21, 20, 22, 2} : picture_recipe{15, 14, 16, 2};
    case button_picture::normal:
        return highlight ? picture_recipe{3, -1, 4, 1} : picture_recipe{9, -1, 10, 1};
    case button_picture::normal_hover:
        return highlight ? picture_recipe{6, 5, 7, 1} : picture_recipe{12, 11, 13, 1};
    case button_picture::disabled:
        break;
    }
    // Disabled, and any value not handled above, gets slots 24 and 25, raised, without a border.
    return picture_recipe{24, -1, 25, 1};
}

} // namespace

void paint_button_picture(orvo_bitmap &bmp, button_picture which, const char *name,
                          bool toggle_mode, bool highlight, const orvo_button_theme &theme,
                          const orvo_glyph_table *font) {
    paint_picture(bmp, recipe(which, toggle_mode, highlight), name, theme, font);
}

button_pictures render_button_pictures(int w, int h, const char *name, bool toggle_mode,
                                       bool highlight, const orvo_button_theme &theme,
                                       const orvo_glyph_table *font) {
    // Each of the five bitmaps is w x h; the loop below fills them in declaration order.
    button_pictures p{orvo_bitmap(w, h), orvo_bitmap(w, h), orvo_bitmap(w, h), orvo_bitmap(w, h),
                      orvo_bitmap(w, h)};
    const std::pair<orvo_bitmap *, button_picture> all[] = {
        {&p.clicked, button_picture::clicked},
        {&p.clicked_hover, button_picture::clicked_hover},
        {&p.normal, button_picture::normal},
        {&p.normal_hover, button_picture::normal_hover},
        {&p.disabled, button_picture::disabled}};
    for (const auto &[bmp, which] : all)
        paint_button_picture(*bmp, which, name, toggle_mode, highlight, theme, font);
    return p;
}
