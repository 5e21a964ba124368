// The sound pack against Ogg files made by sox during the test, a real web
// site on loopback and the real downloader.
#include "config/vyconfig.h"
#include "net/orvo_download.h"
#include "sound/orvo_soundpack.h"

#include "support/wait_until.h"
#include "test_http_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes an Ogg Vorbis file of a sine tone with sox.
void make_ogg(const std::string &path, double seconds, int rate = 44100, int channels = 1,
              int frequency = 440) {
    std::string command =
        "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" + path +
        "' synth " + std::to_string(seconds) + " sine " + std::to_string(frequency) + " vol 0.5";
    // ASSERT_EQ inside a void helper returns only from make_ogg, so the calling test goes on after
    // a failed sox run and fails later, at its own checks on the missing file.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The result of mkdir is ignored, so a folder that already exists is not an error.
void make_folder(const std::string &path) {
    ::mkdir(path.c_str(), 0755);
}

// Members are built in declaration order: the server serves site's folder, and pack_settings()
// hands the pack the address of downloader, which is declared after it and so is constructed after
// the pack; destruction runs the other way.
class soundpack : public ::testing::Test {
  protected:
    // The folder the test web site serves; effects placed here can only reach the client by
    // download.
    temp_folder site;
    // The client's directory: both the pack and the downloader read and write here, so files
    // placed here need no download.
    temp_folder config;
    test_http_server server{site.path()};
    // The pack outlives the downloader, whose last callback may still reach it.
    orvo_soundpack pack{pack_settings()};
    orvo_download downloader{download_settings()};

    void SetUp() override {
        // A port of 0 means the server did not start; every later step would only time out.
        ASSERT_NE(server.port(), 0);
        make_folder(site.file("soundpack"));
        make_folder(config.file("soundpack"));
        global_audio_enabled = 1; // a mixer without a device: playouts stay listed
        // The queues and the playing count are static, so they are emptied here and in TearDown to
        // keep counts from leaking between tests.
        orvo_audio_object::clear_queues();
    }
    void TearDown() override {
        // Audio goes back off so tests elsewhere in the binary do not inherit a mixer that lists
        // playouts.
        global_audio_enabled = 0;
        orvo_audio_object::clear_queues();
    }

    orvo_download::settings download_settings() {
        orvo_download::settings s;
        s.directory = config.path();
        s.host = parse_host_setting(server.address().c_str());
        s.after_pause_ms = 0;
        return s;
    }
    // Virtual so the derived fixtures can change limits, but the member initializer of pack runs
    // during soundpack's own construction, where this call resolves to this version; the derived
    // fixtures therefore build a second pack of their own.
    virtual orvo_soundpack::settings pack_settings() {
        orvo_soundpack::settings s;
        s.directory = config.path();
        s.downloader = &downloader;
        return s;
    }

    orvo_sound_effect *effect(const char *name) {
        // Effects are keyed by "soundpack/<name>.ogg", and the lookup creates an entry when none
        // exists, so a check can add an effect to the pack.
        return pack.find_or_create_sound_effect(
            (std::string("soundpack/") + name + ".ogg").c_str());
    }
    // Waits until the download of an effect has finished.
    int settled_state(const char *name) {
        orvo_sound_effect *e = effect(name);
        // The result of wait_until is ignored: on a timeout the current state is returned and the
        // caller's EXPECT_EQ reports it.
        wait_until([e] { return e->state != effect_missing && e->state != effect_updating; });
        return e->state;
    }
    static int playing() { return orvo_audio_object::playing_count(); }
};

} // namespace

// The first tag only starts the download and records version 3 at once; the second tag finds the
// file on disk and plays it. The size is in bytes: 0.1 s at 44100 Hz is 4410 mono frames of 2
// bytes, 8820.
TEST_F(soundpack, a_missing_effect_is_downloaded_then_plays) {
    make_ogg(site.file("soundpack/hit.ogg"), 0.1);
    pack.parse_audio_tag("hit 3");
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(pack.recorded_version("soundpack/hit.ogg"), 3);
    EXPECT_EQ(settled_state("hit"), effect_downloaded);
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/soundpack/hit.ogg"});

    pack.parse_audio_tag("hit 3");
    EXPECT_EQ(playing(), 1);
    orvo_sound_effect *e = effect("hit");
    EXPECT_EQ(e->state, effect_ready);
    EXPECT_EQ(e->channels, 1);
    EXPECT_EQ(e->size, 4410 * 2);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Recorded version 3 against tag version 4 starts a download while the local mono file plays; the
// new stereo file then holds 8820 frames of 4 bytes, 35280.
TEST_F(soundpack, a_new_version_downloads_while_the_old_one_plays) {
    make_ogg(config.file("soundpack/hit.ogg"), 0.1);
    pack.update_sound_version("soundpack/hit.ogg", 3);
    make_ogg(site.file("soundpack/hit.ogg"), 0.2, 44100, 2);

    pack.parse_audio_tag("hit 4");
    EXPECT_EQ(playing(), 1); // the old sound
    EXPECT_EQ(effect("hit")->channels, 1);
    EXPECT_EQ(settled_state("hit"), effect_downloaded);
    EXPECT_EQ(pack.recorded_version("soundpack/hit.ogg"), 4);

    pack.parse_audio_tag("hit 4");
    EXPECT_EQ(playing(), 2);
    EXPECT_EQ(effect("hit")->channels, 2);
    EXPECT_EQ(effect("hit")->size, 8820 * 4);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Files under custom win over the standard ones and their versions never start a download, so no
// hit.ogg appears in the soundpack folder; "monsters/roar" is looked up as custom/roar.ogg.
TEST_F(soundpack, a_custom_file_plays_and_is_never_replaced) {
    make_folder(config.file("soundpack/custom"));
    make_ogg(config.file("soundpack/custom/hit.ogg"), 0.05);
    make_ogg(config.file("soundpack/custom/roar.ogg"), 0.05, 44100, 2);
    pack.update_sound_version("soundpack/hit.ogg", 3);
    pack.parse_audio_tag("hit 9");
    pack.parse_audio_tag("hit 10");
    // The custom name is the part after the first folder.
    pack.parse_audio_tag("monsters/roar 2");
    EXPECT_EQ(playing(), 3);
    EXPECT_EQ(effect("hit")->state, effect_custom);
    EXPECT_EQ(effect("monsters/roar")->channels, 2);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(file_exists(config.file("soundpack/hit.ogg")));
}

// The custom file is found but cannot be decoded, so the standard file decodes and plays instead.
TEST_F(soundpack, an_unusable_custom_file_leaves_the_standard_one) {
    make_folder(config.file("soundpack/custom"));
    write_file(config.file("soundpack/custom/hit.ogg"), "not an ogg file");
    make_ogg(config.file("soundpack/hit.ogg"), 0.1);
    pack.parse_audio_tag("hit");
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(effect("hit")->state, effect_ready);
}

// A recorded version of 1000 keeps the local file however the tag's version compares; the tag's 5
// is still recorded.
TEST_F(soundpack, versions_of_1000_and_more_never_download) {
    make_ogg(config.file("soundpack/hit.ogg"), 0.1);
    pack.update_sound_version("soundpack/hit.ogg", 1000);
    pack.parse_audio_tag("hit 5");
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(pack.recorded_version("soundpack/hit.ogg"), 5);
    EXPECT_EQ(effect("hit")->state, effect_ready);
    EXPECT_TRUE(server.requests().empty());
}

// "preload" fetches and then decodes without playing; it matches whatever its case, while any
// other trailing word such as "loud" lets the effect play.
TEST_F(soundpack, preload_fetches_but_plays_nothing) {
    make_ogg(site.file("soundpack/hit.ogg"), 0.1);
    pack.parse_audio_tag("hit 3 preload");
    EXPECT_EQ(settled_state("hit"), effect_downloaded);
    pack.parse_audio_tag("hit 3 loud preload");
    EXPECT_EQ(effect("hit")->state, effect_ready);
    EXPECT_EQ(playing(), 0);
    // Decoded already: still silent with "preload", heard with another word.
    pack.parse_audio_tag("hit 3 PRELOAD");
    EXPECT_EQ(playing(), 0);
    pack.parse_audio_tag("hit 3 loud");
    EXPECT_EQ(playing(), 1);
}

// A 404 leaves the effect unusable with version 2 recorded, so the same version is not asked for
// again; only version 3 makes a second request.
TEST_F(soundpack, a_failed_download_is_not_retried_until_another_version) {
    pack.parse_audio_tag("gone 2");
    EXPECT_EQ(settled_state("gone"), effect_unusable);
    EXPECT_EQ(pack.recorded_version("soundpack/gone.ogg"), 2);
    pack.parse_audio_tag("gone 2");
    EXPECT_EQ(server.requests().size(), 1u);
    make_ogg(site.file("soundpack/gone.ogg"), 0.1);
    pack.parse_audio_tag("gone 3");
    EXPECT_EQ(settled_state("gone"), effect_downloaded);
    pack.parse_audio_tag("gone 3");
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(server.requests().size(), 2u);
}

// One effect has three playout slots; a fourth tag while all three play is dropped.
TEST_F(soundpack, a_fourth_playout_of_one_effect_is_ignored) {
    make_ogg(config.file("soundpack/hit.ogg"), 0.1);
    for (int i = 0; i < 4; i++)
        pack.parse_audio_tag("hit");
    EXPECT_EQ(playing(), 3);
    EXPECT_EQ(effect("hit")->slots.available(), 0);
    std::vector<short> out(2 * 8192);
    // Mixing 8192 frames runs past the 4410 frames of the effect, so all three playouts end and
    // free their slots; the next tag then takes one of three, leaving 2.
    orvo_audio_object::mix_buffer(out.data(), 8192);
    pack.parse_audio_tag("hit");
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(effect("hit")->slots.available(), 2);
}

// Only 44100 Hz with one or two channels is kept, and length is bounded too: 9.9 s of mono, 873180
// bytes, is kept, while 5 s of stereo, 882000 bytes, is refused.
TEST_F(soundpack, files_that_do_not_fit_are_unusable) {
    struct {
        const char *name;
        double seconds;
        int rate, channels;
        int state, decoded_channels;
    } cases[] = {
        {"mono", 0.5, 44100, 1, effect_ready, 1},
        {"stereo", 0.5, 44100, 2, effect_ready, 2},
        {"long_mono", 9.9, 44100, 1, effect_ready, 1},
        {"rate48k", 0.5, 48000, 1, effect_unusable, 0},
        {"six", 0.5, 44100, 6, effect_unusable, 0},
        {"overlong_mono", 12, 44100, 1, effect_unusable, 0},
        {"overlong_stereo", 5, 44100, 2, effect_unusable, 0},
    };
    for (const auto &c : cases) {
        std::string path = config.file(std::string(c.name) + ".ogg");
        make_ogg(path, c.seconds, c.rate, c.channels);
        orvo_sound_effect *e = effect(c.name);
        // The call returns 1 whenever the file exists, even when its contents are refused; only
        // the absent file gives 0.
        EXPECT_EQ(pack.load_from_file(e, path.c_str()), 1) << c.name;
        EXPECT_EQ(e->state, c.state) << c.name;
        EXPECT_EQ(e->channels, c.decoded_channels) << c.name;
        if (c.state == effect_ready) {
            // The 0.5 rounds to the nearest frame, so that 9.9 * 44100 gives 436590 frames even if
            // the product lands just below it.
            long frames = static_cast<long>(c.seconds * 44100 + 0.5);
            EXPECT_EQ(e->size, frames * 2 * c.channels) << c.name;
        }
    }
    EXPECT_EQ(pack.load_from_file(effect("absent"), config.file("absent.ogg").c_str()), 0);
}

// A truncated or mangled stream may decode a prefix; then it must hold whole 16-bit samples and at
// most the 88200 bytes of one second of mono, or else be unusable.
TEST_F(soundpack, damaged_files_never_play_garbage) {
    std::string whole = config.file("whole.ogg");
    make_ogg(whole, 1.0, 44100, 1, 1000);
    std::string data = read_file(whole);
    size_t n = data.size();
    struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"text", "this is not an ogg vorbis stream"},
        {"empty", ""},
        {"head", data.substr(0, 200)},
        {"half", data.substr(0, data.size() / 2)},
        {"mangled", data.substr(0, n / 3) + std::string(n / 6, 'x') + data.substr(n / 2)},
    };
    for (const auto &c : cases) {
        std::string path = config.file(std::string(c.name) + ".ogg");
        write_file(path, c.bytes);
        orvo_sound_effect *e = effect(c.name);
        EXPECT_EQ(pack.load_from_file(e, path.c_str()), 1) << c.name;
        if (e->state == effect_ready) {
            EXPECT_GT(e->size, 0) << c.name;
            EXPECT_LE(e->size, 44100 * 2) << c.name;
            EXPECT_EQ(e->size % 2, 0) << c.name;
        } else {
            EXPECT_EQ(e->state, effect_unusable) << c.name;
        }
    }
}

// A stream whose middle pages are missing: its last page still announces
// the full length, but decoding stops at the gap. Only what was decoded is
// kept, never the rest of the buffer.
TEST_F(soundpack, a_stream_shorter_than_announced_keeps_what_decoded) {
    // Five seconds of noise compress poorly, which yields the many pages the cut below needs.
    std::string whole = config.file("long.ogg");
    ASSERT_EQ(
        std::system(("sox -q -n -r 44100 -c 1 '" + whole + "' synth 5 pinknoise vol 0.3").c_str()),
        0);
    std::string data = read_file(whole);
    std::vector<size_t> pages;
    // Pages are found by their "OggS" capture pattern.
    for (size_t at = data.find("OggS"); at != std::string::npos; at = data.find("OggS", at + 4))
        pages.push_back(at);
    ASSERT_GT(pages.size(), 8u);
    // The first four pages, with the headers and the start of the audio, are kept, and everything
    // from the middle page on; the last page still carries the full length.
    std::string gap = data.substr(0, pages[4]) + data.substr(pages[pages.size() / 2]);
    std::string path = config.file("gap.ogg");
    write_file(path, gap);
    orvo_sound_effect *e = effect("gap");
    EXPECT_EQ(pack.load_from_file(e, path.c_str()), 1);
    ASSERT_EQ(e->state, effect_ready);
    EXPECT_GT(e->size, 0);
    // The full stream would be 220500 frames of 2 bytes; the gap must leave less than half of
    // that.
    EXPECT_LT(e->size, 220500 * 2 / 2);
    // The cache counts only the bytes that decoded, which shows the buffer was cut to the decoded
    // length.
    EXPECT_EQ(pack.cached_bytes(), static_cast<size_t>(e->size));
}

TEST_F(soundpack, names_outside_the_pack_are_ignored) {
    // Refused are parent or current folder segments, empty segments, leading or trailing slashes,
    // backslashes and control bytes including DEL and escape; dots inside a segment, as in "a/..b"
    // or "...", are allowed.
    for (const char *name : {"../hit", "a/../hit", "a/..", "..", "a//b", "./hit", "a/./b", "/hit",
                             "hit/", "x\\y", "a\x01b", "a\x7f", "bell\x1b[0m"}) {
        EXPECT_FALSE(sound_name_is_safe(name)) << name;
        pack.parse_audio_tag(name);
        EXPECT_EQ(pack.get_sound_data(name, 2), nullptr) << name;
    }
    for (const char *name : {"monsters/orc_roar-2", "door.open", "a/..b", "...", "v1.2/x.y"})
        EXPECT_TRUE(sound_name_is_safe(name)) << name;
    // Overlong, empty and blank tags must neither crash nor reach the server.
    pack.parse_audio_tag(std::string(8000, 'a').c_str());
    pack.parse_audio_tag("");
    pack.parse_audio_tag("   ");
    // Give the downloader a request it must serve to show nothing came before.
    make_ogg(site.file("soundpack/marker.ogg"), 0.05);
    pack.parse_audio_tag("marker");
    settled_state("marker");
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/soundpack/marker.ogg"});
}

TEST_F(soundpack, names_with_dots_play) {
    make_folder(config.file("soundpack/doors"));
    // ".ogg" is appended to the whole name, so a name's own dots never act as an extension.
    make_ogg(config.file("soundpack/door.open.ogg"), 0.05);
    make_ogg(config.file("soundpack/doors/v1.2.ogg"), 0.05);
    pack.parse_audio_tag("door.open");
    pack.parse_audio_tag("doors/v1.2 1");
    EXPECT_EQ(playing(), 2);
    EXPECT_TRUE(server.requests().empty());
}

// An answer that is not Ogg Vorbis never replaces the effect on disk.
TEST_F(soundpack, only_a_readable_ogg_file_replaces_an_effect) {
    std::string good = config.file("soundpack/hit.ogg");
    make_ogg(good, 0.1);
    std::string before = read_file(good);
    int version = 1;
    // An empty body, an HTML page and a bare "OggS" header are all refused; each round records a
    // version and tags the next, so a new download starts every time.
    for (const char *answer : {"", "<html><body>Not here</body></html>\n", "OggS"}) {
        pack.update_sound_version("soundpack/hit.ogg", version);
        write_file(site.file("soundpack/hit.ogg"), answer);
        pack.parse_audio_tag(("hit " + std::to_string(++version)).c_str());
        EXPECT_EQ(settled_state("hit"), effect_unusable) << answer;
        EXPECT_EQ(read_file(good), before) << answer;
        // The state is put back so the next round starts from a playable effect, as a real session
        // would.
        effect("hit")->state = effect_ready;
    }
    // Refused answers leave no partial or temporary file in the folder.
    EXPECT_EQ(list_folder(config.file("soundpack")), std::vector<std::string>{"hit.ogg"});
    make_ogg(site.file("soundpack/hit.ogg"), 0.2);
    pack.parse_audio_tag(("hit " + std::to_string(++version)).c_str());
    EXPECT_EQ(settled_state("hit"), effect_downloaded);
    // A real Ogg file replaces the local one byte for byte.
    EXPECT_EQ(read_file(good), read_file(site.file("soundpack/hit.ogg")));
}

TEST_F(soundpack, the_version_file_round_trips_and_skips_junk) {
    pack.update_sound_version("soundpack/a.ogg", 1);
    pack.update_sound_version("soundpack/b.ogg", 7);
    pack.update_sound_version("soundpack/a.ogg", 2);
    pack.save_version_info();
    VyConfig::wait_for_saves(); // written on the saver's thread
    // Entries are listed newest first by when each name was first recorded: updating a to 2 keeps
    // it after b.
    EXPECT_EQ(read_file(config.file("sound_version.cfg")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
              "\n"
              "<comment>\n"
              "\tThis file contains version info for offical Varnholm sound effects.\n"
              "\tTo create a custom sound pack, create a folder named 'custom' in the\n"
              "\t'soundpack' folder and place your .ogg files directly in the 'custom'\n"
              "\tfolder.\n"
              "</comment>\n"
              "\n"
              "<version_info>\n"
              "    <filename>soundpack/b.ogg</filename>\n"
              "    <version>7</version>\n"
              "</version_info>\n"
              "<version_info>\n"
              "    <filename>soundpack/a.ogg</filename>\n"
              "    <version>2</version>\n"
              "</version_info>\n");

    // A fresh pack on the same directory reads back what the first one saved.
    orvo_soundpack again(pack_settings());
    again.load_version_info();
    EXPECT_EQ(again.recorded_version("soundpack/a.ogg"), 2);
    EXPECT_EQ(again.recorded_version("soundpack/b.ogg"), 7);

    // Unknown elements, a stray child, a version of 0, an empty file name and a truncated last
    // entry are all in this file.
    write_file(config.file("sound_version.cfg"),
               "<?xml version=\"1.0\"?>\n<other><x>1</x></other>\n"
               "<version_info><filename>soundpack/c.ogg</filename><colour>red</colour>"
               "<version>4</version></version_info>\n"
               "<version_info><filename>soundpack/zero.ogg</filename><version>0</version>"
               "</version_info>\n"
               "<version_info><filename></filename><version>3</version></version_info>\n"
               "<version_info><filename>soundpack/d.ogg</filename><version>5");
    orvo_soundpack junk(pack_settings());
    junk.load_version_info();
    EXPECT_EQ(junk.recorded_version("soundpack/c.ogg"), 4);
    EXPECT_EQ(junk.recorded_version("soundpack/zero.ogg"), 0);
    EXPECT_EQ(junk.recorded_version(""), 0);
}

namespace {

class small_cache : public soundpack {
  protected:
    orvo_soundpack::settings pack_settings() override {
        orvo_soundpack::settings s = soundpack::pack_settings();
        // Each 0.1 s mono effect decodes to 8820 bytes: two fit in 20000, three would need 26460.
        s.cache_limit = 20000; // two tenth-second mono effects
        return s;
    }
    // small gets the override because it is initialised in small_cache's own member list, after
    // the base part is complete.
    orvo_soundpack small{pack_settings()};
};

} // namespace

TEST_F(small_cache, the_least_recently_used_effect_is_dropped) {
    for (const char *name : {"a", "b", "c"})
        make_ogg(config.file(std::string("soundpack/") + name + ".ogg"), 0.1);
    small.parse_audio_tag("a");
    small.parse_audio_tag("b");
    small.parse_audio_tag("a");
    // Use order is now b, a, c, so making room for c drops b, whose state falls back to
    // effect_new.
    small.parse_audio_tag("c"); // b is the oldest now
    auto state = [this](const char *n) {
        return small.find_or_create_sound_effect((std::string("soundpack/") + n + ".ogg").c_str())
            ->state.load();
    };
    EXPECT_EQ(state("a"), effect_ready);
    EXPECT_EQ(state("b"), effect_new);
    EXPECT_EQ(state("c"), effect_ready);
    EXPECT_LE(small.cached_bytes(), 20000u);
    // Its playout still had the samples; asked again it is decoded again.
    EXPECT_EQ(playing(), 4);
    small.parse_audio_tag("b");
    EXPECT_EQ(state("b"), effect_ready);
    EXPECT_EQ(playing(), 5);
}

namespace {

class bounded_pack : public soundpack {
  protected:
    orvo_soundpack::settings pack_settings() override {
        orvo_soundpack::settings s = soundpack::pack_settings();
        // At most four names per session, and at most two downloads waiting at once.
        s.name_limit = 4;
        s.download_limit = 2;
        return s;
    }
    orvo_soundpack bounded{pack_settings()};

    int state_of(const char *name) {
        return bounded
            .find_or_create_sound_effect((std::string("soundpack/") + name + ".ogg").c_str())
            ->state;
    }
};

} // namespace

// While two downloads wait, a third missing effect is dropped without a
// trace and asked for again by a later tag.
TEST_F(bounded_pack, at_most_the_limit_of_downloads_wait) {
    for (const char *name : {"a", "b", "c"})
        make_ogg(site.file(std::string("soundpack/") + name + ".ogg"), 0.05);
    // The test relies on a and b still waiting while this file exists in the served folder, and on
    // them finishing once it is removed.
    write_file(site.file(".hold"), "");
    bounded.parse_audio_tag("a 2");
    bounded.parse_audio_tag("b 2");
    EXPECT_EQ(bounded.take_bounds_reached(), 0);
    bounded.parse_audio_tag("c 2");
    EXPECT_EQ(bounded.downloads_waiting(), 2);
    // take_bounds_reached reports a bound once and clears it, so the next call gives 0.
    EXPECT_EQ(bounded.take_bounds_reached(), bound_downloads);
    EXPECT_EQ(bounded.take_bounds_reached(), 0);
    // The dropped effect leaves no version behind, so a later "c 2" is treated as new.
    EXPECT_EQ(state_of("c"), effect_new);
    EXPECT_EQ(bounded.recorded_version("soundpack/c.ogg"), 0);
    EXPECT_EQ(bounded.recorded_version("soundpack/a.ogg"), 2);

    ::unlink(site.file(".hold").c_str());
    EXPECT_TRUE(wait_until([this] { return bounded.downloads_waiting() == 0; }));
    EXPECT_EQ(state_of("b"), effect_downloaded);
    bounded.parse_audio_tag("c 2");
    EXPECT_EQ(bounded.take_bounds_reached(), 0);
    EXPECT_EQ(bounded.recorded_version("soundpack/c.ogg"), 2);
    EXPECT_TRUE(wait_until([this] { return bounded.downloads_waiting() == 0; }));
    // This third tag comes after the download ended, so it plays.
    bounded.parse_audio_tag("c 2");
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/soundpack/a.ogg", "/soundpack/b.ogg",
                                                           "/soundpack/c.ogg"}));
}

// Names beyond the limit are ignored; the known ones go on playing.
TEST_F(bounded_pack, at_most_the_limit_of_names_in_a_session) {
    for (const char *name : {"a", "b", "c", "d", "e"})
        make_ogg(config.file(std::string("soundpack/") + name + ".ogg"), 0.05);
    for (const char *name : {"a", "b", "c", "d"})
        bounded.parse_audio_tag(name);
    EXPECT_EQ(bounded.take_bounds_reached(), 0);
    bounded.parse_audio_tag("e");
    // The unsafe name is refused before the name count, so only "e" sets the bound and
    // effect_count stays 4.
    bounded.parse_audio_tag("../x"); // refused before it could count
    EXPECT_EQ(bounded.take_bounds_reached(), bound_names);
    EXPECT_EQ(bounded.effect_count(), 4u);
    EXPECT_EQ(bounded.recorded_version("soundpack/e.ogg"), 0);
    EXPECT_EQ(playing(), 4);
    bounded.parse_audio_tag("a");
    EXPECT_EQ(playing(), 5);
    EXPECT_EQ(bounded.take_bounds_reached(), 0);
    EXPECT_TRUE(server.requests().empty());
}

// The version file keeps its newest entries, those it begins with.
TEST_F(soundpack, the_version_file_is_read_up_to_its_limit) {
    // Only the reader gets the limit of 2; the writer is built from fresh settings without it, so
    // all three entries are saved.
    orvo_soundpack::settings s = pack_settings();
    s.version_limit = 2;
    orvo_soundpack writer(pack_settings());
    for (const char *key : {"soundpack/old.ogg", "soundpack/mid.ogg", "soundpack/new.ogg"})
        writer.update_sound_version(key, 5);
    writer.save_version_info();
    VyConfig::wait_for_saves(); // written on the saver's thread
    orvo_soundpack reader(s);
    reader.load_version_info();
    // The saved order is new, mid, old, so a limit of 2 keeps the two most recently recorded
    // names.
    EXPECT_EQ(reader.recorded_version("soundpack/new.ogg"), 5);
    EXPECT_EQ(reader.recorded_version("soundpack/mid.ogg"), 5);
    EXPECT_EQ(reader.recorded_version("soundpack/old.ogg"), 0);
}
