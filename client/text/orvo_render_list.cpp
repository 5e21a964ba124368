#include "text/orvo_render_list.h"

namespace {
const int attribute_values[5] = {0, 2, 4, 8, 16};

uint32_t attribute_index(int attributes) {
    for (uint32_t i = 0; i < 5; i++)
        if (attribute_values[i] == attributes)
            return i;
    return 0;
}
} // namespace

uint32_t orvo_render_list::pack(const orvo_render_color &c) {
    uint32_t code = c.color_code >= 0x31 && c.color_code <= 0x37 ? c.color_code - 0x30 : 0;
    return (c.rgb & 0xFFFFFF) | attribute_index(c.attributes) << 24 | code << 27;
}

orvo_render_color orvo_render_list::unpack(uint32_t packed) {
    orvo_render_color c;
    c.rgb = packed & 0xFFFFFF;
    c.attributes = attribute_values[(packed >> 24 & 7) % 5];
    uint32_t code = packed >> 27 & 15;
    c.color_code = code ? static_cast<int>(0x30 + code) : 0;
    return c;
}

void orvo_render_list::close_run(const orvo_render_color &c) {
    // A node's length is 32 bits; a run longer than that (gigabytes in one
    // colour) is recorded as several nodes of the same colour.
    while (text_.size() > run_begin_) {
        uint64_t length = text_.size() - run_begin_;
        if (length > 0x7FFFFFFF)
            length = 0x7FFFFFFF;
        nodes_.push_back({static_cast<uint32_t>(length), pack(c)});
        run_begin_ += length;
    }
}

void orvo_render_list::clear() {
    text_.clear();
    nodes_.clear();
    run_begin_ = 0;
}

size_t orvo_render_list::heap_bytes() const {
    return text_.heap_bytes() + nodes_.heap_bytes();
}
