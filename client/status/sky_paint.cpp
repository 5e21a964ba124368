/*
 * Handles the sky bar without a window: it parses the "skystate" payload into a sky_state plus the
 * time text, picks a tooltip, fills a star table from the random generator and paints the picture.
 * paint_sky takes its minute from sky_state, its light from sky_light_at, and star positions and
 * colours from a sky_stars that generate_stars filled earlier. Sun, moon and stars sit on a field
 * twice the bar's width that shifts with the minute, and only its first half shows. The functions
 * share no state; the caller keeps the state and the stars between calls.
 */
#include "status/sky_paint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "util/nrandom.h"
#include "util/util.h"

namespace {

constexpr int minutes_per_day = 1440;
// Time text longer than this is cut to this many bytes.
constexpr int max_time_text = 7999;

const orvo_color edge_grey{160, 160, 160};

// The glow's strength from a ramp of 0..510: rising to 255, then falling.
int fold_glow(int g) {
    // For example, g = 300 gives 210, so a ramp of 0..510 rises to 255 at 255 and falls back to 0
    // at 510.
    return g > 255 ? 510 - g : g;
}

// Positions on the double-wide field wrap once past its right end.
std::int64_t wrap_field(std::int64_t x, int width) {
    // Only one width of 2w is taken off, and only when x is strictly greater, so x = 2w stays as
    // it is.
    return x > 2 * std::int64_t(width) ? x - 2 * std::int64_t(width) : x;
}

void draw_disc(orvo_bitmap &bmp, std::int64_t cx, int cy, int r, const orvo_color &rim,
               const orvo_color &core) {
    // Centres far outside the bar draw nothing either way; keep them in int.
    const int x = int(std::clamp<std::int64_t>(cx, -1000000, 1000000000));
    // The rim disc is one pixel larger and drawn first, so the core drawn over it leaves a
    // one-pixel ring in the rim colour.
    bmp.DrawFilledCircle(x, cy, r + 1, rim);
    bmp.DrawFilledCircle(x, cy, r, core);
}

} // namespace

int sky_minute_of_day(long long minutes) {
    // C++ keeps the sign of the dividend, so -1 % 1440 is -1 and the adjustment below turns it
    // into 1439; 1500 gives 60.
    long long r = minutes % minutes_per_day;
    if (r < 0)
        r += minutes_per_day;
    return int(r);
}

bool parse_skystate(const char *payload, skystate_message &out) {
    if (!payload)
        return false;
    int first_number = 0, minute = 0;
    const char *second = next_arg(payload);
    if (!second || !is_int(second, &first_number))
        return false;
    const char *third = next_arg(second);
    if (!third || !is_int(third, &minute))
        return false;
    // The flags come from the payload's first characters, one per flag, and reading stops at the
    // first character that is not '0' or '1'. Any flag not reached stays 0, so "1x..." sets only
    // outdoors.
    int flags[3] = {0, 0, 0};
    for (int i = 0; i < 3; i++) {
        const char c = payload[i];
        if (c != '0' && c != '1')
            break;
        flags[i] = c == '1';
    }
    out.sky.outdoors = flags[0];
    out.sky.sky_visible = flags[1];
    out.sky.overcast = flags[2];
    out.sky.first_number = first_number;
    out.sky.minute_of_day = sky_minute_of_day(minute);
    out.time_text.clear();
    // The time text runs from the fourth field to the first line feed, or to the end when there is
    // none. If there is no fourth field it stays empty.
    if (const char *fourth = next_arg(third)) {
        const char *end = std::strchr(fourth, '\n');
        const size_t n = end ? size_t(end - fourth) : std::strlen(fourth);
        out.time_text.assign(fourth, std::min<size_t>(n, max_time_text));
    }
    return true;
}

const char *sky_tooltip(const sky_state &s) {
    if (!s.sky_visible)
        return "You can't see the sky from here.";
    if (s.overcast)
        return s.outdoors ? "It is cloudy and overcast."
                          : "You can see the overcast sky from here.";
    return s.outdoors ? "The sky is clear." : "You can see the clear sky from here.";
}

void generate_stars(sky_stars &stars) {
    for (int i = 0; i < sky_stars::count; i++) {
        stars.x[i] = frand();
        stars.y[i] = frand();
        const int base = 192 + xrand(64);
        // A nonzero low pair of bits makes a star with blue strongest and green and red each
        // scaled down from the one before; otherwise red leads and green and blue follow.
        if (xrand() & 3) {
            stars.blue[i] = base;
            stars.green[i] = (3 * stars.blue[i] + xrand(stars.blue[i])) >> 2;
            stars.red[i] = (3 * stars.green[i] + xrand(stars.green[i])) >> 2;
        } else {
            stars.red[i] = base;
            stars.green[i] = (base + 3 * xrand(base)) >> 2;
            stars.blue[i] = (stars.green[i] + 3 * xrand(stars.green[i])) >> 2;
        }
    }
}

sky_light sky_light_at(int t, int l) {
    t = sky_minute_of_day(t);
    // From 1200 round to 359 the sky is black and the stars shine at the full brightness l.
    if (t < 360 || t >= 1200)
        return {orvo_color(0, 0, 0), l};
    if (t < 435 || t >= 1125) {
        // Over the 75 minutes at each end of the day the sky brightens, or darkens, in a straight
        // line. At t = 397 with l = 255, b = 255 * 37 / 75 = 125, which gives sky (41, 83, 125)
        // and star brightness 130.
        const int b = t < 435 ? l * (t - 360) / 75 : l * (1200 - t) / 75; // dawn, dusk
        return {orvo_color(b / 3, 2 * b / 3, b), l - b};
    }
    return {orvo_color(l / 3, 2 * l / 3, l), 0};
}

void paint_sky(orvo_bitmap &bmp, const sky_state &s, const sky_stars &stars) {
    if (!bmp.IsOk())
        return;
    const int w = bmp.GetWidth(), h = bmp.GetHeight();
    // Without sky the bar is black between two grey edge lines, and nothing else is drawn.
    if (!s.sky_visible) {
        bmp.Clear(orvo_BLACK);
        bmp.DrawLine(0, 0, 0, h, edge_grey);
        bmp.DrawLine(w - 1, 0, w - 1, h, edge_grey);
        return;
    }
    const bool dim = s.overcast || !s.outdoors;
    const int l = dim ? 208 : 255;
    const int t = sky_minute_of_day(s.minute_of_day);
    // The field moves by 2w over a whole day. With w = 200 at t = 720 the shift is 200, so
    // everything has moved half the field.
    const std::int64_t shift = 2 * std::int64_t(w) * t / minutes_per_day;
    const sky_light light = sky_light_at(t, l);
    const orvo_color &c = light.sky;
    bmp.Clear(c);

    // Sunrise glows at the left edge, sunset at the right.
    if (t >= 330 && t < 480) {
        const int g = fold_glow((t - 330) * 510 / 150);
        const orvo_color glow(std::max(c.red, g), std::max(c.green, g / 2),
                              std::max(c.blue, g / 3));
        bmp.DrawXGradientRectangle(0, 0, w / 8, h, glow, c);
    } else if (t >= 1050 && t < 1230) {
        const int g = fold_glow((1230 - t) * 510 / 180);
        const orvo_color glow(std::max(c.red, g), std::max(c.green, g / 2),
                              std::max(c.blue, g / 3));
        bmp.DrawXGradientRectangle(w - w / 8, 0, w - 1, h, c, glow);
    }

    const int star = dim ? light.star_brightness / 2 : light.star_brightness;
    for (int i = 0; i < sky_stars::count; i++) {
        // Each star sits at 2w times its x fraction, plus the shift, wrapped. Stars landing at w
        // or beyond are on the hidden half of the field and are skipped.
        const std::int64_t sx = wrap_field(std::int64_t(2.0f * (float(w) * stars.x[i])) + shift, w);
        if (sx >= w)
            continue;
        // A star never comes out darker than the sky behind it. Its stored colour is scaled by
        // star / l, which is halved again when dim.
        const orvo_color sc(std::max(c.red, star * stars.red[i] / l),
                            std::max(c.green, star * stars.green[i] / l),
                            std::max(c.blue, star * stars.blue[i] / l));
        bmp.DrawPixel(int(sx), int(2.0f * (stars.y[i] * float(h))), sc);
    }

    const int cy = h / 2, r = h / 5;
    // The sun and moon keep fixed offsets on the field. For w = 200 the sun's is 200 * 2052 / 1440
    // = 285. Because the shift can add almost 2w and wrap_field takes 2w off only once, a disc
    // centre can land beyond w and fall outside the bar.
    const std::int64_t sun = wrap_field(shift + std::int64_t(w) * 2052 / minutes_per_day, w);
    const std::int64_t moon = wrap_field(shift + std::int64_t(w) * 612 / minutes_per_day, w);
    if (dim) {
        draw_disc(bmp, sun, cy, r, orvo_color(208, 208, 208), orvo_color(224, 224, 224));
        draw_disc(bmp, moon, cy, r, orvo_GREY, orvo_LIGHT_GREY);
    } else {
        draw_disc(bmp, sun, cy, r, orvo_YELLOW, orvo_WHITE);
        draw_disc(bmp, moon, cy, r, orvo_LIGHT_GREY, orvo_WHITE);
    }
    bmp.DrawLine(0, 0, 0, h, orvo_WHITE);
    bmp.DrawLine(w - 1, 0, w - 1, h, orvo_WHITE);
}
