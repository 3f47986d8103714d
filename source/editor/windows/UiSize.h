#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

// The player's "UI size": how large the editor, the "Effect Network" window and the "Preset Panel"
// windows are drawn against their design size. Each instance keeps its own in the state tree
// (`<UiSize percent="150"/>`, absent until the player chooses one); the last size chosen anywhere
// is kept in the user's settings folder as the size new instances open at.
namespace UiSize
{
inline const juce::Identifier node { "UiSize" };
inline const juce::Identifier percentKey { "percent" };

inline constexpr std::array<int, 5> choices { 75, 100, 125, 150, 200 };
constexpr int standardPercent = 100;

bool isChoice (double percent) noexcept;

// The instance's size when its state holds one of the choices; anything else counts as none.
std::optional<int> readInstance (const juce::ValueTree& state);
void writeInstance (juce::ValueTree& state, int percent);

// `<EditorDefaults uiSize="150"/>` in the user's settings folder.
juce::File defaultsFile();
// The size new instances open at: the stored default when it is a choice, else 100.
int readDefault();
// Re-reads the file and keeps whatever else it holds; false when it cannot be written.
bool writeDefault (int percent);

// What an editor of `state` opens at: its own size, else the default.
int sizeToOpenAt (const juce::ValueTree& state);
} // namespace UiSize
