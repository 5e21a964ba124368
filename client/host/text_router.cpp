/*
 * Sends each run of server text to one place: the channel window while a channel diversion is on,
 * otherwise the current output display, which is the main display or a popup chosen by append or
 * divert. Main display text goes through the main filter when one is set, and the listener then
 * hears the run once, with where it went.
 */
#include "host/text_router.h"

text_router::text_router(text_target &main) : main_display(main), output_display(&main) {}

void text_router::display_socket_data(const char *run, int len) {
    text_destination where;
    // A channel diversion takes precedence over a popup diversion; popup output resumes once the
    // channel is undiverted.
    if (channel_is_diverted && channels) {
        channels->channel_display_socket_data(run, len);
        if (main_filter)
            main_filter->channel_text(run, len);
        where = text_destination::channel;
        // A duplicate in the main display is heard as main display text.
        if (channels->duplicate_to_main()) {
            to_main(run, len);
            where = text_destination::main;
        }
    } else {
        if (output_display == &main_display)
            to_main(run, len);
        else
            output_display->display_socket_data(run, len);
        where = output_display == &main_display ? text_destination::main : text_destination::popup;
    }
    // A duplicated channel run is heard once, as main text, not twice.
    if (listener)
        listener->server_text(where, run, len);
}

void text_router::to_main(const char *run, int len) {
    if (main_filter)
        main_filter->filter_main_text(run, len, main_display);
    else
        main_display.display_socket_data(run, len);
}

void text_router::popup_not_found() {
    // Output falls back first, so later text goes to the main display, which also shows the
    // message.
    output_display = &main_display;
    main_display.reset_colors();
    main_display.write("\n");
    main_display.write("Sorry, no popup window by that name has been defined.\n");
    main_display.write("\n");
    main_display.refresh_text();
}

void text_router::route_to_popup(const char *name, bool replace) {
    // A missing popup directory or a null name is handled like an unknown popup name.
    text_target *d = popups && name ? popups->find_popup(name) : nullptr;
    if (!d) {
        popup_not_found();
        return;
    }
    if (replace)
        d->clear_for_diversion();
    output_display = d;
}

void text_router::vy_append(const char *name) {
    route_to_popup(name, false);
}

void text_router::vy_divert(const char *name) {
    route_to_popup(name, true);
}

void text_router::vy_undivert() {
    output_display->end_diversion();
    output_display = &main_display;
}

void text_router::vy_unappend() {
    output_display->end_append();
    output_display = &main_display;
}

void text_router::channel_divert(const char *name) {
    if (channels)
        channels->set_divert_channel(name ? name : "");
    channel_is_diverted = true;
}

void text_router::channel_undivert() {
    if (channels)
        channels->clear_divert_channel();
    channel_is_diverted = false;
}

void text_router::forget(text_target *target) {
    // The main display is never dropped, and forgetting a display that is not the current output
    // changes nothing.
    if (target && output_display == target && target != &main_display)
        output_display = &main_display;
}

void text_router::reset() {
    output_display = &main_display;
}
