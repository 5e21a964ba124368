/*
 * Lays out, paints and hit-tests the vital statistics strip: health, mana and move bars with tick
 * marks, the enemy's health bar with its name, stacked experience bars, and the text labels.
 * layout_status chooses how many sections sit side by side and which label style fits, then sets
 * the rows from the height and the text height. paint_status and status_tooltip both read that
 * status_layout, so the layout has to be redone whenever the width, the font or the enabled
 * options change. Bar lengths are scaled by scaled_bar_length in 64-bit arithmetic.
 */
#include "status/status_paint.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/orvo_glyph_table.h"

namespace {

const orvo_color hp_fill{128, 0, 0}, hp_edge{255, 32, 32};
const orvo_color mana_fill{0, 64, 160}, mana_edge{64, 96, 255};
const orvo_color move_fill{160, 160, 0}, move_edge{255, 255, 64};
const orvo_color enemy_fill{128, 64, 32}, enemy_edge{255, 128, 64};

// The sample labels that size each label style (hit points, mana, move,
// experience); style 2 keeps the experience width of style 1.
const char *const sample_labels[3][4] = {
    {" hp:0000/0000   ", " mana:0000/0000   ", " move:0000/0000   ", " exp: FULL "},
    {" hp:0000/0000 ", " mn:0000/0000 ", " mv:0000/0000 ", " xp: FULL"},
    {" hp:0000  ", " mn:0000  ", " mv:0000  ", nullptr}};

// Text sizes with the height of the last measurement, which the vertical
// placement uses.
struct measurer {
    const orvo_glyph_table *font;
    int last_height = 0;
    int width(const char *text) {
        int w = 0, h = 0;
        if (font)
            font->GetTextSize(text, &w, &h);
        // Every call overwrites the height, so the vertical placement uses the height of whatever
        // text was measured last.
        last_height = h;
        return w;
    }
};

// Lays out the sections side by side: the first label style whose bars come
// out wider than w / min_ratio, else no labels at all.
void place_sections(status_layout &l, int w, int sections, measurer &m) {
    int exp_width = 0;
    for (int style = 0; style < 3; style++) {
        int widths[4] = {};
        for (int i = 0; i < 3; i++)
            widths[i] = m.width(sample_labels[style][i]);
        if (sections == 4) {
            if (sample_labels[style][3])
                exp_width = m.width(sample_labels[style][3]);
            widths[3] = exp_width;
        }
        const int sum = widths[0] + widths[1] + widths[2] + widths[3];
        // The 20 pixels are the left and right margins. For w = 800 and four sections whose labels
        // sum to 400, bar = 380 / 4 = 95, which beats 800 / 10 = 80, so style 0 is chosen.
        const int bar = (w - sum - 20) / sections;
        if (bar > w / (sections == 4 ? 10 : 7)) {
            l.label_style = style;
            l.bar_width = bar;
            l.hp_x = 10;
            l.mana_x = l.hp_x + bar + widths[0];
            l.move_x = l.mana_x + bar + widths[1];
            l.exp_x = sections == 4 ? l.move_x + bar + widths[2] : l.move_x;
            return;
        }
    }
    // Style 3 means no labels are drawn. The bars get equal shares with 10-pixel gaps: for w = 300
    // and three sections, bar 83, mana at 103, move at 196.
    l.label_style = 3;
    l.bar_width = std::max((w - 50) / sections, 15);
    l.hp_x = 10;
    l.mana_x = l.bar_width + 20;
    l.move_x = 2 * l.bar_width + 30;
    l.exp_x = sections == 4 ? 3 * l.bar_width + 40 : l.move_x;
}

void text(orvo_bitmap &bmp, const orvo_glyph_table *font, const char *s, int x, int y) {
    if (font)
        bmp.RenderTextTransparent(font, s, x, y, orvo_WHITE);
}

struct bar_spec {
    int x, value, maximum;
    orvo_color fill, edge;
};

// Tick marks every 100 points, only while they stand at least 2 pixels
// apart (a maximum of two billion would otherwise mean 20 million ticks).
void draw_ticks(orvo_bitmap &bmp, const bar_spec &b, const status_layout &l) {
    const std::int64_t maximum = b.maximum;
    // For maximum 1000 on a 150-pixel bar, 15000 >= 2000, so nine ticks are drawn 15 pixels apart.
    if (maximum <= 100 || 100 * std::int64_t(l.bar_width) < 2 * maximum)
        return;
    const int m = l.bars_y + l.bar_height / 2;
    for (std::int64_t t = 100; t < maximum; t += 100) {
        const int c = int(t * l.bar_width / maximum) + b.x;
        if (b.value < t) {
            bmp.DrawLine(c, m + 1, c, m - 1, orvo_WHITE);
        } else {
            bmp.DrawPixel(c, l.bars_y - 1, b.edge);
            bmp.DrawPixel(c, l.bars_y + l.bar_height + 1, b.fill);
        }
    }
}

void paint_labels(orvo_bitmap &bmp, const vital_stats &s, const status_layout &l,
                  const orvo_glyph_table *font) {
    // Each label starts one pixel to the right of its bar.
    const int after = l.bar_width + 1;
    if (l.label_style <= 2 && s.hp_bars_enabled) {
        const struct {
            status_label which;
            int x;
        } labels[] = {{status_label::hp, l.hp_x},
                      {status_label::mana, l.mana_x},
                      {status_label::move, l.move_x}};
        for (const auto &label : labels)
            text(bmp, font, status_label_text(label.which, s, l.label_style).c_str(),
                 label.x + after, l.label_y);
    }
    if (l.label_style <= 2 && s.exp_display_enabled)
        text(bmp, font, status_label_text(status_label::exp, s, l.label_style).c_str(),
             l.exp_x + after, s.enemy_bar_enabled ? l.second_row_label_y : l.label_y);
    if (s.enemy_bar_enabled) {
        // A space is added before the name, and the result is cut to max_enemy_name bytes counting
        // that space.
        std::string name = " " + s.enemy_name;
        if (name.size() > size_t(vital_stats::max_enemy_name))
            name.resize(vital_stats::max_enemy_name);
        text(bmp, font, name.c_str(), l.hp_x + after, l.second_row_label_y);
    }
}

void paint_experience(orvo_bitmap &bmp, const vital_stats &s, const status_layout &l) {
    draw_large_bar_bounds(bmp, l.exp_x - 1, l.second_row_y - 1, l.bar_width, l.bar_height);
    // Longest first, each shorter one lighter over it, so all show at once.
    for (int i = 0; i < vital_stats::xp_slots && s.xp[i] != 0; i++) {
        const int length = scaled_bar_length(s.xp[i], 1000, l.bar_width);
        if (length <= 0)
            continue;
        // Each later slot is brighter: slot 0 fills at 48 with an edge of 144, slot 1 at 80 with
        // 176, and both values are capped.
        const int c = std::min(48 + 32 * i, 192);
        const int e = std::min(c + 96, 255);
        const int x1 = l.exp_x + length - 1;
        const int y0 = l.second_row_y, y1 = l.second_row_y + l.bar_height - 1;
        bmp.DrawFilledRectangle(l.exp_x, y0, x1, y1, orvo_color(c, 0, c));
        bmp.DrawLine(l.exp_x, y0, x1, y0, orvo_color(e, 0, e));
        bmp.DrawLine(l.exp_x, y1, x1, y1, orvo_color(e, 0, e));
    }
}

bool inside(int px, int py, int x, int y, const status_layout &l) {
    // The bounds are inclusive and add one pixel beyond bar_width and bar_height.
    return px >= x && px <= x + l.bar_width && py >= y && py <= y + l.bar_height;
}

} // namespace

std::string status_label_text(status_label which, const vital_stats &s, int style) {
    static const char *const formats[3][3] = {{" hp:%4d/%d", " mana:%4d/%d", " move:%4d/%d"},
                                              {" hp:%4d/%d", " mn:%4d/%d", " mv:%4d/%d"},
                                              {" hp:%4d", " mn:%4d", " mv:%4d"}};
    style = std::clamp(style, 0, 2);
    char label[64];
    switch (which) {
    case status_label::hp:
        std::snprintf(label, sizeof label, formats[style][0], s.hp, s.hp_max);
        break;
    case status_label::mana:
        std::snprintf(label, sizeof label, formats[style][1], s.mana, s.mana_max);
        break;
    case status_label::move:
        std::snprintf(label, sizeof label, formats[style][2], s.move, s.move_max);
        break;
    case status_label::exp: {
        // xp is counted out of 1000, so 537 shows as "53%". 1000 or more shows FULL, and negative
        // values show 0%.
        const int p = std::max(s.xp[0] / 10, 0);
        const char *word = style == 0 ? "exp" : "xp";
        if (p >= 100)
            std::snprintf(label, sizeof label, " %s: FULL", word);
        else
            std::snprintf(label, sizeof label, " %s: %d%%", word, p);
        break;
    }
    }
    return label;
}

void layout_status(status_layout &l, int w, int h, const vital_stats &s,
                   const orvo_glyph_table *font) {
    measurer m{font};
    // There are four sections when everything but the enemy bar is on. Experience alone gets a bar
    // two thirds wide, measuring text only to learn its height. Every other mix uses three
    // sections.
    if (!s.enemy_bar_enabled && s.hp_bars_enabled && s.exp_display_enabled) {
        place_sections(l, w, 4, m);
    } else if (!s.enemy_bar_enabled && !s.hp_bars_enabled && s.exp_display_enabled) {
        l.exp_x = 10;
        l.bar_width = (2 * w) / 3;
        m.width(" exp:FULL ");
    } else {
        place_sections(l, w, 3, m);
    }
    const int t = m.last_height;
    if (s.enemy_bar_enabled && s.hp_bars_enabled) {
        // Two rows: with h = 42 and text 13 high, the bars are 10 high, the second row's bar
        // starts at 5, the main bars at 26, and the labels sit at 4 and 25.
        l.bar_height = h / 4;
        l.second_row_y = h / 8;
        l.bars_y = h / 2 + h / 8;
        l.second_row_label_y = (h / 2 - t) / 2;
        l.label_y = h / 2 + l.second_row_label_y;
    } else {
        l.bar_height = h / 2;
        l.bars_y = l.second_row_y = h / 4;
        l.label_y = l.second_row_label_y = (h - t) / 2;
    }
}

int status_display_height(const status_options &o) {
    // These heights match the one-row and two-row cases of layout_status.
    return o.enemy_bar && o.hp_bars ? 42 : 21;
}

int scaled_bar_length(std::int64_t value, std::int64_t maximum, int width) {
    // A maximum of zero or less is treated as 1. The result is clamped to 0..width, so 50 of 200
    // on 120 pixels gives 30, and any value above the maximum fills the bar.
    const std::int64_t v = value * width / std::max<std::int64_t>(maximum, 1);
    return int(std::clamp<std::int64_t>(v, 0, std::max(width, 0)));
}

void draw_large_bar(orvo_bitmap &bmp, int x, int y, int w, int h, int value, const orvo_color &fill,
                    const orvo_color &edge) {
    // The frame is drawn first. Callers pass x - 1 and y - 1, so the fill starts at the section's
    // own x and y.
    draw_large_bar_bounds(bmp, x, y, w, h);
    if (value <= 0)
        return;
    bmp.DrawFilledRectangle(x + 1, y + 1, x + value, y + h, fill);
    bmp.DrawLine(x + 1, y + 1, x + value, y + 1, edge);
    bmp.DrawLine(x + 1, y + h, x + value, y + h, edge);
    if (value != w) { // rounds off the leading end of a partial bar
        bmp.DrawPixel(x + value, y + 1, orvo_BLACK);
        bmp.DrawPixel(x + value, y + h, orvo_BLACK);
    }
}

void draw_large_bar_bounds(orvo_bitmap &bmp, int x, int y, int w, int h) {
    bmp.DrawLine(x, y, x, y + h + 1, orvo_WHITE);
    bmp.DrawLine(x + w + 1, y, x + w + 1, y + h + 1, orvo_WHITE);
    // The middle line shows through only where the bar is not filled.
    const int m = y + 1 + h / 2;
    bmp.DrawLine(x, m, x + w, m, orvo_WHITE);
}

void draw_bottom_mode_border(orvo_bitmap &bmp, int width, int height, int sides, int flash_count) {
    if (flash_count > 0) {
        // While flashing, odd counts draw white and even counts black, and the top side is always
        // included.
        const orvo_color c = flash_count % 2 ? orvo_WHITE : orvo_BLACK;
        draw_strong_border(bmp, width, height, sides | 1, &c);
    } else {
        draw_strong_border(bmp, width, height, sides, nullptr);
    }
}

void paint_status(orvo_bitmap &bmp, const vital_stats &s, const status_layout &l,
                  const orvo_glyph_table *font, int border_sides, int flash_count) {
    bmp.Clear(orvo_BLACK);
    if (border_sides != 0)
        draw_bottom_mode_border(bmp, bmp.GetWidth(), bmp.GetHeight(), border_sides, flash_count);
    // Every bar is drawn before any tick, so a tick is never covered by a neighbouring bar.
    paint_labels(bmp, s, l, font);
    if (s.hp_bars_enabled) {
        const bar_spec bars[3] = {{l.hp_x, s.hp, s.hp_max, hp_fill, hp_edge},
                                  {l.mana_x, s.mana, s.mana_max, mana_fill, mana_edge},
                                  {l.move_x, s.move, s.move_max, move_fill, move_edge}};
        for (const bar_spec &b : bars) {
            draw_large_bar(bmp, b.x - 1, l.bars_y - 1, l.bar_width, l.bar_height,
                           scaled_bar_length(b.value, b.maximum, l.bar_width), b.fill, b.edge);
        }
        for (const bar_spec &b : bars)
            draw_ticks(bmp, b, l);
    }
    if (s.enemy_bar_enabled) {
        draw_large_bar(bmp, l.hp_x - 1, l.second_row_y - 1, l.bar_width, l.bar_height,
                       scaled_bar_length(s.enemy_percent, 100, l.bar_width), enemy_fill,
                       enemy_edge);
    }
    if (s.exp_display_enabled)
        paint_experience(bmp, s, l);
}

const char *status_tooltip(const vital_stats &s, const status_layout &l, int px, int py) {
    if (s.hp_bars_enabled) {
        // The enemy bar shares hp_x with the health bar but lies on the second row, so the row
        // decides which tooltip is shown.
        if (inside(px, py, l.hp_x, l.bars_y, l))
            return "Your current health.";
        if (inside(px, py, l.mana_x, l.bars_y, l))
            return "Your current mana.";
        if (inside(px, py, l.move_x, l.bars_y, l))
            return "Your current movement.";
    }
    if (s.enemy_bar_enabled && inside(px, py, l.hp_x, l.second_row_y, l))
        return "Your current enemy's health.";
    if (s.exp_display_enabled && inside(px, py, l.exp_x, l.second_row_y, l))
        return "Your accumulated experience towards your next level.";
    return nullptr;
}
