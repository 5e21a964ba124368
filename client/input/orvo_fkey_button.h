// A square button standing for one function key (F1..F8): the key's name
// and, once the server has set it, the macro's caption in two lines. A
// click while playing sends the same word as pressing the key.
#pragma once

#include <string>

#include "gfx/orvo_image_button.h"
#include "input/button_bars.h"

class client_host;

class orvo_fkey_button : public orvo_image_button {
  public:
    static constexpr std::size_t max_caption = 400;

    orvo_fkey_button(wxWindow *parent, int number, client_host *host);

    // caption (null: empty) at most 400 characters; enabled: the caption
    // and the bright colours show.
    void setup(const char *caption, int, int enabled);
    void clear() { setup(nullptr, 0, 0); }
    void set_enable(int on);

    void resize(int bitmap_changed) override;
    virtual void redraw_bitmaps();
    void clicked_handler(wxCommandEvent &event);

    const std::string &get_caption() const { return caption; }
    const std::string &get_command() const { return command; }
    const caption_lines &lines() const { return broken; }
    int get_enabled_look() const { return enabled_look; }

  private:
    void construct_formatted_display_string(const char *text);

    std::string caption;
    std::string command; // "f01".."f08"
    int enabled_look = 0;
    int number;
    std::string key_label; // "F1".."F8"
    caption_lines broken;
    client_host *host;
};
