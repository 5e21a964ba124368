/*
 * Unit tests for the speech text helpers and for the speech subsystem run without a real voice.
 * The helpers covered are line cleaning and splitting, the bounded queue with its skip notice, the
 * reading cursor, and the sentences for vitals, map and group. The subsystem is driven through a
 * message_host, a tag_router and an action_table, and speaks into a recording_voice. Every call
 * that voice gets lands in one shared voice_log, and busy() stays true after speak until the test
 * calls finish(), so each on_tick(20) shows whether the subsystem waits for the voice before
 * taking the next queued line. The fixture registers the subsystem's tags and actions once, in its
 * constructor, before any test body runs.
 */
#include "speech/speech_text.h"

#include "host/action_table.h"
#include "host/tag_router.h"
#include "speech/speech_subsystem.h"
#include "speech_test_host.h"

#include "status/group_paint.h"
#include "status/vital_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the text in one call and never flushes, so anything after the last line feed stays in the
// splitter and is not returned.
std::vector<std::string> split(const std::string &text) {
    speech_line_splitter s;
    std::vector<std::string> out;
    s.feed(text.data(), text.size(), out);
    return out;
}

} // namespace

TEST(SpeechClean, Table) {
    struct row {
        const char *in, *want;
    } rows[] = {
        {"You see a goblin.", "You see a goblin."},
        {"\x1b[1;31mRed\x1b[0m text", "Red text"},
        {"\x1b"
         "cafter reset",
         "after reset"},
        {"  padded\t here  ", "padded  here"},
        {"bell\x07 and\x7f del", "bell and del"},
        {"caf\xc3\xa9 \xff\xfbLatin-1 \xe9t\xe9", "caf Latin-1 t"}, // 7-bit only
        {">>> Welcome <<<", ">>> Welcome <<<"},                     // server text as it is
        {"\x1b[", ""},
        {"tail\x1b", "tail"},
        {"", ""},
    };
    // Cleaning trims leading and trailing whitespace and turns an inner tab into a space
    // ("padded\t here" keeps two spaces). It drops control characters, DEL and every byte above
    // 127, and removes escape sequences entirely, including a reset escape, an unfinished one and
    // a lone trailing escape character.
    for (const row &r : rows)
        EXPECT_EQ(clean_speech_line(r.in), r.want) << r.in;
}

TEST(SpeechClean, SplitsLines) {
    std::vector<std::string> want = {"Town square.", "A fountain."};
    // Empty lines, bare CR LF ones included, produce nothing, and the CR before each line feed is
    // removed.
    EXPECT_EQ(split("\n\r\nTown square.\r\n\r\nA fountain.\n"), want);

    // Pieces of one line arriving in separate writes make one line; a prompt
    // without a line feed is spoken when flushed.
    speech_line_splitter s;
    std::vector<std::string> out;
    // "Hel" alone stays buffered. The next write completes "Hello" and leaves "HP: 5> " waiting
    // for a line feed that never comes.
    s.feed("Hel", 3, out);
    s.feed("lo\nHP: 5> ", 9, out);
    EXPECT_EQ(out, std::vector<std::string>{"Hello"});
    // Flush emits the held prompt trimmed to "HP: 5>". A second flush has nothing to emit, and a
    // null pointer with a nonzero length adds nothing.
    s.flush(out);
    EXPECT_EQ(out, (std::vector<std::string>{"Hello", "HP: 5>"}));
    s.flush(out);
    EXPECT_EQ(out.size(), 2u);
    s.feed(nullptr, 5, out);
    EXPECT_EQ(out.size(), 2u);

    // Server text is cut into runs anywhere, even inside an escape.
    s.feed("\x1b[3", 4, out);
    s.feed("1mred\x1b[0m\r", 10, out);
    s.feed("\n", 1, out);
    EXPECT_EQ(out.back(), "red");
}

TEST(SpeechClean, EndlessLineIsSpokenInPieces) {
    // An unbroken 4500-character line is cut into pieces of at most 2000 characters: 2000 + 2000 +
    // 500.
    auto out = split(std::string(4500, 'x') + "\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].size(), 2000u);
    EXPECT_EQ(out[2].size(), 500u);
}

TEST(SpeechQueue, InOrderThenBoundedWithSkipNotice) {
    speech_queue q(3);
    std::string t;
    EXPECT_FALSE(q.pop(t));
    q.push("one");
    q.push("two");
    ASSERT_TRUE(q.pop(t));
    EXPECT_EQ(t, "one");
    ASSERT_TRUE(q.pop(t));
    EXPECT_EQ(t, "two");

    for (int i = 1; i <= 10; ++i)
        q.push("line " + std::to_string(i));
    EXPECT_EQ(q.size(), 3u);
    ASSERT_TRUE(q.pop(t));
    EXPECT_EQ(t, "skipped 7 lines. line 8");
    ASSERT_TRUE(q.pop(t));
    EXPECT_EQ(t, "line 9");
    q.push("a");
    q.push("b");
    q.push("c"); // drops line 10
    ASSERT_TRUE(q.pop(t));
    EXPECT_EQ(t, "skipped 1 line. a");
    // Now b and c are queued. d fills the queue and e drops b, so the count is one again before
    // clear empties the queue.
    q.push("d");
    q.push("e"); // drops b
    q.clear();
    EXPECT_FALSE(q.pop(t));
    q.push("f");
    ASSERT_TRUE(q.pop(t));
    EXPECT_EQ(t, "f"); // clearing forgets the skipped count
}

TEST(SpeechCursor, WalksFromTheNewestLine) {
    // The cursor keeps the 3 newest lines, and moving either way with nothing stored answers "no
    // text". Moving past either end stays on the last line reached and prefixes "bottom. " or
    // "top. ". After d, c and b, a third previous repeats b as "top. b".
    reading_cursor c(3);
    EXPECT_EQ(c.previous(), "no text");
    EXPECT_EQ(c.next(), "no text");
    for (const char *l : {"a", "b", "c", "d"})
        c.add(l); // "a" falls out
    EXPECT_EQ(c.last(), "d");
    EXPECT_EQ(c.current(), "d");
    EXPECT_EQ(c.next(), "bottom. d");
    EXPECT_EQ(c.previous(), "c");
    EXPECT_EQ(c.previous(), "b");
    EXPECT_EQ(c.previous(), "top. b");
    EXPECT_EQ(c.next(), "c");
    c.add("e"); // new text puts the cursor back on the newest line
    EXPECT_EQ(c.current(), "e");
    EXPECT_EQ(c.previous(), "d");
}

TEST(SpeechSentences, Vitals) {
    vital_stats v;
    // With no hp payload seen the sentence is "no vitals yet". The six hp numbers pair up as
    // health, mana and movement current of maximum, and enemyhp's percent and name are appended
    // once that tag has been seen.
    EXPECT_EQ(vitals_sentence(v, false), "no vitals yet");
    v.display_hp("80 100 30 50 90 90");
    EXPECT_EQ(vitals_sentence(v, true), "health 80 of 100, mana 30 of 50, movement 90 of 90");
    v.display_enemy_hp("40 goblin", status_options{});
    EXPECT_EQ(vitals_sentence(v, true),
              "health 80 of 100, mana 30 of 50, movement 90 of 90, enemy goblin 40 percent");
}

TEST(SpeechSentences, MapTable) {
    struct row {
        const char *area;
        int mask;
        const char *want;
    } rows[] = {
        {"Dark forest", 1 | 4 | 256, "Dark forest. Exits: north, east and up."},
        {"Cell", 0, "Cell. No obvious exits."},
        {"Pit", 512, "Pit. Exits: down."},
        {"", 16 | 64, "Unknown area. Exits: south and west."},
        {"Fog", -1, "Fog. Exits not known."},
        {"All", 0x3ff,
         "All. Exits: north, northeast, east, southeast, south, southwest, west, northwest, up "
         "and down."},
    };
    // Each mask bit is one exit, named in a fixed order: 1 north, 2 northeast, 4 east, 8
    // southeast, 16 south, 32 southwest, 64 west, 128 northwest, 256 up, 512 down. So 1|4|256 =
    // 261 reads "north, east and up", with "and" before the last exit. Mask 0 has no exits, -1
    // means unknown, and an empty name reads "Unknown area".
    for (const row &r : rows)
        EXPECT_EQ(map_sentence(r.area, r.mask), r.want) << r.area;
}

TEST(SpeechSentences, Group) {
    EXPECT_EQ(group_sentence({}), "No group.");
    // Each line is six numbers (health, mana, movement as current and maximum) followed by the
    // member's name.
    auto members = parse_group("20 40 5 10 30 30 Aria\n7 7 0 0 1 2 Bren\n");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(group_sentence(members),
              "Group: Aria, health 20 of 40, mana 5 of 10, movement 30 of 30; Bren, health 7 "
              "of 7, mana 0 of 0, movement 1 of 2.");
}

// ---------------------------------------------------------------- the subsystem

namespace {

// What the voice was asked to do; finishes a text only when told to, like a
// voice still speaking.
struct voice_log {
    // open returns this value, so a test can make the voice fail to start.
    bool opens = true;
    // Counts open attempts, so a test can show that a failed start is not retried.
    int open_calls = 0;
    std::vector<std::string> spoken;
    int stops = 0;
    // Set by speak and cleared by stop or by the fixture's finish; busy() reports it.
    bool speaking = false;
};

class recording_voice : public speech_output {
  public:
    explicit recording_voice(voice_log &log) : log(log) {}
    bool open(std::string *why) override {
        ++log.open_calls;
        // The reason is written only on failure and only when a pointer was given. It becomes the
        // "(no server)" part of the host message that WithoutAServiceSaysSoOnceAndStaysOff checks.
        if (!log.opens && why)
            *why = "no server";
        return log.opens;
    }
    void speak(const std::string &text) override {
        log.spoken.push_back(text);
        log.speaking = true;
    }
    void stop() override {
        ++log.stops;
        log.speaking = false;
    }
    bool busy() const override { return log.speaking; }
    voice_log &log;
};

struct speech_fixture {
    voice_log log;
    message_host host;
    // Members are built in declaration order, so log and host exist before speech is constructed.
    // The factory captures this, so every voice the subsystem creates writes into this fixture's
    // log.
    speech_subsystem speech{host, [this] { return std::make_unique<recording_voice>(log); }};
    tag_router tags;
    action_table actions;
    speech_fixture() {
        speech.register_tags(tags);
        speech.register_actions(actions);
    }
    void text(const std::string &s) { host.server(s); }
    // Ends the current text the way a voice that finishes on its own would, without a stop call,
    // so stops counts only the stops the subsystem asked for.
    void finish() { log.speaking = false; }
};

} // namespace

TEST(SpeechSubsystem, SpeaksLinesInOrderOneAtATimeAndBoundsAFlood) {
    speech_fixture f;
    // Sent while speak_incoming is still off, so it is never queued.
    f.text("before the switch\n");
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    ASSERT_TRUE(f.speech.speaking_enabled());
    f.text("\x1b[32mone\x1b[0m\ntwo\n");
    // The first tick speaks "one". The second tick finds the voice busy and leaves "two" queued
    // until finish.
    f.speech.on_tick(20);
    f.speech.on_tick(20); // still speaking "one"
    f.finish();
    f.speech.on_tick(20);
    EXPECT_EQ(f.log.spoken, (std::vector<std::string>{"one", "two"}));

    f.finish();
    for (int i = 0; i < 100; ++i)
        f.text("flood " + std::to_string(i) + "\n");
    // One tick speaks exactly one text even with a hundred lines waiting, and that text starts
    // with the skip notice for the dropped lines.
    f.speech.on_tick(20);
    ASSERT_EQ(f.log.spoken.size(), 3u);
    EXPECT_EQ(f.log.spoken[2].rfind("skipped ", 0), 0u) << f.log.spoken[2];
    EXPECT_NE(f.log.spoken[2].find("flood 8"), std::string::npos);

    // Stop empties the queue: nothing more is said.
    f.actions.run(action_id::speech_stop);
    f.speech.on_tick(20);
    EXPECT_EQ(f.log.spoken.size(), 3u);
    EXPECT_FALSE(f.log.speaking);
}

TEST(SpeechSubsystem, ReadingKeysAndSentences) {
    speech_fixture f;
    // speak_incoming is never turned on here, yet the reading keys still speak. Repeat says the
    // newest line, previous walks back twice, and next steps forward once.
    f.text("first\nsecond\nthird\n");
    f.actions.run(action_id::speech_repeat);
    f.actions.run(action_id::speech_previous_line);
    f.actions.run(action_id::speech_previous_line);
    f.actions.run(action_id::speech_next_line);
    f.tags.dispatch("hp", "80 100 30 50 90 90", 18);
    f.tags.dispatch("enemyhp", "40 goblin", 9);
    f.actions.run(action_id::speech_vitals);
    f.tags.dispatch("areaname", "Dark forest", 11);
    // The expected map sentence lists north and east, the exits for mask bits 1 and 4.
    f.tags.dispatch("dirs", "on AF", 5); // exits 1 and 4
    f.actions.run(action_id::speech_map);
    f.actions.run(action_id::speech_group);
    EXPECT_EQ(f.log.spoken,
              (std::vector<std::string>{
                  "third", "second", "first", "second",
                  "health 80 of 100, mana 30 of 50, movement 90 of 90, enemy goblin 40 percent",
                  "Dark forest. Exits: north and east.", "No group."}));
    // Reading keys speak at once, over what was being said.
    EXPECT_GE(f.log.stops, 6);
    // Nothing incoming is spoken while the switch is off.
    f.text("incoming\n");
    f.finish();
    f.speech.on_tick(20);
    EXPECT_EQ(f.log.spoken.size(), 7u);
}

// While the voice is off the text is kept unsplit; the keys still read the
// newest lines, also after far more text than is kept, with lines that came
// in pieces whole.
TEST(SpeechSubsystem, ReadingKeysAfterAFloodWhileTheVoiceWasOff) {
    // Sixty thousand lines arrive while the voice is off, and the keys still reach the newest
    // ones. The two writes of "split across runs" make one line, and a prompt with no line feed
    // can be repeated at once, trimmed, without waiting for a pause.
    speech_fixture f;
    for (int i = 0; i < 60000; ++i)
        f.text("\x1b[1mline " + std::to_string(i) + "\x1b[0m\n");
    f.text("split ac");
    f.text("ross runs\n");
    f.actions.run(action_id::speech_repeat);
    f.actions.run(action_id::speech_previous_line);
    f.text("a prompt> ");
    f.actions.run(action_id::speech_repeat);
    EXPECT_EQ(f.log.spoken,
              (std::vector<std::string>{"split across runs", "line 59999", "a prompt>"}));
    // Turning the voice on speaks only what comes after.
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    // After the switch is turned on only this line is spoken, so none of the backlog is queued and
    // the log grows from three entries to four.
    f.text("new\n");
    f.finish();
    f.speech.on_tick(20);
    EXPECT_EQ(f.log.spoken.back(), "new");
    EXPECT_EQ(f.log.spoken.size(), 4u);
}

TEST(SpeechSubsystem, WithoutAServiceSaysSoOnceAndStaysOff) {
    speech_fixture f;
    // open fails, so the switch stays off. Turning it off and on again does not call open a second
    // time, the message is given only once, and neither reading keys nor incoming text are spoken.
    f.log.opens = false;
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    EXPECT_FALSE(f.speech.speaking_enabled());
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 0);
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    f.actions.run(action_id::speech_repeat);
    f.text("line\n");
    f.speech.on_tick(20);
    EXPECT_EQ(f.log.open_calls, 1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0],
              "Speech output is not available (no server); the client will not speak.\n");
    EXPECT_TRUE(f.log.spoken.empty());
}

TEST(SpeechSubsystem, APromptWithoutLineFeedIsSpokenWhenTheTextPauses) {
    speech_fixture f;
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    f.text("Password: ");
    // One 20 ms tick is not enough pause for the held prompt. It is spoken within the next 20
    // ticks, by 420 ms after the write.
    f.speech.on_tick(20);
    EXPECT_TRUE(f.log.spoken.empty());
    for (int i = 0; i < 20; ++i)
        f.speech.on_tick(20);
    EXPECT_EQ(f.log.spoken, std::vector<std::string>{"Password:"});
}

TEST(SpeechSubsystem, OnlyServerTextIsHeardAndDivertedTextOnlyWhenAskedFor) {
    speech_fixture f;
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    // Runs 20 rounds of finish and tick, which is enough to speak up to 20 queued lines, then
    // returns them and clears the log for the next round.
    auto heard = [&f] {
        for (int i = 0; i < 20; ++i) {
            f.finish();
            f.speech.on_tick(20);
        }
        std::vector<std::string> said = f.log.spoken;
        f.log.spoken.clear();
        return said;
    };
    // Sends one line to each destination in turn: the main display, a diverted popup, an appended
    // popup, a diverted channel, and the main display again.
    auto each_destination = [&f] {
        f.text("main one\n");
        f.host.router.vy_divert("who");
        f.text("who list\n");
        f.host.router.vy_undivert();
        f.host.router.vy_append("who");
        f.text("who more\n");
        f.host.router.vy_unappend();
        f.host.router.channel_divert("chat");
        f.text("[chat] Ann: hi\n");
        f.host.router.channel_undivert();
        f.text("main two\n");
    };

    // The client's own messages (and the echo of a typed line, written the
    // same way) never pass the routing's listener.
    f.host.router.main().write("Connecting...\n");
    f.host.router.vy_divert("nosuch"); // "Sorry, no popup window ..."
    f.host.router.vy_undivert();
    each_destination();
    EXPECT_EQ(heard(), (std::vector<std::string>{"main one", "main two"}));

    // With speak_diverted also on, the popup and channel lines are heard in the order they
    // arrived, between the two main lines.
    f.speech.on_setting_changed(vyconfig_option::speak_diverted, 1);
    each_destination();
    EXPECT_EQ(heard(), (std::vector<std::string>{"main one", "who list", "who more",
                                                 "[chat] Ann: hi", "main two"}));
    // A channel line shown in the main display too is heard once.
    f.host.channels.dupe = true;
    f.host.router.channel_divert("chat");
    f.text("[chat] Bo: yo\n");
    f.host.router.channel_undivert();
    EXPECT_EQ(heard(), std::vector<std::string>{"[chat] Bo: yo"});

    // The switch for popups and channels alone says nothing.
    f.host.channels.dupe = false;
    // Turning speak_incoming off makes speaking_diverted false even though speak_diverted is still
    // set to 1.
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 0);
    EXPECT_FALSE(f.speech.speaking_diverted());
    each_destination();
    EXPECT_TRUE(heard().empty());
    // The reading keys walk the main display's lines and what was heard.
    f.actions.run(action_id::speech_previous_line);
    EXPECT_EQ(f.log.spoken, std::vector<std::string>{"main one"});
}

TEST(SpeechSubsystem, APromptIsNotJoinedToALineForAPopup) {
    speech_fixture f;
    f.speech.on_setting_changed(vyconfig_option::speak_incoming, 1);
    f.speech.on_setting_changed(vyconfig_option::speak_diverted, 1);
    // The prompt is still held without a line feed when text starts going to the popup. "Ann" is
    // spoken alone, the prompt comes next on its own, and "Bo" is spoken once the text pauses,
    // without being joined to the prompt.
    f.text("HP 20> ");
    f.host.router.vy_divert("who");
    f.text("Ann\nBo");
    f.host.router.vy_undivert();
    for (int i = 0; i < 40; ++i) {
        f.finish();
        f.speech.on_tick(20);
    }
    EXPECT_EQ(f.log.spoken, (std::vector<std::string>{"Ann", "HP 20>", "Bo"}));
}
