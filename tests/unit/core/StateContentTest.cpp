// Labels: none
#include "core/EditorSettings.h"
#include "editor/windows/UiSize.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/StateBlobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
// The tests below compare whole saves as XML text, so the order of nodes and attributes and the
// way numbers are written count as much as the values.
std::string savedState (QuorlSynthAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return xmlOfStateBlob (blob);
}

// A state holding everything a player's project can hold: edited parameters, both window nodes
// with the colours, the UI size, the tuning folder, a tuning, a pitch bend range, a mapping and a
// current program.
std::string everythingAPlayerKeeps()
{
    ProcessorHarness harness;
    auto& p = harness.processor;
    // Choosing a program loads that program's parameters, so it comes before the volume edit,
    // which it would otherwise overwrite.
    p.setCurrentProgram (3);
    harness.set ("volumegen", 1.25f);
    auto& state = p.getValueTreeState().state;
    EditorSettings::writeMainWindowSize (state, 1000, 600);
    EditorSettings::getOrCreateNode (state, EditorSettings::effectWindowNode).setProperty (EditorSettings::width, 900, nullptr);
    EditorSettings::getOrCreateNode (state, EditorSettings::effectWindowNode).setProperty (EditorSettings::height, 700, nullptr);
    EditorSettings::writeColours (state, juce::Colour (10, 20, 30), juce::Colours::white);
    // Quotes, an ampersand and angle brackets have to be escaped in an XML attribute, so the
    // folder name also tests that escaping on the way out and back.
    EditorSettings::writeTuningFolder (state, "/home/player/scales \"&<>\"");
    UiSize::writeInstance (state, 150);
    // A two-note scale whose text holds line breaks and an ampersand. The check is an EXPECT
    // because an ASSERT returns without a value, which does not compile in a function returning a
    // string.
    EXPECT_EQ (p.getTuning().loadScale ("! fifths.scl\nFifths & more\n2\n3/2\n2/1\n"), "");
    p.setPitchBendRange (7);
    p.getControllerMap().map (21, p.getValueTreeState().getParameter ("cutoff")->getParameterIndex());
    // Off is saved as programChange="0", the text after which a case further down inserts its
    // mapping entries.
    p.getControllerMap().setProgramChangeOn (false);
    return savedState (p);
}

// The state goes into a new instance, so whatever the second save holds beyond the defaults came
// through the blob.
std::string restoredAndSavedAgain (const std::string& xml)
{
    ProcessorHarness harness;
    const auto blob = stateBlobOfXml (xml);
    harness.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return savedState (harness.processor);
}

// Only the first match counts: inserting " b" after "<a" in "<a><a>" gives "<a b><a>". A missing
// marker gives an empty string, which stays empty through a nested call, so the caller can tell
// that a case was never built.
std::string inserted (std::string xml, const std::string& after, const std::string& bytes)
{
    const auto at = xml.find (after);
    return at == std::string::npos ? std::string() : xml.insert (at + after.size(), bytes);
}

std::string replaced (std::string xml, const std::string& what, const std::string& with)
{
    const auto at = xml.find (what);
    return at == std::string::npos ? std::string() : xml.replace (at, what.size(), with);
}
} // namespace

// Everything a player's project holds comes back, and is saved again byte for byte.
TEST (StateContent, ARealStateComesBackWhole)
{
    const auto original = everythingAPlayerKeeps();
    // Without this check the round trip would also pass if a part were missing from both saves.
    for (const auto* part : { "lastSizeMainWindow", "lastSizeEffectWindow", "colourMainB", "myFromDrawBackgroundColour",
                              "lastTuningFolder", "UiSize", "Tuning", "keyboardMap", "PitchBend", "MidiControl",
                              "programChange", "<Map", "CurrentProgram" })
        ASSERT_NE (original.find (part), std::string::npos) << part;

    EXPECT_EQ (restoredAndSavedAgain (original), original);
}

// What a restored state brings that the plug-in does not read is not carried into the instance, so
// it is not written into every later save either; what the plug-in reads stays as it was.
TEST (StateContent, OnlyWhatThePlugInReadsIsKept)
{
    const auto original = everythingAPlayerKeeps();
    std::string manyAttributes;
    // Each name contains "junk", so a single surviving attribute is enough to fail the search
    // below.
    for (int i = 0; i < 20000; ++i)
        manyAttributes += " junk" + std::to_string (i) + "=\"1\"";

    struct Case
    {
        const char* what;
        std::string xml;
    };
    // Duplicate nodes go in just before the closing root tag, after the real ones, so these cases
    // require the first node to win: volumegen stays 1.25, not 0.1.
    const Case cases[] {
        { "20 000 attributes on the root", inserted (original, "<VembSynth", manyAttributes) },
        { "an unknown child with children", inserted (original, "<VembSynth>", "<Junk a=\"1\"><More/></Junk>") },
        { "unknown attributes on known children",
          inserted (inserted (original, "<PARAM", " junk=\"1\""), "<lastSizeMainWindow", " junk=\"1\"") },
        { "children under known children", replaced (original, "<UiSize percent=\"150\"/>", "<UiSize percent=\"150\"><Junk/></UiSize>") },
        { "a parameter the plug-in does not have", inserted (original, "<VembSynth>", "<PARAM id=\"nosuchthing\" value=\"1\"/>") },
        { "a second node of a parameter", replaced (original, "</VembSynth>", "<PARAM id=\"volumegen\" value=\"0.1\"/></VembSynth>") },
        { "a second window node", replaced (original, "</VembSynth>", "<lastSizeMainWindow width=\"1\" height=\"1\"/></VembSynth>") },
        { "text between the children", inserted (original, "<VembSynth>", "some text") },
        { "unknown mapping entries", inserted (original, "programChange=\"0\">", "<Other/><Map parameter=\"cutoff\" source=\"21\" junk=\"2\"/>") },
    };

    for (const auto& c : cases)
    {
        // Both checks guard the case itself: a marker that no longer occurs in the save, or an
        // edit that changes nothing, would test nothing.
        ASSERT_FALSE (c.xml.empty()) << c.what;
        ASSERT_NE (c.xml, original) << c.what;
        const auto saved = restoredAndSavedAgain (c.xml);
        EXPECT_EQ (saved.find ("junk"), std::string::npos) << c.what;
        EXPECT_EQ (saved.find ("Junk"), std::string::npos) << c.what;
        if (std::string (c.what) != "unknown mapping entries") // that one maps the controller twice
            EXPECT_EQ (saved, original) << c.what;
    }
}

// Inputs that once took seconds or minutes each way, or grew every later project, are refused
// whole and at once: no state this plug-in writes comes near them.
TEST (StateContent, OversizedStatesAreRefusedAtOnce)
{
    // About 1.09 MB of text, nearly all of it attributes.
    std::string manyAttributes;
    for (int i = 0; i < 100000; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"1\"";

    // A readable volume of 1.5 goes into each state, so one applied even in part shows up against
    // the 0.9 set beforehand.
    const std::string volume = "<PARAM id=\"volumegen\" value=\"1.5\"/>";
    std::string nested;
    // Every element is closed again, so the XML is well formed and only its depth is out of the
    // ordinary.
    for (int i = 0; i < 20000; ++i)
        nested += "<n>";
    for (int i = 0; i < 20000; ++i)
        nested += "</n>";

    struct Case
    {
        const char* what;
        std::string xml;
    };
    const Case cases[] {
        { "100 000 attributes on the root", "<VembSynth" + manyAttributes + ">" + volume + "</VembSynth>" },
        { "20 000 nested elements", "<VembSynth>" + volume + nested + "</VembSynth>" },
        { "a 100 MB attribute", "<VembSynth a=\"" + std::string (100 * 1024 * 1024, 'x') + "\">" + volume + "</VembSynth>" },
        { "a 600 KB attribute", "<VembSynth>" + volume + "<Tuning scale=\"" + std::string (600 * 1024, 'x') + "\"/></VembSynth>" },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.set ("volumegen", 0.9f);
        const auto before = savedState (harness.processor);
        const auto blob = stateBlobOfXml (c.xml);

        // Timing starts once the blob is built and covers both the restore and the next save,
        // since leftovers kept in the instance would slow the save.
        const auto start = std::chrono::steady_clock::now();
        harness.processor.setStateInformation (blob.getData(), (int) blob.getSize());
        const auto after = savedState (harness.processor);
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        EXPECT_FLOAT_EQ (harness.raw ("volumegen"), 0.9f) << c.what;
        // Comparing the whole save also catches changes outside the volume, such as a tuning or
        // extra attributes taken over.
        EXPECT_EQ (after, before) << c.what;
        EXPECT_LT (seconds, 2.0) << c.what;
    }
}
