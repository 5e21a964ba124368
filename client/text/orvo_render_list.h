// The colour-tagged record of every text run a display has written since it
// was last cleared, in order. Re-rendering rebuilds the text window from it
// and the logs are written from it, so it keeps the text exactly as written
// (before tab expansion and wrapping).
//
// The text is mostly the same bytes the window's store holds, so the list
// keeps those as places in the store's text and copies only what the store
// changed (tabs, high bytes) or never got (text written while the display
// is diverted). Colours are runs over the text, four bytes a run; the
// colours of text kept in the store are the store's own runs, which carry
// the list's colour for it, so a stretch of such text, whatever its colours,
// is one run of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "text/color_runs.h"
#include "text/orvo_text_store.h"
#include "text/paged_array.h"
#include "text/text_arena.h"
#include "text/text_rgb.h"

struct orvo_render_color {
    text_rgb rgb = 0;
    int attributes = 0; // 0, 2 blink, 4 bright, 8 dim, 16 reverse
    int color_code = 0; // 0 or 0x31..0x37

    bool operator==(const orvo_render_color &o) const {
        return rgb == o.rgb && attributes == o.attributes && color_code == o.color_code;
    }
};

class orvo_render_list {
  public:
    orvo_render_list() = default;
    orvo_render_list(const orvo_render_list &) = delete;
    orvo_render_list &operator=(const orvo_render_list &) = delete;
    ~orvo_render_list() { unlink(); }

    // Appends to the open run, which has no node yet.
    void append_run(const char *text, size_t length);
    // The same, while write() hands the text to a window: when the window's
    // store takes the bytes unchanged, the list keeps their place there.
    // `c` is the colour the open run will be closed with.
    template <class W>
    void append_run_through(const char *text, size_t length, const orvo_render_color &c, W &&write);
    bool run_empty() const { return size_ == run_begin_; }
    // Closes the open run as a node of colour `c`; nothing for an empty run.
    void close_run(const orvo_render_color &c);
    void clear();

    size_t node_count() const { return node_count_; }
    // f(const std::string &text, const orvo_render_color &colour) per node.
    template <class F> void for_each_node(F &&f) const;
    size_t heap_bytes() const;

    // Copies the text kept in a store into the list and stops reading it.
    void detach();
    void swap(orvo_render_list &o);
    // Called by the store before its text goes.
    void store_forgets(orvo_text_store &store);

  private:
    // A stretch of the list's text: `start` is an offset into own_, or,
    // with kInStore set, into the store's text.
    struct segment {
        uint64_t start;
        uint64_t length;
    };
    static constexpr uint64_t kInStore = uint64_t(1) << 63;
    // The colour of a run of nodes_ whose text lies in the store with its
    // colours there; pack() never gives it (its top bit is always clear).
    static constexpr uint32_t kStoreColors = 0xFFFFFFFF;

    // rgb, the attribute's place in 0, 2, 4, 8, 16 (bits 24..26) and the
    // colour code less 0x30 (bits 27..30). Inline: each write is packed.
    static uint32_t pack(const orvo_render_color &c) {
        static constexpr uint8_t attribute_index[17] = {0, 0, 1, 0, 2, 0, 0, 0, 3,
                                                        0, 0, 0, 0, 0, 0, 0, 4};
        uint32_t attr =
            static_cast<unsigned>(c.attributes) < 17 ? attribute_index[c.attributes] : 0;
        uint32_t code = c.color_code >= 0x31 && c.color_code <= 0x37 ? c.color_code - 0x30 : 0;
        return (c.rgb & 0xFFFFFF) | attr << 24 | code << 27;
    }
    static orvo_render_color unpack(uint32_t packed);
    void add_segment(uint64_t start, uint64_t length);
    bool may_share(const orvo_text_store *store) const;
    void unlink();
    // f(from, to, packed colour) for each stretch of the closed text in
    // one colour, in order; neighbours may share a colour.
    void for_each_color(const std::function<void(uint64_t, uint64_t, uint32_t)> &f) const;
    // A reader of the list's text in order: (segment, bytes of it read).
    struct text_cursor {
        size_t seg = 0;
        uint64_t in_seg = 0;
    };
    void copy_text(text_cursor &at, uint64_t length, std::string &out) const;

    text_arena own_;
    paged_array<segment> segments_;
    segment *last_segment_ = nullptr; // the last of segments_ (pages never move)
    color_runs nodes_;                // over the text; closed runs only
    uint64_t size_ = 0;               // all text, the open run included
    uint64_t run_begin_ = 0;          // where the open run starts
    size_t node_count_ = 0;
    uint32_t last_packed_ = 0;
    orvo_text_store *store_ = nullptr;
    // The open run lies wholly in the store, coloured there `run_tag_`
    // (when `run_tagged_`).
    bool run_in_store_ = true;
    bool run_tagged_ = false;
    uint32_t run_tag_ = 0;
};

template <class W>
void orvo_render_list::append_run_through(const char *text, size_t length,
                                          const orvo_render_color &c, W &&write) {
    if (length == 0) {
        write();
        return;
    }
    text_share_offer offer;
    offer.text = text;
    offer.length = length;
    offer.color = pack(c);
    text_share_offer *outer = text_share_offer::current;
    text_share_offer::current = &offer;
    write();
    text_share_offer::current = outer;
    if (!offer.store || !may_share(offer.store)) {
        append_run(text, length);
        return;
    }
    if (!store_) {
        store_ = offer.store;
        store_->set_sharer(this);
    }
    if (!run_tagged_) {
        run_tagged_ = true;
        run_tag_ = offer.color;
    } else if (run_tag_ != offer.color) {
        run_in_store_ = false;
    }
    add_segment(kInStore | offer.begin, length);
}

// Text that continues the last stretch (the usual case: each write lands
// right after the previous one in the store) only lengthens it. Inline, as
// is may_share: both run for every write.
inline void orvo_render_list::add_segment(uint64_t start, uint64_t length) {
    if (segment *last = last_segment_) {
        if ((last->start & kInStore) == (start & kInStore) && last->start + last->length == start) {
            last->length += length;
            size_ += length;
            return;
        }
    }
    segments_.push_back({start, length});
    last_segment_ = &segments_.back();
    size_ += length;
}

inline bool orvo_render_list::may_share(const orvo_text_store *store) const {
    return (!store_ || store_ == store) && (!store->sharer() || store->sharer() == this);
}

template <class F> void orvo_render_list::for_each_node(F &&f) const {
    text_cursor at;
    std::string text;
    bool open = false;
    uint64_t open_from = 0, open_to = 0;
    uint32_t open_color = 0;
    auto give = [&] {
        text.clear();
        copy_text(at, open_to - open_from, text);
        f(static_cast<const std::string &>(text), unpack(open_color));
    };
    for_each_color([&](uint64_t from, uint64_t to, uint32_t packed) {
        if (open && packed == open_color) {
            open_to = to;
            return;
        }
        if (open)
            give();
        open = true;
        open_from = from;
        open_to = to;
        open_color = packed;
    });
    if (open)
        give();
}
