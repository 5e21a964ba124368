#include "text/orvo_text_painter.h"

#include <cstring>
#include <mutex>

const orvo_color selected_background_color(64, 64, 64);

namespace {

// Draws a piece of any length through the glyph routines, which take
// terminated strings; returns the x after it.
int draw_piece(orvo_bitmap &bmp, const orvo_glyph_table *font, const char *text, int length,
               int x, int y, const orvo_color &fg, bool selected) {
    char slice[8000];
    while (length > 0 && x < bmp.GetWidth()) {
        int n = length < 7999 ? length : 7999;
        std::memcpy(slice, text, n);
        slice[n] = 0;
        if (selected)
            bmp.RenderText(font, slice, x, y, fg, selected_background_color);
        else
            bmp.RenderTextTransparent(font, slice, x, y, fg);
        int width = 0;
        font->GetTextSize(slice, &width, nullptr);
        x += width;
        text += n;
        length -= n;
    }
    return x;
}

} // namespace

void render_line(const orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                 int line, int y) {
    if (!font || line < 0 || line >= store.line_capacity || !store.line_exists(line))
        return;
    int x = 1;
    store.for_each_render_piece(line, [&](const char *p, int n, text_rgb rgb, bool selected) {
        if (x < bmp.GetWidth())
            x = draw_piece(bmp, font, p, n, x, y, to_orvo_color(rgb), selected);
    });
}

void paint_text_store(orvo_text_store &store, orvo_bitmap &bmp, const orvo_glyph_table *font,
                      const orvo_color &background) {
    bmp.Clear(background);
    int lh = store.line_height;
    if (lh <= 0)
        return;
    int h = bmp.GetHeight();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.anchor_top) {
        for (int y = 0, n = store.view_line > 0 ? store.view_line : 0; y < h && n <= store.last_line;
             y += lh, n++)
            render_line(store, bmp, font, n, y);
        return;
    }
    if (h <= 1)
        return;
    for (int y = h - lh - 1, n = store.view_line; n >= 0 && y > -lh; y -= lh, n--)
        render_line(store, bmp, font, n, y);
}

void paint_ansi_border(orvo_bitmap &bmp, int w, int h, int flash_count, int following) {
    orvo_color inner(128, 128, 128), outer(255, 255, 255);
    if (flash_count > 0) {
        inner = outer = (flash_count & 1) ? orvo_WHITE : orvo_BLACK;
    } else if (!following) {
        inner = orvo_color(192, 0, 0);
        outer = orvo_color(255, 0, 0);
    }
    bmp.DrawLine(1, 1, w - 1, 1, inner);
    bmp.DrawLine(1, 1, 1, h - 1, inner);
    bmp.DrawLine(1, h - 2, w - 1, h - 2, inner);
    bmp.DrawLine(w - 2, 1, w - 2, h - 1, inner);
    bmp.DrawLine(0, 0, w, 0, outer);
    bmp.DrawLine(0, 0, 0, h, outer);
    bmp.DrawLine(0, h - 1, w, h - 1, outer);
    bmp.DrawLine(w - 1, 0, w - 1, h, outer);
}
