// The main window object: owns every child window, the connection, the
// stream parser state and the three timers that drive the whole client.
#pragma once

#include "app/bound_notices.h"
#include "host/client_host.h"
#include "host/client_subsystem.h"
#include "app/intake_pacer.h"
#include "gfx/orvo_frame.h"
#include "host/tag_router.h"
#include "host/text_router.h"
#include "config/vyconfig_listener.h"
#include "host/action_table.h"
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

class orvo_ansi_display;
class orvo_main_window;
class mw_text_hooks;
class orvo_input_window;
struct layout_minimum;
class orvo_line_edit;
struct client_command;
using orvo_display = orvo_ansi_display;

enum {
    ID_MAIN_TIMER = 12455,
    ID_PING_TIMER = 12456,
    ID_SAVE_TIMER = 12457,
};

class orvo_mw : public orvo_frame,
                public stream_parser_sink,
                public vyconfig_listener,
                public input_host,
                public client_host {
  public:
    orvo_mw(const wxString &title, const wxPoint &pos, const wxSize &size);
    ~orvo_mw() override;

    // Operations other parts of the client call.
    void display_write(const char *text) override;
    void delayed_write(const char *text);
    void display_set_default_colors() override;
    void start_reconnect() {
        reconnect_requested = 1;
        wake_main_tick();
    }
    void system_shutdown_handler() {
        exit_countdown = 10;
        wake_main_tick();
    }
    int transfer_focus_main(wxWindow *w);
    void enable_local_echo() override;
    void disable_local_echo() override;
    void handle_async_control_abort() override;
    void handle_async_control_break() override;
    void reset_scrollbars();

    // Connection.
    void socket_send_command(const char *line) override;
    void send_server_text(const char *line, int echo) override;
    void socket_handler();
    // The server's socket has something for us: read, parse and write.
    void socket_ready();
    void socket_connect(const char *port_text);
    void socket_disconnect(const char *reason);
    void socket_shutdown();

    // Incoming stream.
    void process_socket_data(const char *data, int len);
    void display_socket_data(const char *run, int len) override;
    void process_tagged_data(const char *name, const char *args, int len) override;
    void ring_bell() override;
    void clear_all_displays_changed_flag();
    void update_all_displays_changed_flag();

    // Every line that leaves the client passes through here.
    void handle_async_control_command(const char *line, int echo) override;
    void handle_player_command(const char *line, int echo) override;
    void send_command_help();
    void send_config_update_to_server();
    void config_cmd_process(const char *args);

    // The tags the main window answers itself; subsystems add the others.
    void tag_login(const char *args, int len);
    void finish_login();
    // A login's profile and screen work waits for the next tick: a server
    // that names a thousand players in one read is answered with one
    // layout, not a thousand.
    bool login_profile_pending = false;
    bool login_screen_pending = false;
    void tag_event(const char *args, int len);

    void set_automap_display_enable(int on);
    void start_colorflash(const char *args);
    void generate_debug_fill_data();
    void clear_main_display();

    // The subsystems, the tags they answer and the player actions.
    void add_subsystem(std::unique_ptr<client_subsystem> s);
    tag_router tags;
    action_table actions;

    orvo_line_edit *line_edit() const;

    // What the command line asks of the main window.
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
    int has_mouse_selection() override;
    void clear_mouse_selection() override;
    int channel_window_scrolling_enabled() override;
    void set_channel_window_scrolling(int on) override;
    void clear_channel_window_selection() override;

    // What the subsystems ask of the main window.
    void display_message(const char *text) override;
    void display_help_text(const help_text &text) override;
    // The main display's hold state changed: the subsystems hear of it.
    void scrolling_changed();
    void request_layout() override { resize(); Refresh(); }
    wxWindow *text_area() override;
    void text_area_resized();
    text_router &text() override { return *text_routing; }
    void return_focus_to_command_line() override;
    int ping_elapsed_ms() override { return static_cast<int>(ping_watch.Time()); }
    void run_action(action_id id) override { actions.run(id); }
    int keypad_walking_enabled() override;
    int command_pushthrough_enabled() override;
    int locking_scrollback_enabled() override;

    // Settings changes.
    void menu_check(vyconfig_option option, int value) override;
    void display_toggled(vyconfig_option option, int value) override;
    void system_config_saved() override;
    void profile_limit_reached() override { bound_reached(growth_bound::new_profiles); }
    void prefs_refreshed() override;
    void relayout() override { resize(); Refresh(); }
    void request_status_report() override {
        status_report_pending = 1;
        wake_main_tick();
    }
    void layout_changed() override { resize(); Refresh(); }
    void scrollbars_changed() override { reset_scrollbars(); Refresh(); }
    void apply_fonts(const char *font, int font_size, const char *button_font,
                     int button_font_size) override;
    void fonts_resync() override;
    void main_font_resync() override { global_font_resync(); }
    void global_font_resync();
    void button_font_resync();

    int exit_countdown = 0;
    int socket_fd = -1;
    int reconnect_requested = 0;
    int status_report_pending = 0;
    // Where the last status report ends in the send queue: the next one is
    // queued only once that one has left.
    uint64_t status_report_end = 0;
    // One line in the main display the first time a limit is reached in a
    // connection.
    bound_notices notices;
    void bound_reached(growth_bound bound);
    orvo_stream_parser parser{*this};
    orvo_main_window *main_display = nullptr;
    // Where server text goes: the main display, a popup, the channel window.
    std::unique_ptr<text_router> text_routing;
    orvo_input_window *input_window = nullptr;
    wxTimer main_timer;
    wxTimer ping_timer;
    wxStopWatch ping_watch;
    wxTimer save_timer;
    Buffer delayed_output;
    int delayed_output_pending = 0;
    int connection_state = 0;
    int last_width = -1;
    int last_height = -1;
    time_t login_time = 0;
    time_t last_command_time = 0;
    // Lines entered while the connection is still being made, sent in order
    // right after the identification line.
    std::vector<std::string> held_lines;

    // The main tick runs only while something needs it (see tick_needed);
    // this starts it again when it rests.
    void wake_main_tick();
    bool tick_needed();

  private:
    void OnTimer(wxTimerEvent &event);
    void OnIdle(wxIdleEvent &event);
    void PingTimer(wxTimerEvent &event);
    void SaveTimer(wxTimerEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnFocusGot(wxFocusEvent &event);
    void OnResize(wxSizeEvent &event);
    void discard_erase_event_handler(wxEraseEvent &) {}

    void complete_connect(int fd);
    bool read_socket();
    void send_queued_output();
    void refresh_main_display(bool flooding);
    void send_control_interrupt(const char *bytes);
    void send_ping();
    void run_tag_locally(const char *name, const char *args);
    void register_own_tags();
    void register_own_actions();
    void run_client_command(const client_command &cmd, const char *line);
    template <typename F> void each_subsystem(F f) {
        for (auto &s : subsystems)
            f(*s);
    }

    void popup_not_found();
    void route_to_popup(const char *name, bool replace);
    void send_identification();
    void echo_command(const char *line);
    bool local_echo_wanted(int echo);
    void run_trigger_countdown();
    void finish_exit();
    void resize();
    std::vector<pane_wish> own_panes();
    void keep_minimum_size(const layout_minimum &minimum);

    orvo_connector connector;
    socket_watch server_watch{[this] { socket_ready(); }};
    // How long reads run, when the main display is refreshed during a flood
    // and whether the tick may rest.
    intake_pacer pacer;
    std::vector<std::unique_ptr<client_subsystem>> subsystems;
    mw_text_hooks *text_hooks_impl = nullptr;
    bool first_socket_call_done = false;
    int trigger_tick_count = 0;
    bool laying_out = false;

    wxDECLARE_EVENT_TABLE();
};

extern orvo_mw *main_window;
extern int mw_constructor_finished;
extern int force_transfer_focus;
extern int global_font_size;
extern int global_display_xsize;
extern int global_display_ysize;
extern int delayed_url_available;
extern char delayed_url_buffer[1024];

void open_url(const char *url);
