/*
 * Records written text as segments that point either into its own arena or, with kInStore set,
 * into a shared text store, with colour runs over the whole text in nodes_. A run taken wholly
 * from the store in one colour is recorded as kStoreColors, and for_each_color expands it from the
 * store's own colour runs. Before the store drops its text, store_forgets copies the colours and
 * the text into the list; detach and swap force that copy.
 */
#include "text/orvo_render_list.h"

namespace {
const int attribute_values[5] = {0, 2, 4, 8, 16};
} // namespace

orvo_render_color orvo_render_list::unpack(uint32_t packed) {
    orvo_render_color c;
    c.rgb = packed & 0xFFFFFF;
    // pack stores an index from 0 to 4 in bits 24..26, which unpack maps back. For example,
    // attributes 8 packs as 3 and unpacks as attribute_values[3] = 8; the modulo keeps any larger
    // field within the table.
    c.attributes = attribute_values[(packed >> 24 & 7) % 5];
    uint32_t code = packed >> 27 & 15;
    c.color_code = code ? static_cast<int>(0x30 + code) : 0;
    return c;
}

void orvo_render_list::append_run(const char *text, size_t length) {
    if (length == 0)
        return;
    // Own text is appended at the arena's end, so a run that directly follows the previous own
    // text only lengthens its segment.
    uint64_t start = own_.size();
    own_.append(text, length);
    add_segment(start, length);
    run_in_store_ = false;
}

void orvo_render_list::close_run(const orvo_render_color &c) {
    if (run_empty())
        return;
    uint32_t packed = pack(c);
    // The node count rises only when the colour differs from the last closed run: closing runs
    // red, red, blue counts 2.
    if (node_count_ == 0 || packed != last_packed_)
        node_count_++;
    last_packed_ = packed;
    // A run whose text the store keeps in this colour needs no colour here:
    // coloured text in the store becomes one long run of kStoreColors.
    bool in_store = run_in_store_ && run_tagged_ && run_tag_ == packed && store_;
    // The next open run counts as lying in the store until own text is appended or a second store
    // colour arrives.
    nodes_.append(in_store ? kStoreColors : packed, size_ - run_begin_);
    run_begin_ = size_;
    run_in_store_ = true;
    run_tagged_ = false;
}

void orvo_render_list::for_each_color(
    const std::function<void(uint64_t, uint64_t, uint32_t)> &f) const {
    size_t seg = 0;
    uint64_t seg_from = 0; // where segments_[seg] begins in the list's text
    nodes_.for_each(0, nodes_.total(), [&](uint64_t from, uint64_t to, uint32_t packed) {
        if (packed != kStoreColors) {
            f(from, to, packed);
            return;
        }
        // seg and seg_from persist across node callbacks because positions only grow. A store
        // segment at store offset 1000 with seg_from 10, read from at = 12, maps to store offset
        // 1002, and the store's runs are shifted back by the same amount.
        for (uint64_t at = from; at < to && seg < segments_.size();) {
            const segment &s = segments_[seg];
            if (seg_from + s.length <= at) {
                seg_from += s.length;
                seg++;
                continue;
            }
            uint64_t end = seg_from + s.length < to ? seg_from + s.length : to;
            if (store_ && (s.start & kInStore)) {
                uint64_t in_store = (s.start & ~kInStore) + (at - seg_from);
                store_->for_each_color_run(in_store, in_store + (end - at),
                                           [&](uint64_t a, uint64_t b, uint32_t color) {
                                               f(at + (a - in_store), at + (b - in_store), color);
                                           });
            } else {
                f(at, end, kStoreColors); // never: such runs lie wholly in the store
            }
            at = end;
        }
    });
}

void orvo_render_list::copy_text(text_cursor &at, uint64_t length, std::string &out) const {
    while (length > 0 && at.seg < segments_.size()) {
        const segment &s = segments_[at.seg];
        // Takes the smaller of what is left in the segment and what is asked. With 3 of a 5-byte
        // segment read and 4 asked, it takes 2, moves to the next segment, and then takes 2 more.
        uint64_t take = s.length - at.in_seg < length ? s.length - at.in_seg : length;
        uint64_t from = (s.start & ~kInStore) + at.in_seg;
        if (s.start & kInStore)
            store_->copy_text(from, from + take, out);
        else
            own_.copy_out(from, from + take, out);
        length -= take;
        at.in_seg += take;
        if (at.in_seg == s.length) {
            at.seg++;
            at.in_seg = 0;
        }
    }
}

void orvo_render_list::unlink() {
    // The store's sharer pointer is cleared only when it names this list.
    if (store_ && store_->sharer() == this)
        store_->set_sharer(nullptr);
    store_ = nullptr;
}

void orvo_render_list::clear() {
    unlink();
    own_.clear();
    segments_.clear();
    last_segment_ = nullptr;
    nodes_.clear();
    size_ = run_begin_ = 0;
    node_count_ = 0;
    run_in_store_ = true;
    run_tagged_ = false;
}

void orvo_render_list::store_forgets(orvo_text_store &store) {
    if (&store != store_)
        return;
    // The colours first, while the segments still say where the text lies.
    color_runs own_colors;
    // The store's colour runs are expanded into own runs while the segments still point into the
    // store; nodes_ then holds no kStoreColors.
    for_each_color(
        [&](uint64_t from, uint64_t to, uint32_t packed) { own_colors.append(packed, to - from); });
    nodes_.swap(own_colors);
    run_in_store_ = false;
    std::string piece;
    for (size_t i = 0; i < segments_.size(); i++) {
        segment &s = segments_[i];
        if (!(s.start & kInStore))
            continue;
        uint64_t at = s.start & ~kInStore;
        uint64_t start = own_.size();
        // In slices, so that the copy never needs a second whole copy.
        for (uint64_t done = 0; done < s.length;) {
            uint64_t take =
                s.length - done < (uint64_t(1) << 20) ? s.length - done : uint64_t(1) << 20;
            piece.clear();
            store.copy_text(at + done, at + done + take, piece);
            own_.append(piece.data(), piece.size());
            done += take;
        }
        s.start = start;
    }
    store_ = nullptr;
}

void orvo_render_list::detach() {
    if (!store_)
        return;
    orvo_text_store *store = store_;
    // unlink makes the store drop its pointer to this list, and store_ is restored so that
    // store_forgets passes its own check and can still read the store.
    unlink();
    store_ = store;
    store_forgets(*store);
}

void orvo_render_list::swap(orvo_render_list &o) {
    // Both lists copy their store text first, so after the swap neither refers to a store, and
    // store_ stays null on both.
    detach();
    o.detach();
    own_.swap(o.own_);
    segments_.swap(o.segments_);
    std::swap(last_segment_, o.last_segment_);
    nodes_.swap(o.nodes_);
    std::swap(size_, o.size_);
    std::swap(run_begin_, o.run_begin_);
    std::swap(node_count_, o.node_count_);
    std::swap(last_packed_, o.last_packed_);
    std::swap(run_in_store_, o.run_in_store_);
    std::swap(run_tagged_, o.run_tagged_);
    std::swap(run_tag_, o.run_tag_);
}

size_t orvo_render_list::heap_bytes() const {
    // Counts only the list's own containers, not the shared store's text.
    return own_.heap_bytes() + segments_.heap_bytes() + nodes_.heap_bytes();
}
