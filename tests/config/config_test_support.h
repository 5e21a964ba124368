// Shared fixtures of the settings tests: a private home directory per test,
// file helpers, and a listener that records what the setters asked for.
#pragma once

#include "config/vyconfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Gives each test a fresh empty HOME and a fresh settings singleton.
class ConfigTest : public ::testing::Test {
  public:
    std::string config_dir() const { return home + "/Library/Varnholm"; }
    std::string path(const std::string &file) const { return config_dir() + "/" + file; }

  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the client's settings as at start-up.
    void start() { load_system_config(); }
    // Forgets everything in memory and loads again from the files, as a
    // restarted client would.
    void restart();

    std::string home;

  private:
    std::string saved_home;
    bool had_home = false;
};

// save_system_config() and the wait for its files to reach the disk.
void save_settings_now();
std::string read_file(const std::string &path);
bool write_file(const std::string &path, const std::string &bytes);
bool file_exists(const std::string &path);
std::vector<std::string> directory_entries(const std::string &dir);
// xmllint --noout on the file; true if it parses as well-formed XML.
bool xmllint_accepts(const std::string &path);
// Runs `body` in a child process that cannot write `dir` (chmod 0500, and as
// an unprivileged user when the tests run as root). Returns the child's exit
// status: 0 when `body` returned true, 2 when the test could not drop rights.
int run_without_write_access(const std::string &dir, const std::function<bool()> &body);
void remove_tree(const std::string &path);

// Records every call a setter makes, one line per call.
class recording_listener : public vyconfig_listener {
  public:
    void menu_check(vyconfig_option option, int value) override;
    void relayout() override { calls.push_back("relayout"); }
    void request_status_report() override { calls.push_back("report"); }
    void scrollbars_changed() override { calls.push_back("scrollbars"); }
    void main_font_resync() override { calls.push_back("font_resync"); }
    void change_theme(int background) override;
    void layout_changed() override { calls.push_back("layout_changed"); }
    int start_audio() override;
    void stop_audio() override { calls.push_back("stop_audio"); }
    void prefs_refreshed() override { calls.push_back("prefs_refreshed"); }
    void apply_fonts(const char *font, int size, const char *button_font, int button_size) override;
    void fonts_resync() override { calls.push_back("fonts_resync"); }
    void system_config_saved() override { calls.push_back("saved"); }
    void profile_limit_reached() override { calls.push_back("profile_limit"); }

    std::string joined() const;
    int audio_works = 1;
    std::vector<std::string> calls;
};
