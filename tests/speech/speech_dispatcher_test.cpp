// The subsystem against a real speech-dispatcher, started in a private
// configuration whose only output module writes each message to a file
// (ALSA's null device stands in for a sound card).
#include "speech_test_host.h"
#include "speech/speech_subsystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}


class speech_dispatcher_test : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vh-speech-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        spoken = dir + "/spoken.txt";
        std::system(("mkdir -p " + dir + "/conf/modules " + dir + "/log").c_str());
        std::ofstream(dir + "/conf/speechd.conf")
            << "AudioOutputMethod \"alsa\"\nAddModule \"recorder\" \"sd_generic\" "
               "\"recorder.conf\"\nDefaultModule recorder\n";
        std::ofstream(dir + "/conf/modules/recorder.conf")
            << "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " << spoken << "\"\n"
            << "AddVoice \"en\" \"MALE1\" \"x\"\n";
        std::ofstream(dir + "/asound.conf") << "pcm.!default { type null }\nctl.!default { type null }\n";
        socket = dir + "/sock";
        daemon = fork();
        ASSERT_GE(daemon, 0);
        if (daemon == 0) {
            setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
            execlp("speech-dispatcher", "speech-dispatcher", "-s", "-t", "0", "-C",
                   (dir + "/conf").c_str(), "-c", "unix_socket", "-S", socket.c_str(), "-L",
                   (dir + "/log").c_str(), (char *)nullptr);
            _exit(127);
        }
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).c_str(), 1);
        for (int i = 0; i < 500 && access(socket.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(access(socket.c_str(), F_OK), 0) << "speech-dispatcher did not start";
    }
    void TearDown() override {
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
        unsetenv("SPEECHD_ADDRESS");
        std::system(("rm -rf " + dir).c_str());
    }
    // Ticks the subsystem until the file holds `lines` lines (or 20 s).
    std::string wait_for_lines(speech_subsystem &s, int lines) {
        std::string text;
        for (int i = 0; i < 2000; ++i) {
            s.on_tick(20);
            text = read_file(spoken);
            int n = 0;
            for (char c : text)
                n += c == '\n';
            if (n >= lines)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::string wait_for_text(speech_subsystem &s, const std::string &needle) {
        std::string text;
        for (int i = 0; i < 2000 && text.find(needle) == std::string::npos; ++i) {
            s.on_tick(20);
            text = read_file(spoken);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::string dir, spoken, socket;
    pid_t daemon = -1;
};

} // namespace

TEST_F(speech_dispatcher_test, LinesAreSpokenInOrderWithoutEscapes) {
    message_host host;
    speech_subsystem speech(host, make_speech_dispatcher_output);
    speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    ASSERT_TRUE(speech.speaking_enabled()) << (host.messages.empty() ? "" : host.messages[0]);
    host.server("\x1b[1;31mThe goblin\x1b[0m hits you.\r\nYou feel weaker.\n");
    EXPECT_EQ(wait_for_lines(speech, 2), "The goblin hits you.\nYou feel weaker.\n");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(speech_dispatcher_test, AFloodIsBoundedAndStopSilences) {
    message_host host;
    speech_subsystem speech(host, make_speech_dispatcher_output);
    speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    ASSERT_TRUE(speech.speaking_enabled());
    std::string flood;
    for (int i = 0; i < 200; ++i)
        flood += "flood line " + std::to_string(i) + "\n";
    host.server(flood);
    // The voice may say the notice and the line as two sentences.
    std::string heard = wait_for_text(speech, "flood line 199\n");
    EXPECT_EQ(heard.rfind("skipped 188 lines.", 0), 0u) << heard;
    EXPECT_NE(heard.find("flood line 188\n"), std::string::npos) << heard;
    EXPECT_NE(heard.find("flood line 199\n"), std::string::npos) << heard;
    EXPECT_EQ(heard.find("flood line 187\n"), std::string::npos) << heard;

    host.server(flood);
    speech.stop();
    for (int i = 0; i < 50; ++i)
        speech.on_tick(20);
    EXPECT_EQ(read_file(spoken), heard); // nothing after the stop
}
