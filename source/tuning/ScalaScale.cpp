/*
 * Reads a scale from its text as a list of pitches in cents above the unison, and turns any scale
 * degree into cents. The first line is the description, the next line that is not blank gives the
 * note count, and each further one gives a pitch, whose first word readPitch() converts. The
 * unison is not stored, so cents[0] belongs to degree 1 and the last entry is the period. The
 * first problem ends the reading with a message and no scale.
 */
#include "tuning/ScalaScale.h"

#include "tuning/TuningFileText.h"

#include <cmath>

namespace
{
const juce::String scaleFileKind ("Scale");

juce::String scaleProblem (int line, const juce::String& message) { return TuningFileText::problem (scaleFileKind, line, message); }

ScalaScale::Reading scaleFailure (int line, const juce::String& message) { return { std::nullopt, scaleProblem (line, message) }; }

// A pitch in cents, or the reason the word is none.
struct Pitch
{
    double cents = 0.0;
    // Empty when `cents` holds a pitch. On failure `cents` is just 0.0, which is also a valid
    // pitch, so this has to be looked at first.
    juce::String error;
};

Pitch readPitch (const juce::String& word)
{
    if (word.isEmpty())
        return { 0.0, "a pitch is missing" };

    // The dot alone decides how a word is read: "702.0" is cents, while "3/2" is a ratio and "2"
    // is the ratio 2/1, which makes 1200 cents.
    if (word.containsChar ('.'))
    {
        if (const auto cents = TuningFileText::parseDecimal (word))
            return { *cents, {} };
        return { 0.0, "\"" + word + "\" is not a number of cents" };
    }

    // The sign is taken off before parsing so that "-3/2" is still recognised as a ratio and gets
    // the message about 0 or below, not the one for an unreadable word.
    const auto negative = word.startsWithChar ('-');
    const auto magnitude = (negative || word.startsWithChar ('+')) ? word.substring (1) : word;
    const auto slash = magnitude.indexOfChar ('/');
    bool numeratorTooLarge = false, denominatorTooLarge = false;
    const auto numerator = TuningFileText::parseRatioTerm (slash < 0 ? magnitude : magnitude.substring (0, slash), numeratorTooLarge);
    const auto denominator = slash < 0 ? std::optional<juce::uint64> (1)
                                       : TuningFileText::parseRatioTerm (magnitude.substring (slash + 1), denominatorTooLarge);

    if (numeratorTooLarge || denominatorTooLarge)
        return { 0.0, "the ratio " + word + " has a term too large to read (past 2^64 - 1)" };

    if (! numerator.has_value() || ! denominator.has_value())
        return { 0.0, "\"" + word + "\" is not a pitch (cents hold a \".\", ratios are n/d or a whole number)" };

    // A zero on either side would leave the logarithm below without a finite result.
    if (negative || *numerator == 0 || *denominator == 0)
        return { 0.0, "the ratio " + word + " is 0 or below (or has no denominator)" };

    // 3/2 gives about 701.955 cents and 5/4 about 386.31.
    return { 1200.0 * std::log2 ((double) *numerator / (double) *denominator), {} };
}
} // namespace

double ScalaScale::centsOfDegree (long long degree) const noexcept
{
    // Divides by n below, so the scale must hold at least one pitch; read() refuses a scale
    // without notes.
    const auto n = (long long) cents.size();
    // Rounds down, also below zero, so that `step` stays in 0..n-1. With 12 equal steps, degree -1
    // gives period -1 and step 11: -1200 + 1100 = -100 cents. Plain division would give period 0
    // and a negative index.
    const auto period = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const auto step = degree - period * n;
    return (double) period * periodCents() + (step == 0 ? 0.0 : cents[(size_t) (step - 1)]);
}

ScalaScale::Reading ScalaScale::read (const juce::String& text)
{
    const auto file = TuningFileText::read (text, scaleFileKind);
    if (file.error.isNotEmpty())
        return { std::nullopt, file.error };

    const auto& lines = file.lines;
    if (lines.empty())
        return scaleFailure (juce::jmax (1, file.lastLineNumber), "the description line is missing");

    ScalaScale scale;
    scale.description = lines.front().text.trim();

    // The description may be blank; no line after it may be.
    std::vector<TuningFileText::Line> values;
    // Blank lines are passed over without shifting the numbers in messages, as each kept line
    // carries its own.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].text.trim().isNotEmpty())
            values.push_back (lines[i]);

    if (values.empty())
        return scaleFailure (file.lastLineNumber + 1, "the note count is missing");

    const auto& countLine = values.front();
    const auto count = TuningFileText::parseWholeNumber (TuningFileText::firstWord (countLine.text));
    if (! count.has_value())
        return scaleFailure (countLine.number, "\"" + TuningFileText::firstWord (countLine.text) + "\" is not a note count");
    if (*count <= 0)
        return scaleFailure (countLine.number, "the scale has no notes");
    if (*count > TuningFileText::maximumEntries)
        return scaleFailure (countLine.number, "more than " + juce::String (TuningFileText::maximumEntries) + " notes");

    const auto listed = (long long) values.size() - 1;
    if (listed < *count)
        return scaleFailure (countLine.number, "the count says " + juce::String (*count) + " notes but " + juce::String (listed) + " are listed");
    // values[0] is the count line, so with a count of 12 the thirteenth pitch is values[13].
    if (listed > *count)
        return scaleFailure (values[(size_t) *count + 1].number,
                             "a pitch beyond the " + juce::String (*count) + " the count line gives");

    for (size_t i = 1; i < values.size(); ++i)
    {
        const auto degreePitch = readPitch (TuningFileText::firstWord (values[i].text));
        if (degreePitch.error.isNotEmpty())
            return scaleFailure (values[i].number, degreePitch.error);
        // Pitches need not ascend; only the last one has to meet a condition, checked below.
        scale.cents.push_back (degreePitch.cents);
    }

    // The negation refuses NaN too. With a period of 0 or less, centsOfDegree() would stand still
    // or fall from one period to the next.
    if (! (scale.periodCents() > 0.0))
        return scaleFailure (values.back().number, "the last pitch is the period and must lie above the unison");

    return { std::move (scale), {} };
}

ScalaScale ScalaScale::twelveToneEqual()
{
    ScalaScale scale;
    scale.description = "12-tone equal temperament";
    // Starts at 100 cents, since the unison is left out, and ends at 1200, the period.
    for (int step = 1; step <= 12; ++step)
        scale.cents.push_back (100.0 * step);
    return scale;
}
