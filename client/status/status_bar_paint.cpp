/*
 * Builds the status bar without a window. A four-sample ping average and the "icons" flags make up
 * the state. layout_status_bar places the ping, time and padlock leftwards from the right edge and
 * gives the sky bar whatever width is left. paint_status_bar draws that state at those places, and
 * status_bar_tooltip and status_bar_on_lock hit-test the same layout, so the layout has to be
 * computed before either is used.
 */
#include "status/status_bar_paint.h"

#include <cstdint>
#include <cstdio>

#include "gfx/orvo_glyph_table.h"
#include "status/status_paint.h"

const char *const status_icon_tooltips[status_icon_count] = {
    "You are not wielding anything.", "You are asleep.", "Spell 'burning hands'",
    "Spell 'shocking grasp'", "Spell 'sickening touch'"};

namespace {

constexpr int max_time_text = 7999;

int icon_x(int i) {
    // Icons sit 18 pixels apart from x = 2, so icon 0 spans 2..19 and icon 1 spans 20..37 in the
    // tooltip test.
    return 2 + 18 * i;
}

void measure(const orvo_glyph_table *font, const char *text, int *w, int *h) {
    *w = *h = 0;
    if (font)
        font->GetTextSize(text, w, h);
}

} // namespace

int ping_average::record(int ms) {
    // This is a ring of four. Before it fills, next equals count, so the first count slots are
    // exactly the stored ones: recording 100 and then 200 gives (100 + 200) / 2 = 150. A fifth
    // sample overwrites the first.
    samples[next] = ms;
    if (count < 4)
        count++;
    next = (next + 1) % 4;
    std::int64_t sum = 0;
    for (int i = 0; i < count; i++)
        sum += samples[i];
    average = int(sum / count);
    return average;
}

void status_bar_state::update_icons(const char *payload) {
    bool ended = !payload;
    for (int i = 0; i < status_icon_count; i++) {
        // Once a terminator is seen, or when payload is null, every later flag is cleared without
        // the payload being read past its end; "01" sets only icon 1.
        ended = ended || payload[i] == 0;
        icons[i] = !ended && payload[i] == '1';
    }
}

void layout_status_bar(status_bar_layout &l, int w, int h, const orvo_glyph_table *font,
                       int lock_width) {
    // Parts are placed right to left. For w = 800, lock 20, ping text 60 and time text 50 wide:
    // lock_x 780, ping 710..770, time 650..700, and the sky gets 710 - 50 - 120 = 540 from x =
    // 100.
    l.right_end = w;
    l.lock_x = w - lock_width;
    int pw, th, mw, mh;
    measure(font, "00000 ms", &pw, &th);
    measure(font, "00:00 pm", &mw, &mh);
    l.text_y = (h - th) / 2;
    l.ping_right = l.lock_x - 10;
    l.ping_x = l.ping_right - pw;
    l.time_right = l.ping_x - 10;
    l.time_left = l.ping_x - mw - 10;
    int d = l.ping_x - mw - 120;
    // The sky keeps 21 pixels, the time and ping are placed left to right after it, and the
    // right-hand parts move right by 21 - d; with d = 0 they move by 21.
    if (d <= 20) {
        // Too narrow: the sky keeps a sliver and the rest runs off the edge.
        l.time_right = mw + 131;
        l.time_left = 131;
        l.ping_x = mw + 141;
        l.ping_right += 21 - d;
        l.lock_x += 21 - d;
        l.right_end += 21 - d;
        d = 21;
    }
    l.sky_x = 100;
    l.sky_y = 1;
    l.sky_w = d;
    l.sky_h = h - 2;
}

void paint_status_bar(orvo_bitmap &bmp, const status_bar_state &s, const status_bar_layout &l,
                      const orvo_glyph_table *font, bool locked, const status_bar_images &images,
                      int border_sides, int flash_count) {
    bmp.Clear(orvo_BLACK);
    if (s.ping.count > 0) {
        char text[32];
        // Ping text shows only once at least one round trip has been recorded.
        std::snprintf(text, sizeof text, "%5d ms", s.ping.average);
        bmp.RenderTextTransparent(font, text, l.ping_x, l.text_y, orvo_GREEN);
    }
    if (font && !s.time_text.empty()) {
        int tw = 0, th = 0;
        // The time text is right-aligned at time_right, so its width is measured on each paint.
        font->GetTextSize(s.time_text.c_str(), &tw, &th);
        bmp.RenderTextTransparent(font, s.time_text.c_str(), l.time_right - tw, l.text_y,
                                  s.time_colour);
    }
    if (locked && images.lock)
        bmp.DrawBitmapNukeAlpha(*images.lock, l.lock_x, 0);
    for (int i = 0; i < status_icon_count; i++)
        if (s.icons[i] && images.icons[i])
            bmp.DrawBitmapNukeAlpha(*images.icons[i], icon_x(i), 2);
    if (border_sides != 0)
        draw_bottom_mode_border(bmp, bmp.GetWidth(), bmp.GetHeight(), border_sides, flash_count);
}

bool status_bar_on_lock(const status_bar_layout &l, int px) {
    return px >= l.lock_x && px <= l.right_end;
}

const char *status_bar_tooltip(const status_bar_state &s, const status_bar_layout &l, int px,
                               bool locked) {
    // Icon columns are tested first. An unset icon's column returns null and does not fall through
    // to the other parts.
    for (int i = 0; i < status_icon_count; i++)
        if (px >= icon_x(i) && px <= icon_x(i) + 17)
            return s.icons[i] ? status_icon_tooltips[i] : nullptr;
    if (px >= l.ping_x && px <= l.ping_right)
        return "This is the round trip server ping time.\nValues above 500 ms indicate network "
               "lag.";
    if (px >= l.time_left && px <= l.time_right)
        return "This is the in-game time of day.";
    if (locked && status_bar_on_lock(l, px))
        return "Scrolling is locked (click to unlock).";
    return nullptr;
}
