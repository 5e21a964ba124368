#include "text/find_subsystem.h"
#include "text/find_ui.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "gfx/orvo_theme.h"
#include "host/action_table.h"
#include "host/client_host.h"
#include "host/text_router.h"
#include "text/orvo_ansi_display.h"
#include "text/orvo_text_hooks.h"
#include "text/orvo_textctrl.h"
#include "text/text_search.h"

namespace {

class find_subsystem : public client_subsystem {
  public:
    find_subsystem(wxWindow *parent, client_host &host) : host_(host), parent_(parent) {
        // Control-F in a popup window, which keeps the keys it gets.
        set_find_key_handler([this](orvo_textctrl &) { toggle(); });
    }

    ~find_subsystem() override { set_find_key_handler(nullptr); }

    void register_ui(feature_registry &ui) override { register_find_ui(ui); }
    void on_first_paint() override { build_bar(); }

    void register_actions(action_table &actions) override {
        actions.set(action_id::find, [this](const char *arg) {
            // "//find <text>" opens the bar on that text; Control-F and a
            // bare "//find" open or close it.
            // Typing a line lets the view follow again once the line has
            // gone: hold it on the match only after that.
            if (arg && *arg) {
                uint64_t echo = echoed_command_start();
                build_bar();
                bar_->CallAfter([this, echo, query = std::string(arg)] {
                    open_with(query.c_str());
                    skip_echo(echo);
                });
            } else
                toggle();
        });
    }

    void on_tick(int) override {
        if (!open_)
            return;
        if (painted_theme_ != current_button_theme)
            paint_bar();
        orvo_textctrl *t = text();
        if (!t) {
            // The display searched has gone (a popup at disconnect): the
            // main display's scrollback is searched instead.
            target_ = main_text();
            search_.reset();
            search_again();
            return;
        }
        // Only what arrived since the last tick is searched.
        search_.update(t->store);
        // A re-wrap moves the match to another display line: follow it.
        if (search_.current_line(t->store) != shown_line_)
            show_current();
        else
            show_status();
    }

    pane_wish layout_wish() override {
        pane_wish w;
        if (open_) {
            w.side = pane_side::bottom;
            w.extent = bar_->GetBestSize().GetHeight() + 4;
        }
        return w;
    }

    void place(const pane_rect &r) override {
        if (!bar_)
            return; // never opened: nothing to place or hide
        bool room = open_ && r.w > 0 && r.h > 0;
        if (room)
            bar_->SetSize(r.x, r.y, r.w, r.h);
        bar_->Show(room);
    }

    void on_exit() override { open_ = false; }

  private:
    // The bar's controls are made once the main window has shown (or when
    // the bar is first opened): nobody sees them before.
    void build_bar() {
        if (bar_)
            return;
        bar_ = new wxPanel(parent_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                           "find bar");
        auto *row = new wxBoxSizer(wxHORIZONTAL);
        label_ = new wxStaticText(bar_, wxID_ANY, "Find:");
        row->Add(label_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
        query_ = new wxTextCtrl(bar_, wxID_ANY, "", wxDefaultPosition, wxSize(240, -1),
                                wxTE_PROCESS_ENTER, wxDefaultValidator, "find text");
        row->Add(query_, 0, wxALIGN_CENTER_VERTICAL);
        match_case_ = new wxCheckBox(bar_, wxID_ANY, "Match case");
        row->Add(match_case_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        status_ = new wxStaticText(bar_, wxID_ANY, "", wxDefaultPosition, wxSize(160, -1),
                                   wxST_NO_AUTORESIZE, "find status");
        row->Add(status_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        bar_->SetSizer(row);
        bar_->Hide();
        query_->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { search_again(); });
        match_case_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { search_again(); });
        query_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent &e) { on_key(e); });
        // Return reaches the control as an enter event as well: stepping is
        // done on the key alone.
        query_->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent &) {});
    }

    orvo_textctrl *main_text() {
        auto *d = dynamic_cast<orvo_ansi_display *>(&host_.text().main());
        return d ? d->text_window : nullptr;
    }
    // The display searched while the bar is open; null when it has gone.
    // A channel tab hidden since holds its new text back: it is searched
    // too.
    orvo_textctrl *text() {
        orvo_textctrl *t = target_.get();
        if (t && t->owner_display)
            t->owner_display->flush_pending();
        return t;
    }
    orvo_ansi_display *display() {
        orvo_textctrl *t = text();
        return t ? t->owner_display : nullptr;
    }

    // The display the player looks at: the one clicked last while it is
    // still on screen (a popup window, a channel tab), else the main one.
    orvo_textctrl *chosen_text() {
        orvo_textctrl *t = last_clicked_text_window();
        if (t && t->owner_display && t->IsShownOnScreen())
            return t;
        return main_text();
    }

    void toggle() {
        if (open_)
            close();
        else
            open_with(nullptr);
    }

    void open_with(const char *query) {
        build_bar();
        bool was_open = open_;
        open_ = true;
        if (!was_open) {
            target_ = chosen_text();
            search_.reset();
            paint_bar();
            bar_->Show();
            host_.request_layout();
            // From a popup window the keys go on to the bar in the main
            // window.
            if (wxWindow *top = wxGetTopLevelParent(bar_))
                top->Raise();
        }
        if (query) {
            query_->ChangeValue(wxString::FromUTF8(query));
            search_again();
        } else {
            query_->SelectAll();
        }
        query_->SetFocus();
    }

    // Where the echo of a "//find" line begins in the main display (one of
    // the last lines written, a separator line may follow it), or the end
    // of all when it was not echoed.
    uint64_t echoed_command_start() {
        orvo_textctrl *t = open_ ? text() : main_text();
        if (!t)
            return UINT64_MAX;
        const orvo_text_store &s = t->store;
        uint64_t end = s.text_size();
        for (int lines = 0; lines < 3 && end > 0; lines++) {
            while (end > 0 && (s.text_at(end - 1) == '\n' || s.text_at(end - 1) == '\r'))
                end--;
            if (end == 0)
                break;
            uint64_t begin = 0, line_end = 0;
            logical_line_range_at(s, end - 1, &begin, &line_end);
            std::string line;
            for (uint64_t at = begin; at < line_end; at++)
                line += static_cast<char>(s.text_at(at));
            if (line.find("//find") != std::string::npos)
                return begin;
            end = begin;
        }
        return UINT64_MAX;
    }

    // The command's own echo matches what it looks for: start from the
    // match before it.
    void skip_echo(uint64_t echo) {
        orvo_textctrl *t = text();
        uint64_t at = search_.current_offset();
        if (t && t == main_text() && at != UINT64_MAX && at >= echo && search_.count() > 1) {
            search_.step(t->store, text_search::older);
            show_current();
        }
    }

    // The bar has the colours of a button of the current theme: without
    // colours of its own it would show the toolkit's dark grey labels over
    // the main window's dark background.
    void paint_bar() {
        painted_theme_ = current_button_theme;
        if (!painted_theme_)
            return;
        const orvo_color &ground = (*painted_theme_)[9], &ink = (*painted_theme_)[10];
        bar_->SetBackgroundColour(wxColour(ground.red, ground.green, ground.blue));
        for (wxWindow *w : {static_cast<wxWindow *>(label_), static_cast<wxWindow *>(match_case_),
                            static_cast<wxWindow *>(status_)})
            w->SetForegroundColour(wxColour(ink.red, ink.green, ink.blue));
        bar_->Refresh();
    }

    void close() {
        open_ = false;
        search_.reset();
        shown_line_ = -1;
        // The command line takes the keys before the bar that has them goes:
        // keys the player typed meanwhile (a long query keeps the toolkit
        // busy) follow the Escape at once and must not find no one there.
        host_.return_focus_to_command_line();
        bar_->Hide();
        if (orvo_textctrl *t = text()) {
            t->clear_found_line();
            t->clear_mouse_selection();
        }
        if (orvo_ansi_display *d = display())
            d->enable_scrolling();
        target_ = nullptr;
        host_.request_layout();
    }

    void on_key(wxKeyEvent &e) {
        int key = e.GetKeyCode();
        if (key == WXK_ESCAPE || (e.GetModifiers() == wxMOD_CONTROL && key == 'F')) {
            close();
            return;
        }
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            if (orvo_textctrl *t = text()) {
                search_.step(t->store, e.ShiftDown() ? text_search::newer : text_search::older);
                show_current();
            }
            return;
        }
        e.Skip();
    }

    // The query or the case switch changed: search everything again, from
    // the newest match when there was none before.
    void search_again() {
        orvo_textctrl *t = text();
        if (!t)
            return;
        search_.set_query(query_->GetValue().ToStdString(wxConvUTF8), match_case_->GetValue());
        search_.run(t->store);
        if (search_.current() < 0)
            search_.step(t->store, text_search::older);
        show_current();
    }

    // Holds the view with the current match in the middle of the display,
    // its text selected; with no match the view stays where it is.
    void show_current() {
        orvo_ansi_display *d = display();
        orvo_textctrl *t = text();
        show_status();
        if (!d || !t)
            return;
        int line = search_.current_line(t->store);
        shown_line_ = line;
        uint64_t begin = 0, end = 0;
        if (line < 0 || !search_.current_logical_line(t->store, &begin, &end)) {
            t->clear_found_line();
            t->clear_mouse_selection();
            return;
        }
        d->disable_scrolling();
        t->set_found_line(begin, end);
        search_.select_current(t->store);
        const orvo_text_store &s = t->store;
        int visible = t->get_visible_line_count();
        int top = s.anchor_top ? std::max(0, line - visible / 2)
                               : std::min(s.last_line, line + visible / 2) - visible;
        d->disable_and_set_scroll_position(top);
        t->Refresh();
        d->refresh();
    }

    void show_status() {
        wxString now = wxString::FromUTF8(search_.status());
        if (status_->GetLabel() != now)
            status_->SetLabel(now);
    }

    client_host &host_;
    wxWindow *parent_;
    wxPanel *bar_ = nullptr;
    wxStaticText *label_ = nullptr;
    wxTextCtrl *query_ = nullptr;
    wxCheckBox *match_case_ = nullptr;
    wxStaticText *status_ = nullptr;
    text_search search_;
    wxWeakRef<orvo_textctrl> target_;
    bool open_ = false;
    int shown_line_ = -1;
    const orvo_button_theme *painted_theme_ = nullptr;
};

} // namespace

std::unique_ptr<client_subsystem> make_find_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<find_subsystem>(parent, host);
}
