/*
 * Keeps the steps in one deque, where position counts the undoable ones: undo and redo only move
 * it and return a pointer into the deque. push cuts off the redo side, appends, then trims from
 * the front.
 */
#include "core/EditHistory.h"

#include <utility>

EditHistory::EditHistory() = default;

void EditHistory::push (Step step)
{
    if (step.empty())
        return;

    dropRedoSteps();
    // bytesOf counts capacity, so spare room is released before the step is counted.
    step.shrink_to_fit();
    bytesUsed += bytesOf (step);
    steps.push_back (std::move (step));
    position = steps.size();
    trimOldest();
}

const EditHistory::Step* EditHistory::undo()
{
    if (! canUndo())
        return nullptr;
    return &steps[--position];
}

const EditHistory::Step* EditHistory::redo()
{
    if (! canRedo())
        return nullptr;
    return &steps[position++];
}

void EditHistory::clear()
{
    steps.clear();
    position = 0;
    bytesUsed = 0;
}

void EditHistory::dropRedoSteps()
{
    while (steps.size() > position)
    {
        bytesUsed -= bytesOf (steps.back());
        steps.pop_back();
    }
}

void EditHistory::trimOldest()
{
    // The newest step always stays, even one larger than the byte limit on its own.
    while (steps.size() > 1 && (steps.size() > limits.maxSteps || bytesUsed > limits.maxBytes))
    {
        bytesUsed -= bytesOf (steps.front());
        steps.pop_front();
        // One step fewer now lies before the position.
        --position;
    }
}
