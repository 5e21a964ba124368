/*
 * Paints the map's frame into a bitmap: the title strip's text and the one-pixel border, with the
 * border colour taken from the theme or alternated while a flash runs. set_area_name replaces the
 * stored strip text, and paint_automap_frame reads it together with combat_mode and the connection
 * state to choose what the strip shows.
 */
#include "automap/automap_title.h"

#include <algorithm>

void automap_title::set_area_name(const char *text) {
    area_name.clear();
    area_name.append(text);
}

orvo_color automap_border_color(const orvo_color &theme_color, int flash_count) {
    if (flash_count <= 0)
        return theme_color;
    // Odd counts give white and even counts give black, so a flash counting down 3, 2, 1 shows
    // white, black, white.
    return (flash_count & 1) ? orvo_WHITE : orvo_BLACK;
}

void paint_automap_frame(orvo_bitmap &out, const orvo_glyph_table *font, bool playing,
                         const automap_title &title, const orvo_color &border) {
    const int w = out.GetWidth(), h = out.GetHeight();
    out.DrawFilledRectangle(1, 1, w - 2, 20, orvo_BLACK);
    int tw = 0, th = 0;
    out.GetTextSize(font, "Combat!", &tw, &th);
    // Every case is measured as "Combat!", so the centred texts share one x; with a text height of
    // 14, y = (20 - 14) / 2 + 1 = 4.
    const int y = (20 - th) / 2 + 1;
    const int x = std::max(5, w / 2 - tw / 2);
    if (!playing)
        out.RenderTextTransparent(font, "  Map  ", x, y, orvo_WHITE);
    else if (title.combat_mode)
        out.RenderTextTransparent(font, "Combat!", x, y, orvo_color(255, 128, 128));
    else
        out.RenderTextTransparent(font, title.area_name.text, 4, y, orvo_WHITE);
    out.DrawLine(0, 0, w - 1, 0, border);
    out.DrawLine(0, 0, 0, h - 1, border);
    out.DrawLine(0, h - 1, w - 1, h - 1, border);
    out.DrawLine(w - 1, 0, w - 1, h - 1, border);
    out.DrawLine(0, 21, w - 1, 21, border);
    // The corners are drawn black after the border lines, so they overwrite the lines' corner
    // pixels.
    out.DrawPixel(0, 0, orvo_BLACK);
    out.DrawPixel(w - 1, 0, orvo_BLACK);
    out.DrawPixel(0, h - 1, orvo_BLACK);
    out.DrawPixel(w - 1, h - 1, orvo_BLACK);
}
