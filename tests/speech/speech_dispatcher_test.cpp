// The subsystem against a real speech-dispatcher, started in a private
// configuration whose only output module writes each message to a file
// (ALSA's null device stands in for a sound card).
#include "speech/speech_subsystem.h"
#include "speech_test_host.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Returns the whole file as one string. Before the first message is recorded the file does not
// exist, the stream reads nothing and the result is empty, so polling early just sees zero lines.
std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class speech_dispatcher_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so after the call tmpl holds the unique directory
        // name that is copied into dir.
        char tmpl[] = "/tmp/vh-speech-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        spoken = dir + "/spoken.txt";
        std::system(("mkdir -p " + dir + "/conf/modules " + dir + "/log").c_str());
        std::ofstream(dir + "/conf/speechd.conf")
            << "AudioOutputMethod \"alsa\"\nAddModule \"recorder\" \"sd_generic\" "
               "\"recorder.conf\"\nDefaultModule recorder\n";
        // The recorder module's synth command appends each message's $DATA and a line feed to
        // spoken.txt. Every message speech-dispatcher passes on therefore becomes one line, which
        // the waits below count and search.
        std::ofstream(dir + "/conf/modules/recorder.conf")
            << "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " << spoken << "\"\n"
            << "AddVoice \"en\" \"MALE1\" \"x\"\n";
        std::ofstream(dir + "/asound.conf")
            << "pcm.!default { type null }\nctl.!default { type null }\n";
        socket = dir + "/sock";
        daemon = fork();
        ASSERT_GE(daemon, 0);
        // Only the child sets ALSA_CONFIG_PATH, so the null sound configuration reaches the daemon
        // and not the test process.
        if (daemon == 0) {
            setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
            execlp("speech-dispatcher", "speech-dispatcher", "-s", "-t", "0", "-C",
                   (dir + "/conf").c_str(), "-c", "unix_socket", "-S", socket.c_str(), "-L",
                   (dir + "/log").c_str(), (char *)nullptr);
            // Reached only if execlp fails. _exit keeps the child from returning into the test
            // runner; the parent then gives up waiting for the socket and reports that the daemon
            // did not start.
            _exit(127);
        }
        // SPEECHD_ADDRESS points speech-dispatcher clients in this process at the private socket
        // instead of a session-wide daemon.
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).c_str(), 1);
        // The socket file appearing is taken as the daemon being ready to accept connections.
        ASSERT_TRUE(wait_until([this] { return access(socket.c_str(), F_OK) == 0; }))
            << "speech-dispatcher did not start";
    }
    void TearDown() override {
        // daemon stays -1 when SetUp stopped before the fork, and then no signal is sent. waitpid
        // reaps the child, so no zombie is left between tests.
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
        unsetenv("SPEECHD_ADDRESS");
        std::system(("rm -rf " + dir).c_str());
    }
    // Ticks the subsystem, 20 ms a tick as the main window does, until
    // what was spoken holds `done`; returns what was spoken by then.
    template <class Done> std::string wait_for_spoken(speech_subsystem &s, Done done) {
        // text is assigned inside the predicate, so the last read is returned even when wait_until
        // gives up before done holds.
        std::string text;
        wait_until([&] { return done(text = read_file(spoken)); },
                   [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       // The subsystem's clock moves by the tick argument, not by wall time: each
                       // 10 ms sleep counts as a 20 ms tick.
                       s.on_tick(20);
                   });
        return text;
    }
    std::string wait_for_lines(speech_subsystem &s, long lines) {
        return wait_for_spoken(s, [lines](const std::string &t) {
            // Each recorded message ends with one line feed, so lines is the number of messages
            // spoken so far.
            return std::count(t.begin(), t.end(), '\n') >= lines;
        });
    }
    std::string wait_for_text(speech_subsystem &s, const std::string &needle) {
        return wait_for_spoken(
            s, [&](const std::string &t) { return t.find(needle) != std::string::npos; });
    }

    std::string dir, spoken, socket;
    pid_t daemon = -1;
};

} // namespace

TEST_F(speech_dispatcher_test, LinesAreSpokenInOrderWithoutEscapes) {
    message_host host;
    speech_subsystem speech(host, make_speech_dispatcher_output);
    speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    // If the voice did not open, the assertion prints the subsystem's first message to the host to
    // show why.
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

    // A second flood is queued and stop follows at once. The 50 ticks give the subsystem time to
    // say anything left over, and the final comparison, heard plus only the new line, shows that
    // no line of the second flood and no leftover skip notice reached the file.
    host.server(flood);
    speech.stop();
    for (int i = 0; i < 50; ++i)
        speech.on_tick(20);
    // Nothing after the stop: the next line is the next thing said.
    host.server("after the stop\n");
    EXPECT_EQ(wait_for_text(speech, "after the stop\n"), heard + "after the stop\n");
}
