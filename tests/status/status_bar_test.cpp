// The status bar, its sky and the group display without windows: payloads,
// hostile ones included, the sky at minutes of the day as pixels, the bar's
// layout and tooltips, and the group's rows and bars.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/orvo_glyph_table.h"
#include "raster_text.h"
#include "status/group_paint.h"
#include "status/sky_paint.h"
#include "status/status_bar_paint.h"
#include "util/nrandom.h"

namespace {

// Every printable character a solid w x h block; the space blank.
orvo_glyph_table block_font(int w, int h) {
    // Every glyph from first_glyph to last_glyph is a solid block with ink 255, and the space has
    // ink 0. Text then paints as countable rectangles whose width is the number of characters
    // times w.
    orvo_glyph_table t;
    for (int c = orvo_glyph_table::first_glyph; c <= orvo_glyph_table::last_glyph; c++)
        t.set_glyph(c, solid_glyph(w, h, c == ' ' ? 0 : 255));
    return t;
}

// Colours are compared as text so that a failing expectation prints readable triples.
std::string rgb(const orvo_color &c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// ---------------------------------------------------------------- sky

TEST(skystate, payloads_to_flags_numbers_and_time) {
    const std::string long_text(15000, 'x');
    const struct {
        std::string payload;
        bool ok;
        int outdoors, visible, overcast, first, minute;
        std::string text;
    } cases[] = {
        {"110 5 720 6:00 pm", true, 1, 1, 0, 5, 720, "6:00 pm"},
        {"011 5 720 noon\nnext line", true, 0, 1, 1, 5, 720, "noon"},
        {"0 5 720", true, 0, 0, 0, 5, 720, ""},
        {"1x1 +3 4 t", true, 1, 0, 0, 3, 4, "t"},
        {"111 5 -1 late", true, 1, 1, 1, 5, 1439, "late"},
        {"111 5 1439", true, 1, 1, 1, 5, 1439, ""},
        {"111 5 1440", true, 1, 1, 1, 5, 0, ""},
        {"111 5 2000000000", true, 1, 1, 1, 5, 1280, ""},
        {"111 5 99999999999999999", true, 1, 1, 1, 5, 127, ""},   // saturates to INT_MAX
        {"111 5 -99999999999999999", true, 1, 1, 1, 5, 1312, ""}, // INT_MIN
        {"111 5 720 " + long_text, true, 1, 1, 1, 5, 720, std::string(7999, 'x')},
        {"111 5 dusk", false, 0, 0, 0, 0, 0, ""},
        {"111 x 5", false, 0, 0, 0, 0, 0, ""},
        {"111 5", false, 0, 0, 0, 0, 0, ""},
        {"111", false, 0, 0, 0, 0, 0, ""},
        {"", false, 0, 0, 0, 0, 0, ""},
        {long_text, false, 0, 0, 0, 0, 0, ""},
    };
    // Minutes wrap into 0..1439: -1 becomes 1439, 1440 becomes 0, and 2000000000 becomes 1280.
    // Out-of-range numbers saturate before wrapping, so INT_MAX gives 127 and INT_MIN gives -128 +
    // 1440 = 1312. The time text is the rest of the line, cut at a line feed and capped at 7999
    // characters. A missing or non-numeric field, an empty payload or a null one returns false and
    // leaves the message untouched.
    for (const auto &c : cases) {
        skystate_message m;
        m.time_text = "before";
        ASSERT_EQ(parse_skystate(c.payload.c_str(), m), c.ok) << c.payload.substr(0, 40);
        if (!c.ok) {
            EXPECT_EQ(m.time_text, "before"); // nothing changes
            continue;
        }
        EXPECT_EQ(m.sky.outdoors, c.outdoors) << c.payload.substr(0, 40);
        EXPECT_EQ(m.sky.sky_visible, c.visible) << c.payload.substr(0, 40);
        EXPECT_EQ(m.sky.overcast, c.overcast) << c.payload.substr(0, 40);
        EXPECT_EQ(m.sky.first_number, c.first) << c.payload.substr(0, 40);
        EXPECT_EQ(m.sky.minute_of_day, c.minute) << c.payload.substr(0, 40);
        EXPECT_EQ(m.time_text, c.text) << c.payload.substr(0, 40);
    }
    skystate_message m;
    EXPECT_FALSE(parse_skystate(nullptr, m));
}

TEST(skystate, tooltips) {
    const struct {
        int outdoors, visible, overcast;
        const char *tip;
    } cases[] = {
        {1, 0, 1, "You can't see the sky from here."},
        {1, 1, 1, "It is cloudy and overcast."},
        {0, 1, 1, "You can see the overcast sky from here."},
        {1, 1, 0, "The sky is clear."},
        {0, 1, 0, "You can see the clear sky from here."},
    };
    // Outdoors with the sky hidden gives "can't see" whatever the weather. When indoors the sky is
    // only visible "from here", overcast or clear.
    for (const auto &c : cases) {
        sky_state s;
        s.outdoors = c.outdoors;
        s.sky_visible = c.visible;
        s.overcast = c.overcast;
        EXPECT_STREQ(sky_tooltip(s), c.tip);
    }
}

TEST(sky, colour_and_star_brightness_through_the_day) {
    const struct {
        int minute, brightness;
        orvo_color sky;
        int stars;
    } cases[] = {
        {0, 255, {0, 0, 0}, 255},        {359, 255, {0, 0, 0}, 255},
        {397, 255, {41, 83, 125}, 130},  {434, 255, {83, 167, 251}, 4},
        {720, 255, {85, 170, 255}, 0},   {720, 208, {69, 138, 208}, 0},
        {1162, 255, {43, 86, 129}, 126}, {1200, 255, {0, 0, 0}, 255},
        {-1, 255, {0, 0, 0}, 255},       {2000000000, 255, {0, 0, 0}, 255},
    };
    // Before 6:00 (359) the sky is black and the stars are at 255. Dawn brightens the sky and
    // fades the stars until noon's (85, 170, 255) with no stars. Brightness 208 scales each
    // channel and truncates: 85·208/255 = 69.3 → 69, 170·208/255 = 138.7 → 138. Minutes out of
    // range wrap to night first.
    for (const auto &c : cases) {
        const sky_light l = sky_light_at(c.minute, c.brightness);
        EXPECT_EQ(rgb(l.sky), rgb(c.sky)) << c.minute;
        EXPECT_EQ(l.star_brightness, c.stars) << c.minute;
    }
}

// A field of stars all off the bar but one.
sky_stars one_star(float x, float y, orvo_color c) {
    sky_stars s;
    for (int i = 0; i < sky_stars::count; i++) {
        s.x[i] = 0.9f; // beyond the visible half at midnight
        s.y[i] = 0.9f;
    }
    s.x[0] = x;
    s.y[0] = y;
    s.red[0] = c.red;
    s.green[0] = c.green;
    s.blue[0] = c.blue;
    return s;
}

sky_state sky_at(int minute, int outdoors, int visible, int overcast) {
    sky_state s;
    s.outdoors = outdoors;
    s.sky_visible = visible;
    s.overcast = overcast;
    s.minute_of_day = minute;
    return s;
}

// Row 5 of a 48 x 10 bar: the disc of radius 2 (rim 3) at column 20.
std::string middle_row(const orvo_bitmap &b, const palette &p) {
    // Copies row 5 into a one-pixel-high bitmap so to_text gives a single line, and pop_back
    // removes the line feed to_text ends each row with.
    orvo_bitmap row(b.GetWidth(), 1);
    for (int x = 0; x < b.GetWidth(); x++)
        row.set_pixel(x, 0, b.get_pixel(x, 5));
    std::string t = to_text(row, p);
    t.pop_back();
    return t;
}

TEST(sky, sun_at_noon_moon_at_midnight_and_a_star) {
    const sky_stars stars = one_star(0.25f, 0.3f, orvo_color(200, 220, 250));
    orvo_bitmap b(48, 10);

    // Noon: the sun at 612/1440 of the width, the sky day blue, the star
    // drowned in daylight.
    paint_sky(b, sky_at(720, 1, 1, 0), stars);
    const palette day = {{'#', orvo_WHITE}, {'Y', orvo_YELLOW}, {'-', orvo_color(85, 170, 255)}};
    // The white border is at columns 0 and 47. The disc centred on column 20 has a white core over
    // 18..22 and a yellow rim at 17 and 23.
    EXPECT_EQ(middle_row(b, day), "#----------------Y#####Y-----------------------#");
    EXPECT_EQ(rgb(b.get_color(24, 6)), "85,170,255");

    // Midnight: the moon in the same place, the star at full brightness at
    // (2 x 48 x 0.25, 2 x 10 x 0.3).
    paint_sky(b, sky_at(0, 1, 1, 0), stars);
    const palette night = {{'#', orvo_WHITE}, {'m', orvo_LIGHT_GREY}, {'.', orvo_BLACK}};
    EXPECT_EQ(middle_row(b, night), "#................m#####m.......................#");
    EXPECT_EQ(rgb(b.get_color(24, 6)), "200,220,250");

    // Overcast: dimmed to 208 and the star at half of that.
    paint_sky(b, sky_at(0, 1, 1, 1), stars);
    const palette dim = {
        {'#', orvo_WHITE}, {'m', orvo_GREY}, {'c', orvo_LIGHT_GREY}, {'.', orvo_BLACK}};
    EXPECT_EQ(middle_row(b, dim), "#................mcccccm.......................#");
    EXPECT_EQ(rgb(b.get_color(24, 6)), "100,110,125");

    // No sky: black with grey edges, nothing else.
    paint_sky(b, sky_at(0, 1, 0, 0), stars);
    const palette none = {{'g', orvo_color(160, 160, 160)}, {'.', orvo_BLACK}};
    EXPECT_EQ(middle_row(b, none), "g..............................................g");
    EXPECT_EQ(rgb(b.get_color(24, 6)), "0,0,0");
}

TEST(sky, dawn_glows_at_the_left_and_any_minute_count_is_a_time_of_day) {
    const sky_stars stars = one_star(0.9f, 0.9f, orvo_WHITE);
    // The only star is placed off the bar, so the pixels checked show the sky alone.
    orvo_bitmap dawn(48, 10);
    paint_sky(dawn, sky_at(397, 1, 1, 0), stars);
    // Glow (227, 113, 125) fading into the dawn sky (41, 83, 125) by W / 8.
    EXPECT_GT(dawn.get_color(1, 1).red, 150);
    EXPECT_EQ(rgb(dawn.get_color(7, 1)), "41,83,125");

    // -1 and 1439, 1440 and 0, 2 000 000 000 and 1280 paint the same.
    const int same[][2] = {{-1, 1439}, {1440, 0}, {2000000000, 1280}, {INT_MIN, 1312}};
    for (const auto &p : same) {
        orvo_bitmap a(48, 10), b(48, 10);
        paint_sky(a, sky_at(p[0], 1, 1, 0), stars);
        paint_sky(b, sky_at(p[1], 1, 1, 0), stars);
        EXPECT_EQ(to_text(a), to_text(b)) << p[0];
    }
    // Bars of one pixel and empty bitmaps draw without fault.
    for (int minute : {0, 397, 720, 1162}) {
        // No expectations here: this only checks that painting one-pixel, empty and one-row
        // bitmaps completes at each phase of the day.
        orvo_bitmap thin(1, 1), empty(0, 0), flat(1920, 1);
        paint_sky(thin, sky_at(minute, 1, 1, 0), stars);
        paint_sky(empty, sky_at(minute, 1, 1, 0), stars);
        paint_sky(flat, sky_at(minute, 0, 1, 1), stars);
    }
}

TEST(sky, stars_are_bluish_or_reddish_from_the_shared_generator) {
    // generate_stars draws from the shared system_random_generator, so seeding it with 42 twice
    // must give identical fields.
    system_random_generator.init(42);
    sky_stars a;
    generate_stars(a);
    system_random_generator.init(42);
    sky_stars b;
    generate_stars(b);
    int bluish = 0;
    for (int i = 0; i < sky_stars::count; i++) {
        ASSERT_GE(a.x[i], 0.0f);
        ASSERT_LT(a.x[i], 1.0f);
        ASSERT_GE(a.y[i], 0.0f);
        ASSERT_LT(a.y[i], 1.0f);
        EXPECT_EQ(a.x[i], b.x[i]);
        EXPECT_EQ(a.red[i], b.red[i]);
        // Each star's brighter channel, red or blue, lies in 192..255. A bluish star orders red ≤
        // green ≤ blue and a reddish one the reverse, so green always sits between the other two.
        const int top = std::max(a.red[i], a.blue[i]);
        EXPECT_GE(top, 192);
        EXPECT_LE(top, 255);
        if (a.blue[i] == top) {
            bluish++;
            EXPECT_LE(a.red[i], a.green[i]);
            EXPECT_LE(a.green[i], a.blue[i]);
        } else {
            EXPECT_LE(a.blue[i], a.green[i]);
            EXPECT_LE(a.green[i], a.red[i]);
        }
    }
    EXPECT_GT(bluish, 120); // three in four
    EXPECT_LT(bluish, 185);
}

// ---------------------------------------------------------------- status bar

TEST(status_bar, ping_average_of_the_last_four) {
    ping_average p;
    const int averages[] = {100, 150, 200, 250, 350};
    // The average covers the newest four samples. After 100..500 the oldest is dropped: (200 + 300
    // + 400 + 500) / 4 = 350, and count stays at 4.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(p.record(100 * (i + 1)), averages[i]);
    EXPECT_EQ(p.count, 4);
    ping_average big;
    for (int i = 0; i < 6; i++)
        big.record(INT_MAX);
    // Six INT_MAX samples still average INT_MAX, so the sum of four of them must not wrap.
    EXPECT_EQ(big.average, INT_MAX);
}

TEST(status_bar, icons_payloads) {
    const struct {
        const char *payload;
        const char *flags;
    } cases[] = {{"10001", "10001"}, {"1", "10000"},          {"", "00000"},    {nullptr, "00000"},
                 {"2x1", "00100"},   {"11111extra", "11111"}, {"0111", "01110"}};
    status_bar_state s;
    for (const auto &c : cases) {
        // All flags are set first, so a flag the payload fails to reset would show. Each of the
        // five flags is '1' → 1, and any other character, a missing one or a null payload gives 0.
        // Characters past the fifth are ignored.
        for (int &f : s.icons)
            f = 1;
        s.update_icons(c.payload);
        std::string got;
        for (int f : s.icons)
            got += f ? '1' : '0';
        EXPECT_EQ(got, c.flags) << (c.payload ? c.payload : "(null)");
    }
}

TEST(status_bar, layout_wide_and_too_narrow) {
    const orvo_glyph_table font = block_font(7, 12);
    status_bar_layout l;
    // At width 600 with 7-pixel glyphs the layout is built from the right. lock_x = 600 − 21 =
    // 579. ping_right is 10 pixels left of that, at 569, and ping_x = 569 − 8·7 = 513. time_right
    // is 503 and time_left = 503 − 56 = 447. The sky fills 100..437, so sky_w = 447 − 10 − 100 =
    // 337. text_y = (21 − 12) / 2 = 4, truncated.
    layout_status_bar(l, 600, 21, &font, 21);
    EXPECT_EQ(l.right_end, 600);
    EXPECT_EQ(l.lock_x, 579);
    EXPECT_EQ(l.text_y, 4);
    EXPECT_EQ(l.ping_right, 569);
    EXPECT_EQ(l.ping_x, 513);
    EXPECT_EQ(l.time_right, 503);
    EXPECT_EQ(l.time_left, 447);
    EXPECT_EQ(l.sky_x, 100);
    EXPECT_EQ(l.sky_y, 1);
    EXPECT_EQ(l.sky_w, 337);
    EXPECT_EQ(l.sky_h, 19);

    // Narrower than its parts: a 21-pixel sky, the rest pushed off the edge.
    layout_status_bar(l, 200, 21, &font, 21);
    EXPECT_EQ(l.sky_w, 21);
    EXPECT_EQ(l.time_left, 131);
    EXPECT_EQ(l.time_right, 187);
    EXPECT_EQ(l.ping_x, 197);
    EXPECT_EQ(l.ping_right, 253);
    EXPECT_EQ(l.lock_x, 263);
    EXPECT_EQ(l.right_end, 284);
    // With no font and zero width the layout still gives the sky its 21 pixels.
    layout_status_bar(l, 0, 0, nullptr, 21); // no font, no room: no fault
    EXPECT_EQ(l.sky_w, 21);
}

TEST(status_bar, tooltips_along_the_bar) {
    const orvo_glyph_table font = block_font(7, 12);
    status_bar_layout l;
    layout_status_bar(l, 600, 21, &font, 21);
    status_bar_state s;
    s.update_icons("10001");
    const char *ping = "This is the round trip server ping time.\nValues above 500 ms indicate "
                       "network lag.";
    const struct {
        int px;
        bool locked;
        const char *tip;
    } cases[] = {
        {2, false, "You are not wielding anything."},
        {19, false, "You are not wielding anything."},
        {25, false, nullptr}, // the second icon is not shown
        {80, false, "Spell 'sickening touch'"},
        {300, false, nullptr},
        {513, false, ping},
        {569, false, ping},
        {447, false, "This is the in-game time of day."},
        {590, true, "Scrolling is locked (click to unlock)."},
        {590, false, nullptr},
    };
    // Icon tips exist only for icons the flags show, so the hidden second icon at x 25 has none.
    // The ping tip covers ping_x to ping_right inclusive (513 and 569), and the padlock tip
    // appears only while scrolling is locked.
    for (const auto &c : cases) {
        const char *tip = status_bar_tooltip(s, l, c.px, c.locked);
        EXPECT_STREQ(tip ? tip : "(none)", c.tip ? c.tip : "(none)") << c.px;
    }
    // The lock area runs from lock_x to the right end inclusive: 579 and 600 are on it, 578 is
    // not.
    EXPECT_TRUE(status_bar_on_lock(l, 579));
    EXPECT_TRUE(status_bar_on_lock(l, 600));
    EXPECT_FALSE(status_bar_on_lock(l, 578));
}

TEST(status_bar, picture_of_ping_time_padlock_and_icons) {
    const orvo_glyph_table font = block_font(2, 3);
    status_bar_layout l;
    // A 2×3 font and a 4×4 padlock on a 200×8 bar. The two-character time "ab" is 4 pixels wide
    // and ends at time_right, so time_right − 4 … time_right − 1 are lit and the pixels on either
    // side are black.
    layout_status_bar(l, 200, 8, &font, 4);
    status_bar_state s;
    s.time_text = "ab";
    s.time_colour = orvo_LIGHT_GREY;
    s.update_icons("01");
    orvo_bitmap lock(4, 4), icon(3, 3);
    lock.Clear(orvo_RED);
    icon.Clear(orvo_BLUE);
    status_bar_images images;
    images.lock = &lock;
    for (auto &i : images.icons)
        i = &icon;

    orvo_bitmap b(200, 8);
    paint_status_bar(b, s, l, &font, false, images, 0, 0);
    // The time ends at time right (full ink blends to one step below the
    // colour); no ping yet; no padlock while following.
    EXPECT_EQ(rgb(b.get_color(l.time_right - 4, l.text_y)), "191,191,191");
    EXPECT_EQ(rgb(b.get_color(l.time_right - 1, l.text_y)), "191,191,191");
    EXPECT_EQ(rgb(b.get_color(l.time_right, l.text_y)), "0,0,0");
    EXPECT_EQ(rgb(b.get_color(l.time_right - 5, l.text_y)), "0,0,0");
    EXPECT_EQ(rgb(b.get_color(l.ping_right - 1, l.text_y)), "0,0,0");
    EXPECT_EQ(rgb(b.get_color(l.lock_x, 0)), "0,0,0");
    // Only the second icon, at 2 + 18, 2.
    EXPECT_EQ(rgb(b.get_color(2, 2)), "0,0,0");
    // Opaque pictures lose one step in the alpha product.
    EXPECT_EQ(rgb(b.get_color(20, 2)), "0,0,254");
    EXPECT_EQ(rgb(b.get_color(22, 4)), "0,0,254");

    // With a 42 ms sample the ping text "   42 ms" starts with three spaces. With 2-pixel glyphs
    // its first ink is at ping_x + 6, and true in the next call paints the padlock.
    s.ping.record(42);
    paint_status_bar(b, s, l, &font, true, images, 0, 0);
    // "   42 ms": green from the fourth character on, the padlock in place.
    EXPECT_EQ(rgb(b.get_color(l.ping_x, l.text_y)), "0,0,0");
    EXPECT_EQ(rgb(b.get_color(l.ping_x + 6, l.text_y)), "0,254,0");
    EXPECT_EQ(rgb(b.get_color(l.lock_x, 0)), "254,0,0");
    EXPECT_EQ(rgb(b.get_color(l.lock_x + 3, 3)), "254,0,0");

    // Missing pictures are skipped.
    paint_status_bar(b, s, l, nullptr, true, status_bar_images(), 15, 3);
}

// ---------------------------------------------------------------- group

std::string members_text(const std::vector<hpbar_display_data> &ms) {
    std::string out;
    for (const hpbar_display_data &m : ms) {
        // Each member is printed as its three current/maximum pairs, its kind and its name in
        // quotes, so one string comparison covers every field.
        out += std::to_string(m.hp) + "/" + std::to_string(m.hp_max) + " " +
               std::to_string(m.mana) + "/" + std::to_string(m.mana_max) + " " +
               std::to_string(m.move) + "/" + std::to_string(m.move_max) + " k" +
               std::to_string(m.kind) + " '" + m.name + "'|";
    }
    return out;
}

TEST(group, payloads_to_members) {
    const struct {
        std::string payload;
        std::string members;
    } cases[] = {
        {"30 40 10 20 50 60 Bryn", "30/40 10/20 50/60 k0 'Bryn'|"},
        {"1 2 3 4 5 6 A\n1 2 3 4 5 6 B\n1 2 3 4 5 C\n1 2 3 4 5 6 D",
         "1/2 3/4 5/6 k0 'A'|1/2 3/4 5/6 k0 'B'|"},
        {"", ""},
        {"\n1 2 3 4 5 6 A", ""},
        {"1 2 3 4 5 6 -Bryn-\r\n1 2 3 4 5 6 .Mr. T.\r\n1 2 3 4 5 6 Plain\r\n",
         "1/2 3/4 5/6 k2 'Bryn'|1/2 3/4 5/6 k1 'Mr. T'|1/2 3/4 5/6 k0 'Plain\r'|"},
        {"1 2 3 4 5 6", "1/2 3/4 5/6 k0 ''|"},
        {"1 2 3 4 5 6   ", "1/2 3/4 5/6 k0 ''|"},
        {"1 2 3 4 5 6 -", "1/2 3/4 5/6 k2 ''|"},
        {"1 2 3 4 5 x Name", ""},
        {"1 2 3 4 5\n6 Name", ""}, // a line's numbers never come from the next
        {"-5 +3 0 0 99999999999 -99999999999 Big", "-5/3 0/0 2147483647/-2147483648 k0 'Big'|"},
    };
    // Parsing stops at the first line without six numbers and a name, keeping the members read
    // before it. So C and D are lost, and an empty first line gives nothing. A name in dashes is
    // kind 2 and one starting with a dot is kind 1, with the marks removed. An unmarked name keeps
    // its CR. Numbers accept '+' and saturate to the int limits.
    for (const auto &c : cases)
        EXPECT_EQ(members_text(parse_group(c.payload.c_str())), c.members) << c.payload;
    EXPECT_TRUE(parse_group(nullptr).empty());

    std::string crowd;
    for (int i = 0; i < 1200; i++)
        crowd += "1 2 3 4 5 6 member" + std::to_string(i) + "\n";
    // The 1200 lines are capped at max_group_members, and names, marked or not, at 7999
    // characters.
    EXPECT_EQ(parse_group(crowd.c_str()).size(), size_t(max_group_members));
    const std::string long_name = "1 2 3 4 5 6 " + std::string(15000, 'n');
    EXPECT_EQ(parse_group(long_name.c_str()).at(0).name.size(), 7999u);
    const std::string long_marked = "1 2 3 4 5 6 -" + std::string(15000, 'n') + "-";
    EXPECT_EQ(parse_group(long_marked.c_str()).at(0).name.size(), 7999u);
}

TEST(group, heights_and_rows_under_the_pointer) {
    const std::vector<hpbar_display_data> ms =
        parse_group("1 2 3 4 5 6 Lead\n1 2 3 4 5 6 -Pet-\n1 2 3 4 5 6 -Horse-");
    const group_rows rows;
    // Three members with default rows take 60 pixels, and an empty group still takes 1. A text
    // height of 13 gives rows of 11 and 20, and a height of 0 gives rows of 1 and 1 rather than 0.
    EXPECT_EQ(group_ysize(ms, rows), 60);
    EXPECT_EQ(group_ysize({}, rows), 1);
    const group_rows from_font = group_rows_for_text_height(13);
    EXPECT_EQ(from_font.small, 11);
    EXPECT_EQ(from_font.plain, 20);
    const group_rows no_font = group_rows_for_text_height(0);
    EXPECT_EQ(no_font.small, 1);
    EXPECT_EQ(no_font.plain, 1);

    // Lead 1..25, a gap and the separator, Pet 30..43, Horse 44..57.
    const struct {
        int py, member;
    } at[] = {{0, -1}, {1, 0},  {25, 0}, {26, -1}, {29, -1}, {30, 1},
              {43, 1}, {44, 2}, {57, 2}, {58, -1}, {-5, -1}};
    // Rows outside every member answer -1: the top edge at 0, the gap and separator at 26..29, 58
    // past the last member, and negative y.
    for (const auto &a : at)
        EXPECT_EQ(group_member_at(ms, rows, a.py), a.member) << a.py;
    EXPECT_EQ(group_tooltip(ms[1]), "Status for group member 'Pet'");
    hpbar_display_data long_one;
    long_one.name.assign(7999, 'n');
    // The tooltip is capped at 7999 characters in total, so the text around a 7999-character name
    // does not make it longer.
    EXPECT_EQ(group_tooltip(long_one).size(), 7999u);
}

const palette bar_palette = {{'.', orvo_BLACK},
                             {'f', orvo_color(160, 0, 0)},
                             {'e', orvo_color(255, 64, 128)},
                             {'g', orvo_GREY},
                             {'d', orvo_DARK_GREY}};

std::string bar(int64_t value, int64_t maximum, int direction, bool framed) {
    orvo_bitmap b(12, 6);
    b.Clear(orvo_BLACK);
    // The bar sits at (2, 1), 8 pixels wide and 4 high, in a 12×6 bitmap. 5 of 10 fills 8·5/10 = 4
    // columns with the fill colour, and the edge colour's top row is one column shorter. Direction
    // 2 mirrors it from the right.
    draw_group_bar(b, orvo_color(160, 0, 0), orvo_color(255, 64, 128), value, maximum, 2, 1, 8, 4,
                   direction, framed);
    return to_text(b, bar_palette);
}

TEST(group, bars_as_pixels) {
    EXPECT_EQ(bar(5, 10, 1, false), ".d..........\n"
                                    ".deee.......\n"
                                    ".dffff......\n"
                                    ".dffff......\n"
                                    ".dddddddd...\n"
                                    "............\n");
    EXPECT_EQ(bar(5, 10, 2, false), "..........d.\n"
                                    ".......eeed.\n"
                                    "......ffffd.\n"
                                    "......ffffd.\n"
                                    "...dddddddd.\n"
                                    "............\n");
    EXPECT_EQ(bar(5, 10, 1, true), ".g.......g..\n"
                                   ".geee....g..\n"
                                   ".gffffgggg..\n"
                                   ".gfff....g..\n"
                                   ".g.......g..\n"
                                   "............\n");
    // Maximum 0 counts as 1 and the value is limited to the bar.
    EXPECT_EQ(bar(30, 0, 1, false), ".d..........\n"
                                    ".deeeeeee...\n"
                                    ".dffffffff..\n"
                                    ".dffffffff..\n"
                                    ".dddddddd...\n"
                                    "............\n");
    // Nothing of an empty bar but its frame; huge and negative values.
    EXPECT_EQ(bar(0, 10, 1, false), bar(-5, 10, 1, false));
    EXPECT_EQ(bar(0, 10, 1, false), ".d..........\n"
                                    ".d..........\n"
                                    ".d..........\n"
                                    ".d..........\n"
                                    ".dddddddd...\n"
                                    "............\n");
    EXPECT_EQ(bar(INT64_MAX / 16, INT64_MAX / 16, 1, false), bar(30, 0, 1, false));
}

TEST(group, rows_painted_with_separator_before_the_first_dash_member) {
    const orvo_glyph_table font = block_font(2, 3);
    std::vector<hpbar_display_data> ms = parse_group("10 10 5 10 0 10 Lead\n10 10 0 0 10 10 -Pet-");
    group_look look;
    look.style = 1;
    look.direction = 1;
    look.border = orvo_YELLOW;
    // The bitmap is exactly as tall as group_ysize reports for these two members and rows.
    orvo_bitmap b(60, group_ysize(ms, look.rows));
    paint_group(b, ms, look, &font);
    // The separator one row below Lead's, from x 2 to W - 3.
    EXPECT_EQ(rgb(b.get_color(2, 27)), rgb(orvo_YELLOW));
    EXPECT_EQ(rgb(b.get_color(57, 27)), rgb(orvo_YELLOW));
    EXPECT_EQ(rgb(b.get_color(58, 27)), "0,0,0");
    // Lead's full hit-point bar starts at x 4 under its edge line at y 3.
    EXPECT_EQ(rgb(b.get_color(4, 3)), "255,64,128");
    EXPECT_EQ(rgb(b.get_color(4, 4)), "160,0,0");
    // Pet: the hit-point bar from y 31, then its move bar.
    EXPECT_EQ(rgb(b.get_color(4, 31)), "255,64,128");
    // The frame in the border colour (corners cut).
    EXPECT_EQ(rgb(b.get_color(1, 0)), rgb(orvo_YELLOW));
    // The frame's corner pixel (0, 0) is left black while (1, 0) takes the border colour.
    EXPECT_EQ(rgb(b.get_color(0, 0)), "0,0,0");

    // A crowd paints only what fits; every style and direction without fault.
    std::string crowd;
    // Alternating dash-marked and plain members with odd values, painted at widths 1, 3 and 160 in
    // every style and direction. Only that painting completes is checked.
    for (int i = 0; i < 1200; i++)
        crowd += i % 2 ? "1 2 3 4 5 6 -x-\n" : "-1 0 99999999 -9 5 6 plain\n";
    ms = parse_group(crowd.c_str());
    for (int style = 0; style <= 2; style++)
        for (int direction = 0; direction <= 2; direction++) {
            look.style = style;
            look.direction = direction;
            for (int w : {1, 3, 160}) {
                orvo_bitmap c(w, group_ysize(ms, look.rows));
                paint_group(c, ms, look, &font);
            }
        }
}

} // namespace
