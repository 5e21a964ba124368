// The sky bar without a window: the "skystate" payload, the tooltip, the
// star field and the picture of sun, moon and stars at a minute of the day.
#pragma once

#include <string>

#include "gfx/orvo_bitmap.h"

struct sky_state {
    int outdoors = 0;
    int sky_visible = 0;
    int overcast = 0;
    int first_number = 0;  // stored with each update, never drawn
    int minute_of_day = 0; // always 0..1439
};

// "skystate": flag characters, two integers, then the time of day as text.
// False (and out untouched) when the second or third field is not an
// integer. The minute is taken modulo a day, so any integer is a time.
struct skystate_message {
    sky_state sky;
    std::string time_text; // up to the first line feed, at most 7999 bytes
};
bool parse_skystate(const char *payload, skystate_message &out);

// Any minute count as a minute of the day, 0..1439 (negative counts back
// from midnight).
int sky_minute_of_day(long long minutes);

const char *sky_tooltip(const sky_state &s);

struct sky_stars {
    static constexpr int count = 200;
    float x[count] = {}; // fractions of the star field, 0..1
    float y[count] = {};
    int red[count] = {}, green[count] = {}, blue[count] = {}; // at full brightness
};
// Positions and colours from the process-wide generator (xrand, frand):
// three stars in four bluish, the others reddish.
void generate_stars(sky_stars &stars);

// The sky colour and star brightness at minute t for brightness l.
struct sky_light {
    orvo_color sky;
    int star_brightness;
};
sky_light sky_light_at(int minute, int brightness);

// The whole picture at the bitmap's size. The field of stars, sun and moon
// is twice as wide as the bar and turns once a day; the bar shows half.
void paint_sky(orvo_bitmap &bmp, const sky_state &s, const sky_stars &stars);
