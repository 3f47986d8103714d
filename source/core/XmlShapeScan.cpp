/*
 * Walks XML text with one pointer and an explicit depth counter, so nesting in the text costs no
 * stack. Scan::run() passes what precedes the root, reads the root tag with element(), then loops
 * over closing tags, CDATA, child tags and text until the depth is back at zero. The helpers share
 * `p`, `outOfData` and the running counts, each carrying on from where the last one left `p`.
 * Nothing resets that state, so a Scan serves for one run.
 */
#include "core/XmlShapeScan.h"

namespace
{
using Pointer = juce::String::CharPointerType;

// The parser's own test for the characters of a tag or attribute name.
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    if (c < 128)
        return juce::CharacterFunctions::isLetterOrDigit ((char) c) || c == '_' || c == '-' || c == ':' || c == '.';
    // 128 to 159 are control codes in Unicode, so a name ends at them.
    if (c < 160)
        return false;
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

// Returns `p` unchanged when no name starts there, which is how element() notices a missing name.
// The terminating null is no name character, so the loop cannot run past the text.
Pointer endOfName (Pointer p) noexcept
{
    while (isNameCharacter (*p))
        ++p;
    return p;
}

// Keeps a pointer into the text and a reference to the limits, so both must outlive it.
class Scan
{
public:
    Scan (const juce::String& text, const XmlShapeScan::Limits& limitsToUse) : p (text.getCharPointer()), limits (limitsToUse) {}

    bool run()
    {
        if (p.isEmpty())
            return false;

        skipWhiteSpace();
        if (p.compareUpTo (juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            const auto end = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII ("?>"));
            if (end.isEmpty())
                return false;
            p = end + 2;
            skipWhiteSpace();
        }

        // A document type could define entities that expand into elements the scan cannot see.
        if (p.compareUpTo (juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            return false;

        // The root itself takes level 1, so a limit of 0 refuses even `<a/>`.
        if (limits.depth < 1)
            return false;

        const auto root = element();
        // A root that closes at once is a complete document, and what follows it is not looked at.
        // Without a root, or with a refused one, the answer is false.
        if (root != Element::opened)
            return root == Element::closed;

        // For `<a><b/><c>x</c></a>` the depth starts at 1, stays 1 over `<b/>`, rises to 2 at
        // `<c>`, and falls to 1 and then 0 at the closing tags. With a depth limit of 1 the scan
        // already stops at `<b/>`.
        for (int depth = 1; depth > 0;)
        {
            const auto beforeWhiteSpace = p;
            skipWhiteSpace();
            if (outOfData)
                return false; // unmatched tags: the parser fails

            if (*p == '<')
            {
                if (p[1] == '/')
                {
                    // The closing name is not compared with the open one. Without a `>` the
                    // pointer stays on the same `</`, so each further pass closes one more level
                    // until the loop ends.
                    const auto close = p.indexOf ((juce::juce_wchar) '>');
                    if (close >= 0)
                        p += close + 1;
                    --depth;
                    continue;
                }

                if (p[1] == '!' && juce::CharacterFunctions::compareUpTo (p + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    // Steps over the nine characters of `<![CDATA[`. Tags and ampersands up to
                    // `]]>` are skipped unread and count towards no limit.
                    p += 9;
                    const auto end = p.indexOf (juce::CharPointer_ASCII ("]]>"));
                    if (end < 0)
                        return false;
                    p += end + 3;
                    continue;
                }

                // A child is one level down even when it closes at once: the parser calls itself for it.
                if (depth + 1 > limits.depth)
                    return false;

                switch (element())
                {
                    case Element::refused:
                        return false;
                    case Element::none:
                        --depth;
                        break;
                    case Element::closed:
                        break;
                    case Element::opened:
                        ++depth;
                        break;
                }
                continue;
            }

            // Text is read from before the white space; a text that stops where it started is
            // read again and again, for ever (an instruction followed by text does that).
            p = beforeWhiteSpace;
            // `<a><?x?>hi</a>` ends here: skipWhiteSpace() passes the instruction and reaches `h`,
            // but text() starts again at `<?x` and stops on its `<` without moving.
            if (! text() || p == beforeWhiteSpace)
                return false;
        }

        return true;
    }

private:
    enum class Element
    {
        refused, // beyond the limits, or the parser would fail here
        none, // no element: the parser reads nothing more into the parent
        closed, // an element with no children
        opened // an element whose children follow
    };

    // Loops because white space, comments and instructions may follow one another in any order. It
    // returns nothing: the end of the text, or a comment or instruction left open, sets
    // `outOfData`, which stays set for the rest of the scan.
    void skipWhiteSpace()
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (p.isEmpty())
            {
                outOfData = true;
                return;
            }

            if (*p != '<')
                return;

            if (p[1] == '!' && p[2] == '-' && p[3] == '-')
            {
                p += 4;
                const auto close = p.indexOf (juce::CharPointer_ASCII ("-->"));
                if (close < 0)
                {
                    outOfData = true;
                    return;
                }
                p += close + 3;
                continue;
            }

            if (p[1] == '?')
            {
                p += 2;
                const auto close = p.indexOf (juce::CharPointer_ASCII ("?>"));
                if (close < 0)
                {
                    outOfData = true;
                    return;
                }
                p += close + 2;
                continue;
            }

            return;
        }
    }

    juce::juce_wchar readNextCharacter() noexcept
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            // Back onto the terminating null, so that later reads stay inside the text.
            --p;
        }
        return c;
    }

    // Reads one opening tag with its attributes. In `<a x="1">` the loop takes `x`, `=` and the
    // quoted value, then `>` gives `opened`; `<a/>` gives `closed`.
    Element element()
    {
        skipWhiteSpace();
        if (outOfData || *p != '<')
            return Element::none;

        ++p;
        auto nameEnd = endOfName (p);
        // A gap before the name is accepted, so `< a>` reads like `<a>`; only a second miss
        // refuses.
        if (nameEnd == p)
        {
            skipWhiteSpace();
            nameEnd = endOfName (p);
            if (nameEnd == p)
                return Element::refused;
        }
        p = nameEnd;

        if (++elements > limits.elements)
            return Element::refused;

        for (;;)
        {
            skipWhiteSpace();
            const auto c = *p;

            if (c == '/' && p[1] == '>')
            {
                p += 2;
                return Element::closed;
            }

            if (c == '>')
            {
                ++p;
                return Element::opened;
            }

            // A root cut off as in `<a` counts as closed and passes. Deeper down, run() finds
            // `outOfData` set on its next pass and fails.
            if (! isNameCharacter (c))
                return outOfData ? Element::closed : Element::refused;

            p = endOfName (p);
            skipWhiteSpace();
            if (readNextCharacter() != '=')
                return Element::refused;

            skipWhiteSpace();
            // In `<b x=1>` the pointer stays on the `1`, so run() goes on to read `1>` as text of
            // the parent.
            if (*p != '"' && *p != '\'')
                return Element::closed; // the parser stops reading this element here

            if (++attributes > limits.attributes || ! quotedValue())
                return Element::refused;
        }
    }

    bool quotedValue()
    {
        const auto quote = readNextCharacter();
        // Addresses rather than characters are compared, so the limit is in bytes: `&amp;` counts
        // as 5, not as the one character it stands for.
        const auto start = p.getAddress();

        for (;;)
        {
            const auto c = *p;
            if (c == 0)
                return false; // unmatched quotes: the parser fails
            if (c == quote)
                break;
            if (c == '&')
            {
                if (! entity())
                    return false;
            }
            else
            {
                ++p;
            }
            // Tested after every step, so an overlong value ends the scan near the limit and not
            // at a distant closing quote.
            if (p.getAddress() - start > limits.attributeBytes)
                return false;
        }

        ++p;
        return true;
    }

    // Leaves `p` on the `<` of the next tag for run() to handle. Comments are passed over as part
    // of the text.
    bool text()
    {
        for (;;)
        {
            const auto c = *p;

            if (c == '<')
            {
                if (! (p[1] == '!' && p[2] == '-' && p[3] == '-'))
                    return true;

                p += 4;
                const auto close = p.indexOf (juce::CharPointer_ASCII ("-->"));
                if (close < 0)
                    return false;
                p += close + 3;
            }
            else if (c == 0)
            {
                return false; // unmatched tags
            }
            else if (c == '&')
            {
                if (! entity())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    // The five named entities and well-formed character references pass; anything else the
    // parser would either take from a document type or read past in ways of its own.
    bool entity()
    {
        ++p;
        // The comparison ignores case, so `&AMP;` passes as well.
        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (name);
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }

        if (*p != '#')
            return false;
        ++p;

        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;

        juce::int64 code = 0;
        int digits = 0;
        for (; *p != ';'; ++p)
        {
            const auto value = hex ? juce::CharacterFunctions::getHexDigitValue (*p) : (int) *p - '0';
            // The digit limits keep `code` far inside 64 bits: at most 999999999999 in decimal or
            // 0xffffffff in hex. Leading zeros use up digits too. A null gives a negative value,
            // which ends the loop when the `;` is absent.
            if (value < 0 || value > (hex ? 15 : 9) || ++digits > (hex ? 8 : 12))
                return false;
            code = code * (hex ? 16 : 10) + value;
        }
        ++p;

        // `&#x41;` gives 4 * 16 + 1 = 65 and passes. `&#;` has no digits, `&#0;` would be a null,
        // and 0xd800 to 0xdfff are UTF-16 surrogates, which are not characters on their own.
        return digits > 0 && code > 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
    }

    Pointer p;
    const XmlShapeScan::Limits& limits;
    bool outOfData = false;
    int elements = 0, attributes = 0;
};
} // namespace

namespace XmlShapeScan
{
bool staysWithin (const juce::String& text, const Limits& limits) { return Scan (text, limits).run(); }
} // namespace XmlShapeScan
