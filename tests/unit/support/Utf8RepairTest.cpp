// Labels: none
#include "support/Utf8Repair.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Feeds byte strings to Utf8Repair::repair and compares the result with the exact bytes expected.
// The table mixes valid text, which must come back unchanged, with malformed sequences, whose
// bytes are each replaced on their own.
std::string repaired (const std::string& bytes)
{
    return Utf8Repair::repair (reinterpret_cast<const unsigned char*> (bytes.data()), bytes.size());
}

// U+FFFD in UTF-8. It takes three bytes, so each replaced byte makes the text two bytes longer.
const std::string replacement = "\xef\xbf\xbd";
} // namespace

// Valid text must pass byte for byte (preset names in any script), and every byte of a broken
// sequence must become one replacement character without swallowing the valid text around it.
TEST (Utf8Repair, ValidTextPassesAndEachBrokenByteBecomesOneReplacement)
{
    struct Case
    {
        const char* what;
        std::string in, out;
    };
    // The limit lies between F4 8F BF BF, which is U+10FFFF and passes, and F4 90 80 80, which
    // would be U+110000 and gives four replacements. Some literals are split because a hex escape
    // takes in every hex digit after it: \"\\x80\" followed directly by \"cd\" would be read as
    // one escape.
    const Case cases[] {
        { "empty", "", "" },
        { "ASCII", "{\"PresetName\": \"Init\"}", "{\"PresetName\": \"Init\"}" },
        { "two, three and four bytes", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9" },
        { "largest code point", "a\xf4\x8f\xbf\xbf"
                                "b",
          "a\xf4\x8f\xbf\xbf"
          "b" },
        { "stray continuation between text", "ab\x80"
                                             "cd",
          "ab" + replacement + "cd" },
        { "two stray continuations", "\xb8\xa6", replacement + replacement },
        { "overlong two bytes", "x\xc0\xa6y", "x" + replacement + replacement + "y" },
        { "overlong three bytes", "\xe0\x80\xaf", replacement + replacement + replacement },
        { "surrogate", "\xed\xa0\x80!", replacement + replacement + replacement + "!" },
        { "beyond the largest code point", "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement },
        { "lead byte that never starts a sequence", "\xf8\xff"
                                                    "z",
          replacement + replacement + "z" },
        { "sequence cut by the end", "ok\xe2\x82", "ok" + replacement + replacement },
        { "sequence cut by ASCII", "\xe2\x82"
                                   "A\xc3\xa9",
          replacement + replacement + "A\xc3\xa9" },
        { "broken between valid stretches", "\xc3\xa9\xff\xc3\xa9", "\xc3\xa9" + replacement + "\xc3\xa9" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (repaired (c.in), c.out) << c.what;
}
