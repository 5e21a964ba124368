#include "app/orvo_mw.h"

#include "app/browser_launcher.h"
#include "app/client_start.h"
#include "app/help_texts.h"
#include "app/main_layout.h"
#include "app/menu_subsystem.h"
#include "app/mw_text_hooks.h"
#include "app/pending_subsystems.h"
#include "app/subsystem_list.h"
#include "config/vyconfig.h"
#include "gfx/orvo_embedded_window.h"
#include "gfx/orvo_font.h"
#include "input/orvo_input_window.h"
#include "input/orvo_line_edit.h"
#include "net/connect_settings.h"
#include "net/socket.h"
#include "text/ansi_palette.h"
#include "text/color_flash.h"
#include "text/orvo_main_window.h"
#include "text/orvo_textctrl.h"
#include "util/util.h"

#include <wx/display.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

// clang-format off
wxBEGIN_EVENT_TABLE(orvo_mw, orvo_frame)
    EVT_TIMER(ID_MAIN_TIMER, orvo_mw::OnTimer)
    EVT_IDLE(orvo_mw::OnIdle)
    EVT_TIMER(ID_PING_TIMER, orvo_mw::PingTimer)
    EVT_TIMER(ID_SAVE_TIMER, orvo_mw::SaveTimer)
    EVT_SIZE(orvo_mw::OnResize)
    EVT_SET_FOCUS(orvo_mw::OnFocusGot)
    EVT_CLOSE(orvo_mw::OnClose)
    EVT_ERASE_BACKGROUND(orvo_mw::discard_erase_event_handler)
wxEND_EVENT_TABLE()
    // clang-format on

    orvo_mw::orvo_mw(const wxString &title, const wxPoint &pos, const wxSize &size)
    : orvo_frame(nullptr, wxID_ANY, title, pos, size,
                 wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                     wxCLOSE_BOX | wxCLIP_CHILDREN),
      main_timer(this, ID_MAIN_TIMER), ping_timer(this, ID_PING_TIMER),
      save_timer(this, ID_SAVE_TIMER) {
    ping_watch.Start();
    VyConfig::set_listener(this);
    // The settings were loaded before this window could listen: apply the
    // saved fonts now.
    VyConfig::apply_font();

    // The shell's own children first: the subsystems' windows are made
    // after them and the text routing needs the main display.
    input_window = new orvo_input_window(this, wxID_ANY, "main");
    input_window->set_host(this);
    text_hooks_impl = new mw_text_hooks(this);
    set_text_hooks(text_hooks_impl);
    set_browser_failure_handler([this](const char *text) { delayed_write(text); });
    ansi_palette = ansi_palette_for_setting(VyConfig::GetFontColors());
    main_display = new orvo_main_window(this, wxID_ANY, wxEmptyString);
    // The first picture of the main text tells that the window is up.
    main_display->text_window->Bind(wxEVT_PAINT, &orvo_mw::note_paint, this);
    text_routing = std::make_unique<text_router>(*main_display);
    register_own_tags();
    register_own_actions();

    // Every other part of the client: windows, dialogs, the tags they
    // answer and the actions they implement. The menus come last: their
    // marks read the actions every other subsystem registered.
    for (auto &s : make_all_subsystems(this, *this))
        add_subsystem(std::move(s));
    add_subsystem(make_menu_subsystem(*this));

    // The shell's own windows take the saved font; typing goes to the
    // command line from the start.
    SetBackgroundColour(*wxBLACK);
    line_edit()->set_initial_font(global_font);
    main_display->set_initial_font(global_font);
    input_window->SetFocus();

    resize();

    mw_constructor_finished = true;
    main_timer.Start(intake_pacer::tick_ms);
    ping_timer.Start(15000);
    save_timer.Start(300000);
}

void orvo_mw::add_subsystem(std::unique_ptr<client_subsystem> s) {
    if (!s)
        return;
    s->register_tags(tags);
    s->register_actions(actions);
    s->register_ui(ui);
    subsystems.push_back(std::move(s));
}

orvo_mw::~orvo_mw() {
    main_timer.Stop();
    ping_timer.Stop();
    save_timer.Stop();
    socket_shutdown();
    // Subsystems go first: their windows are children of this one and their
    // receivers point into it.
    subsystems.clear();
    set_browser_failure_handler(nullptr);
    VyConfig::set_listener(nullptr);
    set_text_hooks(nullptr);
    delete text_hooks_impl;
    mw_constructor_finished = false;
}

// The main window's own panes, then every subsystem's, laid out by one
// function; here the rectangles are only applied.
void orvo_mw::resize() {
    if (laying_out)
        return; // the main display's own resize asks again while it is placed
    laying_out = true;
    const wxSize client = GetClientSize();
    window_layout_request request;
    request.width = client.GetWidth();
    request.height = client.GetHeight();
    request.last_width = last_width;
    request.last_height = last_height;
    request.layout = VyConfig::GetLayout();
    request.logged_in = connection_state == conn_playing;
    request.panes = own_panes();
    std::vector<client_subsystem *> owners(request.panes.size(), nullptr);
    for (auto &s : subsystems) {
        s->layout_panes(request.panes);
        owners.resize(request.panes.size(), s.get());
    }
    const window_layout l = layout_main_window(request);
    for (size_t i = 0; i < request.panes.size(); i++) {
        const pane_rect &r = l.panes[i];
        if (owners[i])
            owners[i]->place_pane(request.panes[i].id, r);
        else if (request.panes[i].id == pane_id::main_display)
            main_display->SetSize(r.x, r.y, r.w, r.h);
        else if (request.panes[i].id == pane_id::input_window)
            input_window->SetSize(r.x, r.y, r.w, r.h);
    }
    // A new arrangement shows the newest text.
    main_display->enable_scrolling();
    keep_minimum_size(l.minimum);
    if (client.GetWidth() && client.GetHeight()) {
        last_width = client.GetWidth();
        last_height = client.GetHeight();
    }
    laying_out = false;
}

// The window is not made smaller than its panes need; but never larger
// than the screen it is on (a very large map in a left column needs more).
void orvo_mw::keep_minimum_size(const layout_minimum &minimum) {
    wxSize least(minimum.width, minimum.height);
    const int screen = wxDisplay::GetFromWindow(this);
    if (screen != wxNOT_FOUND) {
        const wxSize decoration = GetSize() - GetClientSize();
        least.DecTo(wxDisplay(unsigned(screen)).GetClientArea().GetSize() - decoration);
    }
    SetMinClientSize(least);
}

// The main display reports its scroll bar (the text area is what is left
// beside it), the command line its height.
std::vector<pane_wish> orvo_mw::own_panes() {
    pane_wish text;
    text.id = pane_id::main_display;
    text.shown = true;
    if (VyConfig::GetMwScrollbar())
        text.width = std::max(main_display->scroll_bar->GetBestSize().GetWidth(), 1);
    pane_wish input;
    input.id = pane_id::input_window;
    input.shown = true;
    input.height = VyConfig::GetInputHeight();
    return {text, input};
}

wxWindow *orvo_mw::text_area() {
    return main_display ? main_display->text_window : nullptr;
}

void orvo_mw::OnResize(wxSizeEvent &) {
    if (!mw_constructor_finished || !main_display || !input_window)
        return;
    wxSize client = GetClientSize();
    if (client.GetWidth() == last_width && client.GetHeight() == last_height)
        return;
    resize();
    Refresh();
}

void orvo_mw::OnFocusGot(wxFocusEvent &) {
    if (input_window)
        input_window->SetFocus();
}

// ---------------------------------------------------------------- main tick

void orvo_mw::OnTimer(wxTimerEvent &) {
    if (!mw_constructor_finished)
        return;
    pacer.tick_started();
    if (force_transfer_focus) {
        input_window->SetFocus();
        Raise();
        force_transfer_focus = false;
    }
    socket_handler();
    if (login_screen_pending)
        finish_login();
    orvo_embedded_window::animation_update(intake_pacer::tick_ms);
    each_subsystem([](client_subsystem &s) { s.on_tick(intake_pacer::tick_ms); });
    if (connection_state == conn_playing && status_report_pending)
        send_config_update_to_server();
    if (delayed_output_pending) {
        display_set_default_colors();
        main_display->write(delayed_output.text);
        main_display->refresh_text();
        delayed_output.clear();
        delayed_output_pending = 0;
    }
    if (!delayed_url.empty()) {
        const std::string url = std::move(delayed_url);
        delayed_url.clear();
        http_fork(url.c_str());
    }
    run_trigger_countdown();
    refresh_main_display(pacer.flooding());
    main_display->flush_transcript();
    if (exit_countdown > 0) {
        exit_countdown--;
        if (exit_countdown == 1) {
            finish_exit();
            return;
        }
    }
    // A quiet client lets the tick rest: the socket watch, the player's
    // events and wake_main_tick start it again.
    if (!tick_needed())
        main_timer.Stop();
}

// Everything that needs the main tick to keep coming although neither the
// server nor the player does anything.
bool orvo_mw::tick_needed() {
    if (!mw_constructor_finished)
        return false;
    tick_causes c;
    c.connecting = !first_socket_call_done || connector.pending();
    c.focus_return = force_transfer_focus;
    c.exiting = exit_countdown > 0;
    c.delayed_output = delayed_output_pending != 0;
    c.delayed_url = !delayed_url.empty();
    c.status_report = status_report_pending != 0;
    c.logged_in = connection_state == conn_playing;
    c.trigger_pending = main_display->trigger_pending() != 0;
    c.animations = orvo_embedded_window::animation_list_length() > 0;
    c.subsystem = std::any_of(subsystems.begin(), subsystems.end(),
                              [](const auto &s) { return s->needs_tick(); });
    return pacer.tick_needed(c);
}

void orvo_mw::wake_main_tick() {
    if (mw_constructor_finished && !main_timer.IsRunning())
        main_timer.Start(intake_pacer::tick_ms);
}

// The toolkit sends idle events after it has handled the player's input and
// other events; that is where an animation, a flash or a drag they started
// wakes the tick. A client without events gets no idle events either.
void orvo_mw::OnIdle(wxIdleEvent &event) {
    event.Skip();
    if (!mw_constructor_finished)
        return;
    if (painted && !first_paint_done) {
        first_paint_done = true;
        each_subsystem([](client_subsystem &s) { s.on_first_paint(); });
    }
    // Text the client wrote itself (echo, help, messages) reaches the
    // transcript without waiting for a tick.
    main_display->flush_transcript();
    if (tick_needed())
        wake_main_tick();
}

void orvo_mw::note_paint(wxPaintEvent &event) {
    event.Skip(); // the text draws itself
    painted = true;
}

void orvo_mw::run_trigger_countdown() {
    if (!main_display->trigger_pending()) {
        trigger_tick_count = 0;
        return;
    }
    if (++trigger_tick_count > 2) {
        main_display->force_trigger_line();
        trigger_tick_count = 0;
    }
}

void orvo_mw::finish_exit() {
    each_subsystem([](client_subsystem &s) { s.on_exit(); });
    save_system_config();
    VyConfig::wait_for_saves(); // the files are whole on the disk before the window goes
    main_display->flush_transcript();
    main_timer.Stop();
    server_watch.stop();
    Destroy();
}

void orvo_mw::PingTimer(wxTimerEvent &) {
    if (connection_state == conn_playing)
        send_ping();
}

void orvo_mw::SaveTimer(wxTimerEvent &) {
    save_system_config();
}

// Subsystems record what they keep (popup positions, the sound pack's
// version) as part of every save.
void orvo_mw::system_config_saved() {
    each_subsystem([](client_subsystem &s) { s.on_save(); });
}

void orvo_mw::OnClose(wxCloseEvent &event) {
    if (exit_countdown != 1 && event.CanVeto()) {
        event.Veto();
        // The menus ask first when a character is in the game; without
        // them the program simply ends.
        if (!actions.run(action_id::quit_with_confirmation))
            quit();
        return;
    }
    each_subsystem([](client_subsystem &s) { s.on_exit(); });
    save_system_config();
    VyConfig::wait_for_saves();
    main_display->flush_transcript();
    Destroy();
}

// ---------------------------------------------------------------- operations

void orvo_mw::display_write(const char *text) {
    main_display->write(text);
}

void orvo_mw::display_message(const char *text) {
    main_display->reset_colors();
    write_main_text(text);
}

void orvo_mw::write_main_text(const char *text) {
    main_display->write(text);
    main_display->refresh_text();
}

void orvo_mw::clear_main_text() {
    main_display->clear_scrollback();
}

void orvo_mw::save_main_text(FILE *f, bool plain_text) {
    if (plain_text)
        main_display->ansi.render_text_to_file(f);
    else
        main_display->ansi.render_html_to_file(f);
}

bool orvo_mw::open_link(const char *url) {
    return http_fork(url) != 0;
}

void orvo_mw::display_help_text(const help_text &text) {
    display_set_default_colors();
    for (const help_piece &p : text) {
        if (p.separator) {
            main_display->set_color(sgr_bright, ansi_code_yellow);
            main_display->write(p.text.c_str());
            main_display->set_color(sgr_reset, ansi_code_white);
        } else {
            main_display->write(p.text.c_str());
        }
    }
    main_display->refresh_text();
}

void orvo_mw::delayed_write(const char *text) {
    delayed_output.append(text ? text : "(null)");
    delayed_output_pending = 1;
    wake_main_tick();
}

void orvo_mw::display_set_default_colors() {
    // What follows (a new connection, a message, an interrupt) must be seen
    // even when the player had scrolled back.
    main_display->enable_scrolling();
    main_display->reset_colors();
    main_display->write("\n");
    parser.reset();
}

int orvo_mw::transfer_focus_main(wxWindow *w) {
    if (!w)
        return 0;
    for (wxWindow *p = w; p; p = p->GetParent()) {
        // Only frames can float; on other windows the same bit means
        // something else (a vertical scroll bar has it).
        if (p->IsTopLevel() && (p->GetWindowStyleFlag() & wxFRAME_FLOAT_ON_PARENT))
            return 0;
        if (p == this) {
            input_window->SetFocus();
            Raise();
            force_transfer_focus = true;
            return 1;
        }
    }
    if (w->GetParent()) {
        w->GetParent()->SetFocus();
        return 1;
    }
    return 0;
}

orvo_line_edit *orvo_mw::line_edit() const {
    return input_window->get_line_edit();
}

void orvo_mw::enable_local_echo() {
    line_edit()->enable_echo();
}

// A password prompt hides typing, but never in the middle of the game.
void orvo_mw::disable_local_echo() {
    if (connection_state != conn_playing)
        line_edit()->disable_echo();
}

// Abort and break drop what is still queued and send the one control
// byte; resetting the display also brings the view back to the newest text,
// where the server's answer will appear.
void orvo_mw::send_control_interrupt(const char *bytes) {
    // A command the server has begun to receive is finished first, so the
    // control byte is never glued to half a line.
    socket_abort_queues();
    for (auto &s : subsystems)
        s->on_interrupt();
    append_outgoing_string(bytes);
    send_queued_output();
    display_set_default_colors();
}

void orvo_mw::handle_async_control_abort() {
    send_control_interrupt("\x1a\n");
}

void orvo_mw::handle_async_control_break() {
    send_control_interrupt("\x03\n");
}

void orvo_mw::reset_scrollbars() {
    main_display->enable_scrolling();
    // A forced resize makes the main display read the scroll-bar setting
    // again and re-wrap its text to the width that leaves.
    main_display->ResetSize();
}

// ---------------------------------------------------------------- connection

void orvo_mw::socket_send_command(const char *line) {
    socket_queue_line(line);
    send_queued_output();
}

// Output leaves as soon as it is queued: a line typed during a flood does
// not wait for a tick. What the socket does not take now is sent when the
// watch reports room.
void orvo_mw::send_queued_output() {
    if (socket_fd == -1)
        return;
    socket_send_now(socket_fd);
    server_watch.want_output(socket_queued_bytes() > 0);
}

void orvo_mw::socket_handler() {
    if (!first_socket_call_done) {
        first_socket_call_done = true;
        socket_connect(nullptr);
    }
    int fd;
    if (connector.finished(&fd))
        complete_connect(fd);
    if (socket_fd == -1)
        return;
    // The watch reads as bytes arrive; the tick's own poll only sends what
    // is queued and catches anything the watch has not yet seen.
    read_socket();
}

void orvo_mw::socket_ready() {
    if (socket_fd == -1)
        return;
    if (read_socket())
        pacer.request_tick(); // the transcript, channels and search follow
    if (socket_fd != -1)
        server_watch.want_output(socket_queued_bytes() > 0);
    if (tick_needed())
        wake_main_tick();
}

// Reads and parses until the socket is empty or the budget is spent.
// Returns whether anything arrived.
bool orvo_mw::read_socket() {
    static char chunk[kSocketBufferSize];
    pacer.start_read();
    bool arrived = false;
    for (;;) {
        if (const char *message = poll_socket(socket_fd)) {
            socket_disconnect(message);
            return true;
        }
        if (socket_read_offset == 0)
            break; // drained
        arrived = true;
        while (int n = socket_read_data(chunk, kSocketBufferSize)) {
            process_socket_data(chunk, n);
            if (socket_fd == -1)
                return true;
        }
        refresh_main_display(true);
        if (pacer.read_budget_spent()) {
            pacer.read_ended(false); // more may wait: the watch calls again
            return true;
        }
    }
    pacer.read_ended(true);
    refresh_main_display(false);
    // The server has paused: whoever reads the transcript sees the text now.
    if (arrived)
        main_display->flush_transcript();
    return arrived;
}

// Shows the main display's new text when the pacer says so: at once when
// the socket is drained, at a steady pace while a flood keeps it busy.
void orvo_mw::refresh_main_display(bool flooding) {
    if (pacer.refresh_display_now(flooding))
        main_display->refresh_text();
}

void orvo_mw::socket_connect(const char *port_text) {
    int port = port_text ? parse_port_text(port_text) : connect_port;
    held_lines.clear();
    display_set_default_colors();
    main_display->write("\n");
    main_display->write("Connecting...\n");
    main_display->refresh_text();
    if (socket_fd != -1)
        socket_shutdown(); // a new connection replaces the old one quietly
    if (port <= 0) {
        complete_connect(-1);
        return;
    }
    connector.start(connect_address ? connect_address : "", port);
}

void orvo_mw::complete_connect(int fd) {
    if (fd < 0) {
        socket_disconnect("Unable to connect to server.");
    } else {
        socket_fd = fd;
        socket_clear_all_queues();
        status_report_end = 0;
        notices.reset();
        VyConfig::begin_connection();
        server_watch.watch(fd);
        each_subsystem([](client_subsystem &s) { s.on_connect(); });
        send_identification();
        std::vector<std::string> lines;
        lines.swap(held_lines);
        for (const std::string &line : lines)
            socket_send_command(line.c_str());
    }
    wake_main_tick();
    held_lines.clear();
    main_display->refresh_text();
    line_edit()->swap_history(history_logging_in);
}

void orvo_mw::send_identification() {
    Buffer line;
    line.append("_vyClient ");
    line.append(global_uuid);
    line.append(" ");
    line.append(client_version_text);
    socket_send_command(line.text);
}

void orvo_mw::socket_disconnect(const char *reason) {
    socket_shutdown();
    line_edit()->swap_history(history_disconnected);
    connection_state = conn_not_logged_in;
    SetTitle("Varnholm");
    text_routing->reset();
    each_subsystem([](client_subsystem &s) { s.on_disconnect(); });
    main_display->set_color(sgr_reset, ansi_code_white);
    main_display->write("\n");
    main_display->write("\n");
    main_display->write(reason);
    main_display->write("\n");
    main_display->write("\n");
    main_display->write("To log in again, type '");
    main_display->set_color(sgr_bright, ansi_code_yellow);
    main_display->write("connect");
    main_display->set_color(sgr_reset, ansi_code_white);
    main_display->write("' or use the ");
    main_display->set_color(sgr_bright, ansi_code_yellow);
    main_display->write("File / Connect");
    main_display->set_color(sgr_reset, ansi_code_white);
    main_display->write(" menu option.\n");
    main_display->write("\n");
    main_display->refresh_text();
    resize();
    Refresh();
}

void orvo_mw::socket_shutdown() {
    server_watch.stop();
    connector.abandon();
    socket_close(socket_fd);
    socket_fd = -1;
    socket_clear_all_queues();
}

// ---------------------------------------------------------------- stream

// The pacer hears whether the main display changed, for its refresh pace.
void orvo_mw::process_socket_data(const char *data, int len) {
    main_display->changed = 0;
    parser.process(data, len);
    if (main_display->changed)
        pacer.display_changed();
}

void orvo_mw::ring_bell() {
    wxBell();
}

// ---------------------------------------------------------------- settings

void orvo_mw::menu_check(vyconfig_option option, int value) {
    if (option == vyconfig_option::font_colors_setting)
        ansi_palette = ansi_palette_for_setting(value);
    each_subsystem([&](client_subsystem &s) { s.on_setting_changed(option, value); });
    if (is_theme_option(option))
        each_subsystem([](client_subsystem &s) { s.on_theme_changed(); });
}

namespace {

// A description the platform cannot read keeps the face and only resizes.
// The font the window already has is left alone: rebuilding its glyph table
// draws every character again, at each start and each login.
void apply_font_description(orvo_font *f, const char *description, int point_size) {
    if (!f)
        return;
    wxFont parsed;
    if (description && *description && parsed.SetNativeFontInfo(wxString(description))) {
        parsed.SetPointSize(point_size);
        if (parsed.GetNativeFontInfoDesc() != f->GetNativeFontInfoDesc())
            f->bulk_change_font(parsed);
    } else if (f->GetPointSize() != point_size) {
        f->SetPointSize(point_size);
    }
}

} // namespace

// The fonts of the profile now in use; the windows learn of them through
// fonts_resync, which follows whenever they exist.
void orvo_mw::apply_fonts(const char *font, int font_size, const char *button_font,
                          int button_font_size) {
    global_font_size = font_size;
    apply_font_description(global_font, font, font_size);
    apply_font_description(global_button_small_font, button_font, button_font_size);
    apply_font_description(global_button_large_font, button_font, button_font_size + 2);
}

void orvo_mw::fonts_resync() {
    global_font_resync();
    button_font_resync();
}

void orvo_mw::global_font_resync() {
    if (!global_font)
        return;
    main_display->change_font(global_font);
    line_edit()->change_font(global_font);
    each_subsystem([](client_subsystem &s) { s.on_fonts_changed(); });
    VyConfig::SetFont(global_font->GetNativeFontInfoDesc().ToStdString().c_str(),
                      global_font->GetPointSize());
}

void orvo_mw::button_font_resync() {
    if (!global_button_small_font)
        return;
    VyConfig::SetButtonFont(global_button_small_font->GetNativeFontInfoDesc().ToStdString().c_str(),
                            global_button_small_font->GetPointSize());
    each_subsystem([](client_subsystem &s) { s.on_fonts_changed(); });
}

// The palette is picked again from the profile at every login: it belongs
// to the player. A new profile also returns the view to the newest text, so
// that the welcome is seen.
void orvo_mw::prefs_refreshed() {
    ansi_palette = ansi_palette_for_setting(VyConfig::GetFontColors());
    each_subsystem([](client_subsystem &s) { s.on_prefs_refreshed(); });
    resize();
    Refresh();
    reset_scrollbars();
}

// ---------------------------------------------------------------- command line

int orvo_mw::scrolling_enabled() {
    return main_display->following;
}
void orvo_mw::scroll_up() {
    main_display->scroll_up();
}
void orvo_mw::scroll_down() {
    main_display->scroll_down();
}
void orvo_mw::scroll_up(int lines) {
    main_display->scroll_up(lines);
}
void orvo_mw::scroll_down(int lines) {
    main_display->scroll_down(lines);
}
void orvo_mw::enable_scrolling() {
    main_display->enable_scrolling();
}
void orvo_mw::disable_scrolling() {
    main_display->disable_scrolling();
}
int orvo_mw::has_mouse_selection() {
    return main_display->text_window->has_mouse_selection();
}
void orvo_mw::clear_mouse_selection() {
    main_display->text_window->clear_mouse_selection();
}
int orvo_mw::keypad_walking_enabled() {
    return VyConfig::GetKeypadWalking();
}
int orvo_mw::command_pushthrough_enabled() {
    return VyConfig::GetCommandPushthrough();
}
int orvo_mw::locking_scrollback_enabled() {
    return VyConfig::GetLockingScrollback();
}

// ---------------------------------------------------------------- text windows

void orvo_mw::start_colorflash(const char *args) {
    if (!args)
        return;
    const long replaced = color_flash_list::flashes_replaced();
    text_routing->output().start_colorflash(args);
    if (color_flash_list::flashes_replaced() != replaced)
        bound_reached(growth_bound::color_flashes);
}

void orvo_mw::bound_reached(growth_bound bound) {
    const std::string notice = notices.reached(bound);
    if (!notice.empty())
        display_message(notice.c_str());
}

// The command line gets the focus at once, for keys already queued behind
// the one that asked; the next main tick gives it again, after the toolkit's
// own focus handling, and raises the window.
void orvo_mw::return_focus_to_command_line() {
    input_window->SetFocus();
    force_transfer_focus = true;
    wake_main_tick();
}
