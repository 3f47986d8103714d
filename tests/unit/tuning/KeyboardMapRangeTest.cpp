// Labels: none
#include "tuning/Tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// A keyboard map whose playable range starts well above key 0 and whose middle note is neither
// end of it: the range decides only which keys sound, the middle note which degree each plays.
namespace
{
juce::String nineteenEqualSteps()
{
    juce::String text = "! 19.scl\n!\n19 equal steps\n 19\n!\n";
    for (int step = 1; step <= 19; ++step)
        text << juce::String (1200.0 * step / 19, 6) << "\n";
    return text;
}

// Three keys per repeat playing degrees 0, 5 and 11 of nineteen, keys 50..70 only, key 60 (the
// middle and reference note) at 300 Hz.
const juce::String threeKeyMap = "! three.kbm\n"
                                 "3\n"
                                 "50\n"
                                 "70\n"
                                 "60\n"
                                 "60\n"
                                 "300\n"
                                 "19\n"
                                 "0\n5\n11\n";
} // namespace

TEST (KeyboardMapRange, KeysFromTheFirstToTheLastNotePlayTheirDegreesFromTheMiddleNote)
{
    const auto built = Tuning::fromTexts (nineteenEqualSteps(), threeKeyMap);
    ASSERT_TRUE (built.tuning.has_value()) << built.error;
    const auto& tuning = *built.tuning;

    struct Case
    {
        int key;
        std::optional<int> degree;
    };
    // Worked out by hand: key 60 + 3r + i plays entry i plus r repeats of 19 degrees.
    const Case cases[] {
        { 0, std::nullopt },
        { 49, std::nullopt }, // below the first note
        { 50, 11 - 4 * 19 }, // the first note: 60 - 12 + 2
        { 51, -3 * 19 },
        { 52, 5 - 3 * 19 },
        { 59, 11 - 19 },
        { 60, 0 },
        { 61, 5 },
        { 62, 11 },
        { 63, 19 },
        { 69, 3 * 19 },
        { 70, 5 + 3 * 19 }, // the last note
        { 71, std::nullopt },
        { 127, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "key " << c.key);
        EXPECT_EQ (tuning.sounds (c.key), c.degree.has_value());
        if (c.degree.has_value())
        {
            const auto expectedHz = 300.0 * std::pow (2.0, *c.degree / 19.0);
            EXPECT_NEAR (tuning.frequencyOf (c.key), expectedHz, expectedHz * 1.0e-9);
        }
    }
}
