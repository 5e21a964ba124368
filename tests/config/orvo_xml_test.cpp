/*
 * Tests the XML writer by capturing its output in memory with open_memstream, and the reader by
 * giving it a string through fmemopen. The writer indents four spaces per open tag, escapes <, >
 * and & in both names and values, and turns everything outside 7-bit ASCII into dots. The reader
 * tracks open tags on its stack. read_data consumes the whole element whether or not it accepts
 * the value, so the caller's next read_tag always continues with the next sibling. The remaining
 * tests check that cut input, deep nesting and long names end reads within bounds.
 */
#include "config/orvo_xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// open_memstream only sets data and size once the stream is flushed or closed. That is why fclose
// comes before the copy, and the buffer is freed afterwards.
std::string written(const std::function<void(orvo_xml_writer &)> &body) {
    char *data = nullptr;
    size_t size = 0;
    FILE *file = open_memstream(&data, &size);
    orvo_xml_writer writer(file);
    body(writer);
    std::fclose(file);
    std::string out(data, size);
    std::free(data);
    return out;
}

// Reads from a copy of `text`, kept alive as long as the reader.
struct reader_on {
    // bytes holds a copy that lives as long as the FILE reading it. The destructor deletes the
    // reader before it closes the file it was built on.
    explicit reader_on(const std::string &text) : bytes(text) {
        file = fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "rb");
        reader = new orvo_xml_reader(file);
    }
    ~reader_on() {
        delete reader;
        if (file)
            std::fclose(file);
    }
    std::string next_tag() {
        char tag[1000];
        return reader->read_tag(tag, sizeof tag) ? tag : "<none>";
    }
    std::string bytes;
    FILE *file;
    orvo_xml_reader *reader;
};

// Each nesting level indents by four spaces. The escaping applies to the tag name as well as to
// the value, and an empty value still writes both tags.
TEST(OrvoXmlWriter, WritesTheDialectByteForByte) {
    std::string out = written([](orvo_xml_writer &w) {
        w.start_tag("list", 1);
        w.write_single_field("size", -7);
        w.write_single_field("te<x>t", "a<b & c");
        w.start_tag("inner", 1);
        w.write_single_field("empty", "");
        w.end_tag(1);
        w.end_tag(1);
        w.print_blank_line();
    });
    EXPECT_EQ(out, "<list>\n"
                   "    <size>-7</size>\n"
                   "    <te&lt;x&gt;t>a&lt;b &amp; c</te&lt;x&gt;t>\n"
                   "    <inner>\n"
                   "        <empty></empty>\n"
                   "    </inner>\n"
                   "</list>\n"
                   "\n");
}

// An end_tag with nothing open writes a placeholder tag, and null names write nothing at all. A
// writer with no FILE still counts depth, so balanced calls bring depth back to 0.
TEST(OrvoXmlWriter, ToleratesMisuse) {
    EXPECT_EQ(written([](orvo_xml_writer &w) { w.end_tag(0); }), "</_BOGUS_ENDING_TAG_>\n");
    EXPECT_EQ(written([](orvo_xml_writer &w) {
                  w.start_tag(nullptr, 1);
                  w.write_single_field(nullptr, 3);
                  w.write_single_field(nullptr, "x");
                  w.write_string(nullptr);
              }),
              "");
    orvo_xml_writer nowhere(nullptr);
    nowhere.start_tag("a", 1);
    nowhere.write_single_field("b", "c");
    nowhere.end_tag(1);
    EXPECT_EQ(nowhere.depth, 0);
}

// Tab, LF and CR pass through unchanged. Each complete UTF-8 sequence becomes a single dot. Each
// invalid, cut or Latin-1 byte becomes its own dot, as do control characters and DEL.
TEST(OrvoXmlWriter, TextValuesBecomeSevenBitAscii) {
    struct {
        const char *utf8;
        const char *plain;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {"J\xc3\xb6rg", "J.rg"},               // two-byte sequence: one dot
        {"\xe2\x82\xac 5", ". 5"},             // euro sign
        {"\xf0\x9f\x98\x80!", ".!"},           // four bytes
        {"ctl\x01\x1f\x7f", "ctl..."},         // controls and DEL
        {"\xff\xfe", ".."},                    // invalid lead bytes
        {"Carte \xe0 jouer", "Carte . jouer"}, // Latin-1, not UTF-8
        {"\xe0\xa1!", ".!"},                   // a cut sequence is no character
        {"a\xc0\x80z", "a.z"},                 // an over-long 0 is not the end
    };
    for (const auto &c : cases) {
        std::string out = written([&](orvo_xml_writer &w) { w.write_single_field("v", c.utf8); });
        EXPECT_EQ(out, std::string("<v>") + c.plain + "</v>\n") << c.utf8;
    }
}

// Leading digits with an optional sign are accepted, and trailing junk is ignored. With no digits
// it returns 0 and leaves the 99 untouched. Overflow clamps to 2147483647. In every case the
// element is consumed.
TEST(OrvoXmlReader, ReadsNumbers) {
    struct {
        const char *value;
        int returned;
        int result;
    } cases[] = {
        {"-12", 1, -12}, {"12x", 1, 12}, {"+5", 1, 5},
        {"x", 0, 99},    {"", 0, 99},    {"99999999999", 1, 2147483647},
    };
    for (const auto &c : cases) {
        reader_on in(std::string("<n>") + c.value + "</n>\n<next>1</next>");
        ASSERT_EQ(in.next_tag(), "n");
        int value = 99;
        EXPECT_EQ(in.reader->read_data(&value), c.returned) << c.value;
        EXPECT_EQ(value, c.result) << c.value;
        EXPECT_TRUE(in.reader->stack.empty()) << "element consumed: " << c.value;
        EXPECT_EQ(in.next_tag(), "next") << c.value;
    }
}

// Only &lt;, &gt; and &amp; are decoded, in a single pass, so "&amp;lt;" becomes "&lt;". Unknown
// or unfinished entities stay as written. size counts the terminator: 10 keeps nine characters.
// With size 5, the four raw bytes "ab&a" are kept before decoding, so the cut entity stays
// undecoded.
TEST(OrvoXmlReader, ReadsTextAndDecodesEntities) {
    struct {
        const char *value;
        const char *text;
        int size;
    } cases[] = {
        {"a&lt;b &amp; c", "a<b & c", 100},
        {"&quot;x&quot; &gt;", "&quot;x&quot; >", 100},
        {"&amp;lt;", "&lt;", 100},
        {"& &am &lt", "& &am &lt", 100},
        {"", "", 100},
        {"0123456789abcdef", "012345678", 10}, // cut to the buffer
        {"ab&amp;cd", "ab&a", 5},              // cut before decoding
    };
    for (const auto &c : cases) {
        reader_on in(std::string("<t>") + c.value + "</t><u>z</u>");
        ASSERT_EQ(in.next_tag(), "t");
        char text[100];
        EXPECT_EQ(in.reader->read_data(text, c.size), 1) << c.value;
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(in.next_tag(), "u");
    }
}

// The writer turns the literal "&amp;" into "&amp;amp;", and the reader decodes it back once, so
// the value survives the round trip unchanged.
TEST(OrvoXmlReader, RoundTripsEscapedText) {
    std::string out = written([](orvo_xml_writer &w) {
        w.start_tag("outer", 1);
        w.write_single_field("v", "a<b & c >> &amp;");
        w.end_tag(1);
    });
    reader_on in(out);
    ASSERT_EQ(in.next_tag(), "outer");
    ASSERT_EQ(in.next_tag(), "v");
    char text[100];
    ASSERT_EQ(in.reader->read_data(text, sizeof text), 1);
    EXPECT_STREQ(text, "a<b & c >> &amp;");
    EXPECT_EQ(in.next_tag(), "<none>"); // the end tag of outer ends the loop
    EXPECT_TRUE(in.reader->stack.empty());
}

// Values are accepted only if they are printable ASCII, so tab, newline, UTF-8 and control bytes
// all make read_data return 0. The rejected element is still consumed.
TEST(OrvoXmlReader, RejectsBytesOutsidePrintableAscii) {
    const char *values[] = {"a\tb", "line\nbreak", "J\xc3\xb6rg", "\x01"};
    for (const char *value : values) {
        reader_on in(std::string("<list><bad>") + value + "</bad><good>7</good></list>");
        ASSERT_EQ(in.next_tag(), "list");
        ASSERT_EQ(in.next_tag(), "bad");
        char text[100] = "before";
        EXPECT_EQ(in.reader->read_data(text, sizeof text), 0);
        // The loop goes on with the next sibling, and the list's end tag
        // still ends it.
        ASSERT_EQ(in.next_tag(), "good");
        int number = 0;
        EXPECT_EQ(in.reader->read_data(&number), 1);
        EXPECT_EQ(number, 7);
        EXPECT_EQ(in.next_tag(), "<none>");
    }
    // A tab inside a tag name makes the tag unreadable, and the reader reports no tag at all.
    reader_on bad_tag("<ta\tg>1</ta\tg>");
    EXPECT_EQ(bad_tag.next_tag(), "<none>");
}

// skip_data passes over free text of any bytes, including tab and 0xff, and over nested elements,
// and stops at skip's own end tag. Only root is left open.
TEST(OrvoXmlReader, SkipDataStopsRightAfterItsElement) {
    reader_on in("<root><skip>free \t\xff text<a><b>1</b>x</a><c></c>tail</skip>"
                 "<after>5</after></root>");
    ASSERT_EQ(in.next_tag(), "root");
    ASSERT_EQ(in.next_tag(), "skip");
    in.reader->skip_data();
    ASSERT_EQ(in.reader->stack.size(), 1u);
    EXPECT_EQ(in.reader->stack.back(), "root");
    EXPECT_EQ(in.next_tag(), "after");
}

// read_data on a value with no end tag returns 0 and leaves the variable alone. skip_data at end
// of input must return rather than wait for more.
TEST(OrvoXmlReader, EndOfFileEndsEveryRead) {
    reader_on cut("<list>\n    <a>12</a>\n    <b>3");
    ASSERT_EQ(cut.next_tag(), "list");
    ASSERT_EQ(cut.next_tag(), "a");
    int value = 0;
    EXPECT_EQ(cut.reader->read_data(&value), 1);
    EXPECT_EQ(value, 12);
    ASSERT_EQ(cut.next_tag(), "b");
    value = 0;
    EXPECT_EQ(cut.reader->read_data(&value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(cut.next_tag(), "<none>");
    cut.reader->skip_data();

    reader_on empty("");
    EXPECT_EQ(empty.next_tag(), "<none>");
    reader_on open_tag("<unfinished");
    EXPECT_EQ(open_tag.next_tag(), "<none>");
}

// 200000 unclosed tags must not grow the stack past kMaxStackDepth. Skipping into the same
// unbounded nesting ends at end of input with one entry left on the stack.
TEST(OrvoXmlReader, DeepNestingStaysBounded) {
    std::string deep;
    for (int i = 0; i < 200000; i++)
        deep += "<a>";
    reader_on in(deep);
    while (in.next_tag() == "a") {
    }
    EXPECT_LE(in.reader->stack.size(), static_cast<size_t>(orvo_xml_reader::kMaxStackDepth));

    reader_on skipped("<x>" + deep);
    ASSERT_EQ(skipped.next_tag(), "x");
    skipped.reader->skip_data();
    EXPECT_EQ(skipped.reader->stack.size(), 1u);
}

// read_tag still succeeds on a 9000-character name, but the name kept on the stack is cut to 7999
// characters even though the caller's buffer is larger.
TEST(OrvoXmlReader, LongTagNamesAreCut) {
    std::string name(9000, 'n');
    reader_on in("<" + name + ">");
    char tag[10000];
    ASSERT_EQ(in.reader->read_tag(tag, sizeof tag), 1);
    EXPECT_EQ(in.reader->stack.back().size(), 7999u);
}

} // namespace
