/*
 * Turns the "group" payload into member records and paints them as rows of bars. It also works out
 * the list's height from the text height and finds which member lies under the pointer. walk_rows
 * is the one place that decides where each row and the separator go, and both paint_group and
 * group_member_at walk through it, so painting and hit-testing agree on where a member is.
 * group_ysize adds up the same row heights on its own to size the window. draw_member_bars picks
 * the text and bar placement for one row, and draw_group_bar paints each bar.
 */
#include "status/group_paint.h"

#include <algorithm>
#include <cstring>

#include "gfx/orvo_glyph_table.h"
#include "util/util.h"

namespace {

// Cap on the bytes kept for a name, both marked and unmarked, and on the tooltip's length.
constexpr size_t max_name = 7999;

const orvo_color hp_fill{160, 0, 0}, hp_edge{255, 64, 128};
const orvo_color mana_fill{0, 64, 160}, mana_edge{64, 128, 255};
const orvo_color move_fill{192, 192, 0}, move_edge{255, 255, 128};

bool is_name_mark(char c) {
    return c == '-' || c == '.';
}

// A marked name runs to the end of the line or a carriage return; a mark
// right before that end closes the name and is not part of it.
std::string marked_name(const char *p) {
    std::string n;
    // Stops at the terminator, at a carriage return or once max_name bytes are taken, whichever
    // comes first.
    for (; *p && *p != '\r' && n.size() < max_name; p++) {
        // Looks one byte ahead: in "Bob." the '.' is followed by the end, so the name is "Bob". A
        // '.' inside a name, as in "B.o", is kept.
        if (is_name_mark(*p) && (p[1] == 0 || p[1] == '\r'))
            break;
        n += *p;
    }
    return n;
}

// Bars one above the other, a pixel apart; too low a row still gets bars of
// one pixel, then two apart.
struct stacked_bars {
    int height, step;
};
stacked_bars stack_bars(int height) {
    // A row height of 0 gives bars of height 1 placed 2 apart. A height of 6 gives bars of 6
    // placed 7 apart, so one blank pixel lies between bars.
    return height < 1 ? stacked_bars{1, 2} : stacked_bars{height, height + 1};
}

int row_height(const hpbar_display_data &m, const group_rows &rows) {
    return m.kind == 0 ? rows.plain : rows.small;
}

// Walks the rows as they are painted: f(index, top, height) for each
// member, with the separator before the first '-' member taken into
// account. sep(y) is told where the separator line goes.
template <typename Row, typename Sep>
void walk_rows(const std::vector<hpbar_display_data> &members, const group_rows &rows, Row row,
               Sep sep) {
    // Starts one pixel down, below the top border.
    int y = 1;
    bool separated = false;
    for (size_t i = 0; i < members.size(); i++) {
        const hpbar_display_data &m = members[i];
        // Only the first kind 2 member triggers this. If that member is the very first row, no
        // line is drawn but the 3-pixel gap is still added. With plain rows of 24, member 0 at y=1
        // moves y to 26; a kind 2 member next puts the line at 27 and its row at 30.
        if (m.kind == 2 && !separated) {
            separated = true;
            if (i > 0) {
                y += 1;
                sep(y);
            }
            y += 3;
        }
        const int r = row_height(m, rows);
        // A false from row ends the walk, which is how painting and hit-testing stop early.
        if (!row(int(i), y, r))
            return;
        y += r + 1;
    }
}

} // namespace

bool parse_group_line(const char *line, hpbar_display_data &out) {
    if (!line || !*line)
        return false;
    const char *end = std::strchr(line, '\n');
    // Only the text before the first line feed counts, so later members in the payload are not
    // read here.
    const std::string text(line, end ? size_t(end - line) : std::strlen(line));
    if (text.empty())
        return false;
    int v[6];
    const char *p = text.c_str();
    // The first integer is read at the start of the line; each later one comes after next_arg, and
    // any failure rejects the line.
    for (int i = 0; i < 6; i++) {
        if (i > 0)
            p = next_arg(p);
        if (!p || !is_int(p, &v[i]))
            return false;
    }
    hpbar_display_data m;
    m.hp = v[0];
    m.hp_max = v[1];
    m.mana = v[2];
    m.mana_max = v[3];
    m.move = v[4];
    m.move_max = v[5];
    // The name is optional; without it the member stays kind 0 with an empty name.
    if (const char *name = next_arg(p)) {
        if (is_name_mark(*name)) {
            // The leading mark is dropped from the name and only decides the kind.
            m.kind = *name == '-' ? 2 : 1;
            m.name = marked_name(name + 1);
        } else {
            // An unmarked name is taken as it stands up to the line feed, carriage return
            // included, cut to max_name.
            m.name.assign(name, std::min(std::strlen(name), max_name));
        }
    }
    // out is written only after every number has parsed, so a rejected line leaves it untouched.
    out = std::move(m);
    return true;
}

std::vector<hpbar_display_data> parse_group(const char *payload) {
    std::vector<hpbar_display_data> members;
    const char *p = payload;
    while (p && *p && int(members.size()) < max_group_members) {
        hpbar_display_data m;
        if (!parse_group_line(p, m))
            break;
        members.push_back(std::move(m));
        const char *nl = std::strchr(p, '\n');
        // A last line without a line feed ends the loop after it is parsed.
        p = nl ? nl + 1 : nullptr;
    }
    return members;
}

group_rows group_rows_for_text_height(int t) {
    group_rows r;
    // A text height of 15 gives small 13 and plain 24, the same as the defaults. Very small fonts
    // are held at 1.
    r.small = std::max(1, t - 2);
    r.plain = std::max(1, 2 * t - 6);
    return r;
}

int group_ysize(const std::vector<hpbar_display_data> &members, const group_rows &rows) {
    if (members.empty())
        return 1;
    std::int64_t plain = 0, small = 0;
    for (const hpbar_display_data &m : members)
        (m.kind == 0 ? plain : small)++;
    const std::int64_t h =
        plain * (rows.plain + 1) + small * (rows.small + 1) + 1 + (small > 0 ? 6 : 0);
    // Counting in 64 bits and capping at one million keeps huge row heights from overflowing the
    // int return.
    return int(std::min<std::int64_t>(h, 1000000));
}

void draw_group_bar(orvo_bitmap &bmp, const orvo_color &fill, const orvo_color &edge,
                    std::int64_t value, std::int64_t maximum, int x, int y, int w, int h,
                    int direction, bool framed) {
    // With w=50, value 30 and maximum 60 the fill is 25 pixels. A maximum of 0 counts as 1, so
    // value 5 gives 250, clamped to 50. A negative value gives 0.
    const std::int64_t v64 = std::clamp<std::int64_t>(
        std::int64_t(w) * value / std::max<std::int64_t>(maximum, 1), 0, std::max(w, 0));
    const int v = int(v64);
    const orvo_color frame = framed ? orvo_GREY : orvo_DARK_GREY;
    const int bottom = y - 1 + h;
    if (framed) {
        // A framed bar also gets a line across its middle, one pixel in from each side.
        const int m = y + h / 2 - 1;
        bmp.DrawLine(x + 1, m, x + w - 2, m, frame);
    }
    // An empty bar shows no fill and no edge (a reversed rectangle would
    // paint one anyway); nor does a bar too low to have an inside.
    if (direction == 1) {
        // e is the last filled column; the fill covers x through x+v-1.
        const int e = x - 1 + v;
        if (v > 0) {
            // The fill sits inside between the top edge line and the bottom row, so it needs at
            // least 3 rows of height.
            if (h >= 3)
                bmp.DrawFilledRectangle(x, y + 1, e, y + h - 2, fill);
            bmp.DrawLine(x, y, e, y, edge);
            bmp.DrawPixel(e, y, orvo_BLACK);
        }
        // An unframed bar gets a line on its left and one along its bottom, and none on its right.
        if (!framed) {
            bmp.DrawLine(x - 1, y - 1, x - 1, bottom, frame);
            bmp.DrawLine(x, bottom, x + w - 2, bottom, frame);
            return;
        }
        if (v > 0)
            bmp.DrawPixel(e, y + h - 2, orvo_BLACK);
        bmp.DrawLine(x - 1, y - 1, x - 1, bottom, frame);
        bmp.DrawLine(x - 1 + w, y - 1, x - 1 + w, bottom, frame);
        return;
    }
    // s is the first filled column, so a right-filling bar always ends at x+w-1.
    const int s = x + w - v;
    if (v > 0) {
        if (h >= 3)
            bmp.DrawFilledRectangle(s, y + 1, s + v - 1, y + h - 2, fill);
        bmp.DrawLine(s, y, x + w - 1, y, edge);
        bmp.DrawPixel(s, y, orvo_BLACK);
    }
    if (!framed) {
        bmp.DrawLine(x + w, y - 1, x + w, bottom, frame);
        bmp.DrawLine(x + 1, bottom, x + w - 1, bottom, frame);
        return;
    }
    if (v > 0)
        bmp.DrawPixel(s, y + h - 2, orvo_BLACK);
    bmp.DrawLine(x, y - 1, x, bottom, frame);
    bmp.DrawLine(x + w, y - 1, x + w, bottom, frame);
}

void draw_member_bars(orvo_bitmap &bmp, const hpbar_display_data &m, int x, int y, int w, int h,
                      const group_look &look, const orvo_glyph_table *font) {
    int tw = 0, th = 0;
    if (font)
        font->GetTextSize(m.name.c_str(), &tw, &th);
    const int style = look.style;
    // Bar width b. In style 1 the three stacked bars share a column beside the name; otherwise
    // three bars with 3-pixel gaps fit across the row. For w=98 that is (686-21)/16-3 = 38 in
    // style 1, or 95/3-3 = 28 otherwise. It is never below 1.
    const int b = std::max(1, style == 1 ? (7 * w - 21) / 16 - 3 : (w - 3) / 3 - 3);
    const int centred = std::max(1, y + (h - th) / 2);
    const int centred_low = std::max(1, y + 1 + (h - th) / 2);
    int tx, ty;
    // In style 1 the name sits right of the bar column and is centred one pixel low. A kind 1 or 2
    // member filling from the left falls to the last case instead.
    if (style == 1 && (look.direction != 1 || m.kind == 0)) {
        tx = b + 6;
        ty = centred_low;
    } else if (m.kind == 0) {
        // A plain horizontal row puts the name at the top, left at 3 or flush right.
        tx = look.direction == 1 ? 3 : w - tw;
        ty = y;
    } else {
        tx = look.direction == 1 ? b + 6 : std::max(b + 6, w - tw);
        ty = centred;
    }
    bmp.RenderTextTransparent(font, m.name.c_str(), tx, ty, orvo_WHITE);

    const int xp = x + 3, dir = look.direction;
    if (m.kind == 0 && style == 1) {
        // A plain vertical row of height 24 gives bars of (24-4)/3 = 6, placed 7 apart, starting 2
        // pixels down.
        const stacked_bars st = stack_bars((h - 4) / 3);
        const int bh = st.height, step = st.step;
        const int yt = std::max(1, y + 2);
        draw_group_bar(bmp, hp_fill, hp_edge, m.hp, m.hp_max, xp, yt, b, bh, dir, false);
        draw_group_bar(bmp, mana_fill, mana_edge, m.mana, m.mana_max, xp, yt + step, b, bh, dir,
                       false);
        draw_group_bar(bmp, move_fill, move_edge, m.move, m.move_max, xp, yt + 2 * step, b, bh, dir,
                       false);
    } else if (m.kind == 0) {
        const int bh = std::max(1, h / 4);
        // Horizontal bars sit along the bottom of the row: h=24 gives height 6 starting at y+15,
        // side by side b+3 apart.
        const int yt = std::max(1, y + h - (3 * bh) / 2);
        draw_group_bar(bmp, hp_fill, hp_edge, m.hp, m.hp_max, xp, yt, b, bh, dir, true);
        draw_group_bar(bmp, mana_fill, mana_edge, m.mana, m.mana_max, xp + b + 3, yt, b, bh, dir,
                       true);
        draw_group_bar(bmp, move_fill, move_edge, m.move, m.move_max, xp + 2 * (b + 3), yt, b, bh,
                       dir, true);
    } else {
        // Kind 1 and 2 rows show only hp and move. A height of 13 gives bars of 5, placed 6 apart.
        const stacked_bars st = stack_bars((h - 3) / 2);
        const int bh = st.height, step = st.step;
        const int yt = std::max(1, y + 1);
        draw_group_bar(bmp, hp_fill, hp_edge, m.hp, m.hp_max, xp, yt, b, bh, dir, false);
        draw_group_bar(bmp, move_fill, move_edge, m.move, m.move_max, xp, yt + step, b, bh, dir,
                       false);
    }
}

void paint_group(orvo_bitmap &bmp, const std::vector<hpbar_display_data> &members,
                 const group_look &look, const orvo_glyph_table *font) {
    const int w = bmp.GetWidth(), h = bmp.GetHeight();
    // Clearing first and drawing the border last lets the border cover any row edges.
    bmp.Clear(orvo_BLACK);
    walk_rows(
        members, look.rows,
        [&](int i, int top, int r) {
            // Rows are walked top-down, so once one starts below the bitmap, every later one does
            // too.
            if (top > h)
                return false; // the rest lies below the window
            // Rows are inset one pixel on each side, inside the border.
            draw_member_bars(bmp, members[size_t(i)], 1, top, w - 2, r, look, font);
            return true;
        },
        [&](int y) { bmp.DrawLine(2, y, w - 3, y, look.border); });
    draw_thin_border(bmp, look.border, w, h);
}

int group_member_at(const std::vector<hpbar_display_data> &members, const group_rows &rows,
                    int py) {
    int found = -1;
    walk_rows(
        members, rows,
        [&](int i, int top, int r) {
            // The range includes top+r, the gap pixel under the row, and the first match wins.
            if (py >= top && py <= top + r) {
                found = i;
                return false;
            }
            return true;
        },
        [](int) {});
    return found;
}

std::string group_tooltip(const hpbar_display_data &m) {
    std::string tip = "Status for group member '" + m.name + "'";
    // Cuts bytes, so a long name can end up split in the middle of a multibyte character.
    if (tip.size() > max_name)
        tip.resize(max_name);
    return tip;
}
