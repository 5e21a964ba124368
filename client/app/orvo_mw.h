// The main window: a shell around the subsystems. It owns the connection,
// the stream parser, the main display and the command line, and the timers
// that drive the client; everything else is a subsystem that it makes, lays
// out and tells of events. What others may ask of it are the interfaces it
// implements.
#pragma once

#include "app/bound_notices.h"
#include "app/intake_pacer.h"
#include "app/shell_services.h"
#include "config/vyconfig_listener.h"
#include "gfx/orvo_frame.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/client_subsystem.h"
#include "host/feature_registry.h"
#include "host/tag_router.h"
#include "host/text_router.h"
#include "input/input_host.h"
#include "net/orvo_connector.h"
#include "net/orvo_stream_parser.h"
#include "net/socket_watch.h"
#include "util/buffer.h"

#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class orvo_main_window;
class mw_text_hooks;
class orvo_input_window;
struct layout_minimum;
class orvo_line_edit;

enum {
    ID_MAIN_TIMER = 12455,
    ID_PING_TIMER = 12456,
    ID_SAVE_TIMER = 12457,
};

class orvo_mw : public orvo_frame,
                public stream_parser_sink,
                public vyconfig_listener,
                public input_host,
                public client_host,
                public shell_services {
  public:
    orvo_mw(const wxString &title, const wxPoint &pos, const wxSize &size);
    ~orvo_mw() override;

    // What the command line asks of the main window.
    void handle_async_control_command(const char *line, int echo) override;
    void handle_player_command(const char *line, int echo) override;
    int get_connection_state() override { return connection_state; }
    int scrolling_enabled() override;
    void handle_async_tty_start() override { enable_scrolling(); }
    void handle_async_tty_stop() override { disable_scrolling(); }
    void scroll_up() override;
    void scroll_down() override;
    void scroll_up(int lines) override;
    void scroll_down(int lines) override;
    void disable_scrolling() override;
    void enable_scrolling() override;
    void handle_async_control_break() override;
    void handle_async_control_abort() override;
    int has_mouse_selection() override;
    void clear_mouse_selection() override;
    void run_action(action_id id) override { actions.run(id); }
    int action_checked(action_id id) override { return actions.checked(id); }
    void display_set_default_colors() override;
    void display_write(const char *text) override;
    int keypad_walking_enabled() override;
    int command_pushthrough_enabled() override;
    int locking_scrollback_enabled() override;

    // What the subsystems ask of the main window.
    void socket_send_command(const char *line) override;
    void send_server_text(const char *line, int echo) override;
    void display_message(const char *text) override;
    void display_help_text(const help_text &text) override;
    void request_layout() override { relayout(); }
    wxWindow *text_area() override;
    void request_status_report() override {
        status_report_pending = 1;
        wake_main_tick();
    }
    int ping_elapsed_ms() override { return static_cast<int>(ping_watch.Time()); }
    void return_focus_to_command_line() override;
    text_router &text() override { return *text_routing; }

    // What the menus and dialogs ask of the main window.
    wxFrame &frame() override { return *this; }
    bool connected() override { return socket_fd != -1; }
    void write_main_text(const char *text) override;
    void clear_main_text() override;
    void save_main_text(FILE *f, bool plain_text) override;
    void fonts_changed(bool buttons) override {
        buttons ? button_font_resync() : global_font_resync();
    }
    void quit() override {
        exit_countdown = 10;
        wake_main_tick();
    }
    bool open_link(const char *url) override;

    // The stream parser's output.
    void display_socket_data(const char *run, int len) override;
    void process_tagged_data(const char *name, const char *args, int len) override;
    void ring_bell() override;
    void enable_local_echo() override;
    void disable_local_echo() override;

    // Settings changes.
    void menu_check(vyconfig_option option, int value) override;
    void system_config_saved() override;
    void profile_limit_reached() override { bound_reached(growth_bound::new_profiles); }
    void prefs_refreshed() override;
    void relayout() override {
        resize();
        Refresh();
    }
    void layout_changed() override { relayout(); }
    void scrollbars_changed() override {
        reset_scrollbars();
        Refresh();
    }
    void apply_fonts(const char *font, int font_size, const char *button_font,
                     int button_font_size) override;
    void fonts_resync() override;
    void main_font_resync() override { global_font_resync(); }

  private:
    // The text windows' hooks reach focus, links and layout; tests look
    // inside through their probe.
    friend class mw_text_hooks;
    friend struct shell_probe;

    void OnTimer(wxTimerEvent &event);
    void OnIdle(wxIdleEvent &event);
    void note_paint(wxPaintEvent &event);
    void PingTimer(wxTimerEvent &event);
    void SaveTimer(wxTimerEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnFocusGot(wxFocusEvent &event);
    void OnResize(wxSizeEvent &event);
    void discard_erase_event_handler(wxEraseEvent &) {}

    // The connection.
    void socket_handler();
    // The server's socket has something for us: read, parse and write.
    void socket_ready();
    void socket_connect(const char *port_text);
    void socket_disconnect(const char *reason);
    void socket_shutdown();
    void complete_connect(int fd);
    bool read_socket();
    void send_queued_output();
    void send_identification();
    void send_control_interrupt(const char *bytes);
    void send_ping();
    void process_socket_data(const char *data, int len);
    void refresh_main_display(bool flooding);

    // Every line that leaves the client passes through here.
    void echo_command(const char *line);
    bool local_echo_wanted(int echo);
    void send_command_help();
    void send_config_update_to_server();
    void config_cmd_process(const char *args);
    void run_tag_locally(const char *name, const char *args);

    // The tags and actions the main window answers itself; subsystems add
    // the others.
    void register_own_tags();
    void register_own_actions();
    void add_subsystem(std::unique_ptr<client_subsystem> s);
    void tag_login(const char *args, int len);
    void finish_login();
    void tag_event(const char *args, int len);
    void start_colorflash(const char *args);
    void bound_reached(growth_bound bound);
    template <typename F> void each_subsystem(F f) {
        for (auto &s : subsystems)
            f(*s);
    }

    // The main display and the command line.
    void delayed_write(const char *text);
    int transfer_focus_main(wxWindow *w);
    orvo_line_edit *line_edit() const;
    void reset_scrollbars();
    void global_font_resync();
    void button_font_resync();

    // The main tick runs only while something needs it (see tick_needed);
    // wake_main_tick starts it again when it rests.
    void wake_main_tick();
    bool tick_needed();
    void run_trigger_countdown();
    void finish_exit();

    void resize();
    std::vector<pane_wish> own_panes();
    void keep_minimum_size(const layout_minimum &minimum);

    tag_router tags;
    action_table actions;
    // Every subsystem's menu items, Control keys and help lines.
    feature_registry ui;
    std::vector<std::unique_ptr<client_subsystem>> subsystems;
    mw_text_hooks *text_hooks_impl = nullptr;
    orvo_main_window *main_display = nullptr;
    orvo_input_window *input_window = nullptr;
    // Where server text goes: the main display, a popup, the channel window.
    std::unique_ptr<text_router> text_routing;

    orvo_stream_parser parser{*this};
    orvo_connector connector;
    socket_watch server_watch{[this] { socket_ready(); }};
    int socket_fd = -1;
    int connection_state = conn_not_logged_in;
    bool first_socket_call_done = false;
    // Lines entered while the connection is still being made, sent in order
    // right after the identification line.
    std::vector<std::string> held_lines;
    time_t login_time = 0;
    time_t last_command_time = 0;
    // A login's profile and screen work waits for the next tick: a server
    // that names a thousand players in one read is answered with one
    // layout, not a thousand.
    bool login_profile_pending = false;
    bool login_screen_pending = false;
    int status_report_pending = 0;
    // Where the last status report ends in the send queue: the next one is
    // queued only once that one has left.
    uint64_t status_report_end = 0;
    // One line in the main display the first time a limit is reached in a
    // connection.
    bound_notices notices;

    wxTimer main_timer;
    wxTimer ping_timer;
    wxStopWatch ping_watch;
    wxTimer save_timer;
    // How long reads run, when the main display is refreshed during a flood
    // and whether the tick may rest.
    intake_pacer pacer;
    int exit_countdown = 0;
    int trigger_tick_count = 0;
    Buffer delayed_output;
    int delayed_output_pending = 0;
    // A link the player clicked, opened on the next tick rather than from
    // inside the mouse handler.
    std::string delayed_url;
    // Set once every child exists: events that come earlier are ignored.
    bool mw_constructor_finished = false;
    // The command line takes the focus again on the next tick, after the
    // toolkit's own focus handling, and the window is raised.
    bool force_transfer_focus = false;
    bool laying_out = false;
    int last_width = -1;
    int last_height = -1;
    // The main text has been painted; the subsystems' deferred start ran.
    bool painted = false;
    bool first_paint_done = false;

    wxDECLARE_EVENT_TABLE();
};
