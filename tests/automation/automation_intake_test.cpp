// Server text held a line at a time on its way into the main display: what
// reaches the display for gagged, highlighted and plain lines, lines cut
// anywhere, and a line that never ends.
#include "automation/automation_intake.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The display's input as one string: text as it came, "<#rrggbb>" where a
// highlight begins, "</>" where it ends, and "{commands}" after a line that
// set something off.
struct recording_display : intake_display {
    std::string log;
    void show(const char *raw, size_t length) override { log.append(raw, length); }
    void highlight(int rgb) override {
        char tag[16];
        snprintf(tag, sizeof tag, "<#%06x>", rgb);
        log += rgb < 0 ? std::string("</>") : std::string(tag);
    }
    void line_done(const line_outcome &outcome, const std::string &line) override {
        log += "{" + line + ":";
        for (const outgoing_command &c : outcome.commands)
            log += c.text + ";";
        log += "}";
    }
};

trigger_def trigger(const std::string &pattern, pattern_kind kind = pattern_kind::text) {
    trigger_def t;
    t.pattern = pattern;
    t.kind = kind;
    return t;
}

struct intake_fixture {
    automation_engine engine;
    automation_intake intake{engine};
    recording_display display;
    void define(const trigger_def &t) {
        std::string error;
        ASSERT_TRUE(engine.set_trigger(t, error)) << error;
    }
    const std::string &feed(const std::string &text) {
        intake.feed(text.data(), text.size(), 0, display);
        return display.log;
    }
};

} // namespace

TEST(AutomationIntake, GagsHighlightsAndPlainLines) {
    struct Case {
        const char *name;
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"plain lines pass unchanged", "one\r\n\x1b[31mtwo\x1b[0m\n",
         "one\r\n\x1b[31mtwo\x1b[0m\n"},
        {"a gagged line leaves only its escapes", "a\n\x1b[31mspam here\x1b[0m\r\nb\n",
         "a\n\x1b[31m\x1b[0mb\n"},
        {"the matched characters only", "\x1b[32mhello Bob there\n",
         "\x1b[32mhello <#ff0000>Bob</> there\n"},
        {"an escape inside the match stays inside", "Hi B\x1b[1mob!\n",
         "Hi <#ff0000>B\x1b[1mob</>!\n"},
        {"the match at the end of the line", "to Bob\r\n", "to <#ff0000>Bob</>\r\n"},
        {"every match in the line", "Bob and Bob\n", "<#ff0000>Bob</> and <#ff0000>Bob</>\n"},
    };
    for (const Case &c : cases) {
        intake_fixture f;
        trigger_def gag = trigger("spam");
        gag.gag = true;
        f.define(gag);
        trigger_def bob = trigger("Bob");
        bob.highlight = 0xff0000;
        f.define(bob);
        EXPECT_EQ(f.feed(c.in), c.out) << c.name;
    }
}

TEST(AutomationIntake, LinesCutAnywhereAreSeenWholeAndAPromptWaitsForForce) {
    intake_fixture f;
    trigger_def t = trigger("^(\\w+) tells you '(.*)'$", pattern_kind::regex);
    t.commands = {"reply $1 got $2"};
    f.define(t);
    trigger_def prompt = trigger("HP:", pattern_kind::start);
    prompt.commands = {"look"};
    f.define(prompt);

    f.feed("Ann te");
    f.feed("lls you '\x1b");
    EXPECT_EQ(f.display.log, "") << "nothing is shown before the line is whole";
    f.feed("[0mhi'\nHP: 20> ");
    EXPECT_EQ(f.display.log, "Ann tells you '\x1b[0mhi'\n{Ann tells you 'hi':reply Ann got hi;}");
    EXPECT_TRUE(f.intake.pending());
    f.intake.force(0, f.display);
    EXPECT_FALSE(f.intake.pending());
    EXPECT_EQ(f.display.log.substr(f.display.log.find("HP")), "HP: 20> {HP: 20> :look;}");
}

TEST(AutomationIntake, ALineWithoutEndIsPassedOnInBoundedPieces) {
    intake_fixture f;
    f.define(trigger("never"));
    std::string endless(automation_intake::kMaxHeld * 3 + 5, 'x');
    f.feed(endless);
    EXPECT_EQ(f.display.log.size(), automation_intake::kMaxHeld * 3);
    f.intake.force(0, f.display);
    EXPECT_EQ(f.display.log, endless);
}
