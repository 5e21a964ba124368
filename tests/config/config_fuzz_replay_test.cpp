// Every input in tests/inputs (captured streams and fuzz findings) replayed
// as a settings file and as an XML stream, with the fuzz target's checks.
#include "config_files.h"
#include "fuzz_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string config_escape(const std::string &text) {
    std::string out;
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

std::string run(const std::string &bytes) {
    return run_config_files(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

TEST(ConfigReplay, ReplaysCapturedInputsInEveryMode) {
    for (const auto &[path, bytes] : captured_inputs(CAPTURED_INPUTS_DIR)) {
        // As found, and with the rest read in each of the three modes.
        EXPECT_EQ(run(bytes), "") << path;
        for (char mode = 0; mode < 3 && !bytes.empty(); mode++)
            EXPECT_EQ(run(mode + bytes.substr(1)), "") << path << " mode " << int(mode);
    }
}

// An escaped character takes five bytes in the file; a value that fills its
// field with them must still come back whole, or every save shortens it.
TEST(ConfigReplay, EscapedValueFillingItsFieldSurvivesSaving) {
    std::string uuid = "&<>&<>&<>&<>&<>&<>&<>&<>&<>&<>ab"; // a full 32-character identifier
    std::string name(popup_data::kMaxNameLength, '&');
    std::string file = std::string(1, '\0') +
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<system_config_list>\n"
                       "<uuid>" +
                       config_escape(uuid) +
                       "</uuid>\n"
                       "<curr_config>p</curr_config>\n"
                       "<single_config><name>p</name><popup_window_list><single_popup_window>"
                       "<name>" +
                       config_escape(name) +
                       "</name>"
                       "</single_popup_window></popup_window_list></single_config>\n"
                       "</system_config_list>\n";
    EXPECT_EQ(run(file), "");

    VyConfig::clear_all();
    config_files::empty_config_dir();
    config_files::write_config_file(
        "varnholm.cfg", reinterpret_cast<const uint8_t *>(file.data()) + 1, file.size() - 1);
    load_system_config();
    EXPECT_EQ(std::string(global_uuid), uuid);
    ASSERT_NE(VyConfig::current_config(), nullptr);
    ASSERT_FALSE(VyConfig::current_config()->popup_window_list.empty());
    EXPECT_EQ(VyConfig::current_config()->popup_window_list.front().name, name);
    VyConfig::clear_all();
    config_files::empty_config_dir();
}
