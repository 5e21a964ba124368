// The "map", "walkfail" and "dirs" tags through the map model, with the
// window's ticks, pointer and size steps between them, shared by the
// libFuzzer target and the replay test. run_map_tags returns an empty string
// when every check held, else a description of the first broken one.
//
// Input: records separated by NUL bytes, as the tags arrive (terminated
// text). A record's first byte modulo 6 picks what happens (0 itself
// separates records: 6 is a map), the rest is its payload:
//   0 map, 1 walkfail, 2 dirs (the exit mask),
//   3 animation ticks: the payload's first byte modulo 17 of them, then
//     the window painted if the map is still moving,
//   4 the pointer: each pair of payload bytes a point in the window, entered
//     and clicked on, 5 size steps: each payload byte one larger (up to 7
//     pixels a cell) or smaller.
// The map is painted once more at the end. (The window paints after every
// change; painting that often here would cost many times the parsing and
// paints nothing that the states after ticks and at the end do not.)
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "automap/automap_model.h"
#include "fuzz_support.h"
#include "gfx/orvo_bitmap.h"
#include "host/tag_router.h"

namespace map_tags {

using checker = fuzz_checker;

class harness {
  public:
    explicit harness(checker &c) : c_(c), model_(automap_model::min_cell_size) {
        model_.jitter = [this](int n) { return n > 0 ? int(jitter_++ % unsigned(n)) : 0; };
    }

    void tag(uint8_t which, const char *payload, size_t len);
    void paint();

  private:
    void check();
    void pointer(const char *payload, size_t len);

    checker &c_;
    automap_model model_;
    orvo_bitmap out_{0, 0}; // the window's picture
    unsigned jitter_ = 0;
};

inline void harness::check() {
    if (model_.queued_maps() > automap_model::max_queued_maps)
        c_.fail("more maps waiting than the bound");
    if (model_.exits() > 0x3FF)
        c_.fail("an exit mask beyond the ten directions");
    const int view = model_.view_size();
    if (view <= 0 || view > 2000)
        c_.fail("a map window of no size or of several screens");
}

inline void harness::paint() {
    check();
    const int view = model_.view_size();
    const orvo_bitmap &picture = model_.map_picture();
    if (picture.GetWidth() != model_.map_size() + 1)
        c_.fail("a map picture that does not match the map's size");
    if (out_.GetWidth() != view)
        out_ = orvo_bitmap(view, view);
    model_.paint(out_, nullptr);
}

inline void harness::pointer(const char *payload, size_t len) {
    const int view = model_.view_size();
    for (size_t i = 0; i + 1 < len; i += 2) {
        const int x = uint8_t(payload[i]) * view / 255 - 2,
                  y = uint8_t(payload[i + 1]) * view / 255 - 2;
        const int sector = model_.calc_mouseover_sector(x, y);
        if (sector < 0 || sector > 10)
            c_.fail("the pointer over a compass sector that does not exist");
        model_.mouse_event(automap_model::mouse_kind::enter, x, y);
        model_.mouse_event(automap_model::mouse_kind::left_down, x, y);
    }
    model_.mouse_event(automap_model::mouse_kind::leave, 0, 0);
}

inline void harness::tag(uint8_t which, const char *payload, size_t len) {
    switch (which % 6) {
    case 0:
        model_.display_socket_data(payload, int(len));
        break;
    case 1:
        model_.walk_fail(payload, int(len));
        break;
    case 2: {
        const dirs_args d = parse_dirs(payload);
        if (d.mask != -1)
            model_.set_exits(d.mask);
        break;
    }
    case 3:
        for (int n = len ? uint8_t(payload[0]) % 17 : 1; n > 0; n--)
            model_.periodic_update();
        if (model_.map_in_transition())
            paint();
        break;
    case 4:
        pointer(payload, len);
        break;
    default:
        // Up to 7 pixels a cell: larger ones only paint more of the same
        // pictures, and slowly.
        for (size_t i = 0; i < len; i++)
            payload[i] & 1 ? (model_.cell_size() < 7 ? model_.incr_size() : void())
                           : model_.decr_size();
        if (model_.cell_size() < automap_model::min_cell_size ||
            model_.cell_size() > automap_model::max_cell_size || model_.cell_size() % 2 == 0)
            c_.fail("a cell size outside the odd sizes the map takes");
        break;
    }
    check();
}

} // namespace map_tags

inline std::string run_map_tags(const uint8_t *data, size_t size) {
    map_tags::checker c;
    map_tags::harness h(c);
    for_each_record(data, size, [&](uint8_t which, const std::string &payload) {
        if (c.failure.empty())
            h.tag(which, payload.c_str(), payload.size());
    });
    return c.failure;
}
