/*
 * Climbs from the component itself through its parents, falling back to one shared default theme
 * when no source turns up.
 */
#include "editor/lookandfeel/EditorTheme.h"

const EditorTheme& EditorTheme::of (const juce::Component& component) noexcept
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* source = dynamic_cast<const Source*> (c))
            return source->getEditorTheme();

    static const EditorTheme designTheme;
    return designTheme;
}
