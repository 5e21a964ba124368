// The picture behind the main window's children: five background styles
// painted into an oversized bitmap that only grows, the logo with the web
// site's name over it, and the two-line frame round the window. All of it is
// drawn into orvo_bitmaps, so the main window only copies the result.
#pragma once

#include <memory>
#include <vector>

#include "gfx/orvo_bitmap.h"
#include "gfx/orvo_theme.h"

class orvo_glyph_table;

enum background_style {
    background_none = 0,
    background_solid = 1,
    background_maze1 = 2,
    background_maze2 = 3,
    background_bubbles = 4,
};

// The painters cover the whole bitmap. Patterns come from a generator of
// their own, seeded per row (maze) or per row and layer (bubbles), so a
// picture rebuilt at a larger size continues the old pattern unchanged.
void paint_black_background(orvo_bitmap &bmp);
void paint_solid_background(orvo_bitmap &bmp, const orvo_background_theme &theme);
void paint_maze1_background(orvo_bitmap &bmp, const orvo_background_theme &theme);
void paint_maze2_background(orvo_bitmap &bmp, const orvo_background_theme &theme);
void paint_circles_background(orvo_bitmap &bmp, const orvo_background_theme &theme);
// Any style outside 0..4 is drawn as maze 2.
void paint_background_style(orvo_bitmap &bmp, int style, const orvo_background_theme &theme);

// One side of a rebuilt picture: max(old, client), then up to the next
// multiple of 256 strictly above its own multiple (512 gives 768).
int background_picture_extent(int old_extent, int client_extent);

// The main window's background picture and what it was last painted with.
class orvo_background {
  public:
    // Rebuilds when forced, when there is no picture yet, when the style or
    // colour setting differs from the last painted, or when the client area
    // outgrew the picture. Returns true when it painted.
    bool redraw(int client_w, int client_h, int style, int colour_setting, int force);
    // Null before the first redraw.
    const orvo_bitmap *picture() const { return pic.get(); }
    int width() const { return pic_w; }
    int height() const { return pic_h; }

  private:
    std::unique_ptr<orvo_bitmap> pic;
    int pic_w = -1;
    int pic_h = -1;
    int last_style = -1;
    int last_colour = -1;
};

// Where the logo, the web site's name under it and the clickable area go,
// for the layout setting (2: top left, 1: bottom left, else bottom right).
struct logo_placement {
    int logo_x = 0, logo_y = 0;
    int text_x = 0, text_y = 0;
    int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
};
logo_placement place_logo(int layout, int client_w, int client_h, int text_w, int text_h,
                          int logo_w, int logo_h);
// Strictly inside the area: clicks on its very edge do not count.
bool logo_area_hit(const logo_placement &p, int x, int y);

// src over dst by src's alpha (dst keeps its own alpha).
void blend_bitmap(orvo_bitmap &dst, const orvo_bitmap &src, int x, int y);

// The frame: inner lines in T3 on the left, right and bottom, outer lines in
// T0 outside them; the top edge has none.
void paint_window_frame(orvo_bitmap &bmp, int client_w, int client_h,
                        const orvo_button_theme &theme);

// The whole main window picture of client_w x client_h into out (resized
// when its size differs): the background picture (black where there is
// none), the logo with the link text in white below it, and the frame.
// logo and font may be null (then they are left out).
void compose_main_background(orvo_bitmap &out, int client_w, int client_h,
                             const orvo_bitmap *picture, const orvo_bitmap *logo,
                             const orvo_glyph_table *font, const char *link_text,
                             const logo_placement &place, const orvo_button_theme &theme);

// What the main window picture is made of, for main_background_composer.
struct main_background_inputs {
    int client_w = 0, client_h = 0;
    const orvo_bitmap *picture = nullptr;
    int picture_generation = 0; // changes whenever the picture is painted anew
    const orvo_bitmap *logo = nullptr;
    const orvo_glyph_table *font = nullptr;
    const char *link_text = nullptr;
    logo_placement place;
    const orvo_button_theme *theme = nullptr;
};

// The main window picture kept from one size to the next. Its bitmap only
// grows (to the background picture's size, which grows in steps), and a new
// client size only moves the logo, the link and the frame: the old places
// get the background back and the new ones are drawn, instead of composing
// the whole window again. The top left client_w x client_h of bitmap() is
// then what compose_main_background() gives.
class main_background_composer {
  public:
    // Brings the picture up to date; the rectangles that changed since the
    // last call (the whole bitmap when anything but the client size did).
    const std::vector<orvo_rect> &update(const main_background_inputs &in);
    const orvo_bitmap &bitmap() const { return out; }

  private:
    bool same_picture(const main_background_inputs &in) const;
    bool same_place(const main_background_inputs &in) const;
    void decorations(const main_background_inputs &in, std::vector<orvo_rect> &rects);
    void restore(const orvo_rect &r, const orvo_bitmap *picture);

    orvo_bitmap out{0, 0};
    main_background_inputs last;
    bool composed = false;
    std::vector<orvo_rect> last_decorations;
    std::vector<orvo_rect> changed;
};
