#pragma once
#include "platform/text/StyledText.h"

namespace rt {

// The HTML subset of text fields: <p align>, <br>, <b>, <i>, <u>, <font color size face letterSpacing>,
// <textformat leading leftmargin rightmargin indent blockindent>, <a href target>, and the entities
// &amp; &lt; &gt; &quot; &apos; &nbsp; &#NN; &#xHH;. Lenient: unknown tags are dropped with their text kept,
// unmatched closers are ignored, and a '<' or '&' that does not start markup is shown as itself.
namespace html {

// `base` must have every field set; it is the format outside any tag.
StyledText parse(const QString& html, const TextFormat& base, bool condenseWhite = false);

// Markup that parses back to the same text and formats. An empty text gives an empty string, so
// that appending markup to it starts at the first line.
QString generate(const StyledText& text);

// Text made safe to put into markup.
QString escape(const QString& plain);

} // namespace html
} // namespace rt
