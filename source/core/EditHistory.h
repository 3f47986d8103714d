#pragma once

#include <cstddef>
#include <deque>
#include <vector>

// The player's finished edits as a list of steps, with a position between what can be undone and
// what can be redone. A step holds only the parameters it changed, each with its value before and
// after, so a knob turn costs a few bytes and a whole program change a few kilobytes. The list is
// bounded both in steps and in bytes; the oldest steps go first.
class EditHistory
{
public:
    struct Change
    {
        int index = 0; // the parameter's index in the processor
        float before = 0.0f; // normalised values
        float after = 0.0f;
    };
    using Step = std::vector<Change>;

    struct Limits
    {
        std::size_t maxSteps = 250;
        std::size_t maxBytes = 1024 * 1024;
    };

    EditHistory();
    explicit EditHistory (Limits limitsToUse) : limits (limitsToUse) {}

    // Adds a finished step after the current position; what could be redone is dropped. An empty
    // step is ignored.
    void push (Step step);

    // The step to undo (and moves back past it), or null when there is none.
    const Step* undo();
    // The step to redo (and moves on past it), or null when there is none.
    const Step* redo();

    bool canUndo() const noexcept { return position > 0; }
    bool canRedo() const noexcept { return position < steps.size(); }
    std::size_t getNumUndoSteps() const noexcept { return position; }
    std::size_t getNumRedoSteps() const noexcept { return steps.size() - position; }

    void clear();

    // The bytes the kept steps occupy, counted as the limit counts them.
    std::size_t getBytesUsed() const noexcept { return bytesUsed; }
    const Limits& getLimits() const noexcept { return limits; }
    static std::size_t bytesOf (const Step& step) noexcept { return sizeof (Step) + step.capacity() * sizeof (Change); }

private:
    void dropRedoSteps();
    void trimOldest();

    Limits limits;
    std::deque<Step> steps;
    std::size_t position = 0; // steps before it can be undone, the others redone
    std::size_t bytesUsed = 0;
};
