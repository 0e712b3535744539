/*
 * Fits an auto-sized text field into a width or height, measuring the live field again after each
 * change. The two public methods only choose the measure and hand over to fit(), which throws
 * before it changes anything if the field's mode does not suit. It then shrinks the font, cuts
 * words, cuts characters, shrinks again from the target size, and scales the field if it is still
 * too big. The cutting steps share one variable, kept, which holds the part of the source text
 * that survives.
 */
#include "toolkit/utils/TextFieldUtils.h"
#include "platform/Platform.h"
#include "platform/log/DebugLog.h"
#include "platform/text/TextField.h"

#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace fenmark {

namespace {

// Without a current platform the line is silently dropped.
void debugLine(const QString& line) {
    if (auto* p = rt::Platform::currentOrNull())
        p->log().write(line);
}

QString describeField(const rt::TextField& field) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside a field name is not
    // taken for a marker.
    return QStringLiteral("[TextField name=\"%1\" %2]").arg(field.name(), field.describe());
}

// Drops the last character, never half of a surrogate pair.
void chopCharacter(QString& text) {
    if (text.isEmpty())
        return;
    const int n = text.size();
    // The length test comes first so that at(n - 2) stays in range for a text of one code unit.
    if (n >= 2 && text.at(n - 1).isLowSurrogate() && text.at(n - 2).isHighSurrogate())
        text.chop(2);
    else
        text.chop(1);
}

} // namespace

void TextFieldUtils::maxWidth(rt::TextField& field, double limit, unsigned targetSize, unsigned minimumSize,
                              bool dropWords, bool dropCharacters, unsigned minimumWords, const QString& ellipsis,
                              const QString& separator) {
    fit(Measure::Width, field, limit, targetSize, minimumSize, dropWords, dropCharacters, minimumWords, ellipsis,
        separator);
}

void TextFieldUtils::maxHeight(rt::TextField& field, double limit, unsigned targetSize, unsigned minimumSize,
                               bool dropWords, bool dropCharacters, unsigned minimumWords,
                               const QString& ellipsis, const QString& separator) {
    fit(Measure::Height, field, limit, targetSize, minimumSize, dropWords, dropCharacters, minimumWords, ellipsis,
        separator);
}

void TextFieldUtils::fit(Measure by, rt::TextField& field, double limit, unsigned targetSize,
                         unsigned minimumSize, bool dropWords, bool dropCharacters, unsigned minimumWords,
                         const QString& ellipsis, const QString& separator) {
    const bool byWidth = by == Measure::Width;
    const QString op = byWidth ? QStringLiteral("maxWidth()") : QStringLiteral("maxHeight()");

    if (field.autoSize() == rt::TextFieldAutoSize::NONE)
        throw std::invalid_argument(
            (QStringLiteral("[TextFieldUtils] ") + op +
             QStringLiteral(" - Invalid TextField. autoSize MUST be set to left, right or center."))
                .toStdString());
    if (!byWidth && !field.multiline())
        throw std::invalid_argument(
            QStringLiteral("[TextFieldUtils] maxHeight() - Invalid TextField. multiline must be set to 'true'.")
                .toStdString());

    // Signed, so a minimum above the target does not wrap round into a huge range.
    if (qint64(targetSize) - qint64(minimumSize) > 20)
        debugLine(QStringLiteral("[TextFieldUtils] ") + op +
                  QStringLiteral(" Due to the difference between minimum and target font sizes this function may "
                                 "take a long time to run!"));

    // A negative limit would end in a mirrored field, NaN in one never fitted: both mean "no room".
    if (std::isnan(limit) || limit < 0)
        limit = 0;

    const rt::TextFormat whole = field.getTextFormat();
    const QString font = whole.font.value_or(field.defaultTextFormat().font.value_or(QString()));
    // A minimum above the target wins: target 8 with minimum 12 makes both 12, and shrink() then
    // has a single size to try.
    if (minimumSize > targetSize)
        targetSize = minimumSize;

    auto measure = [&] { return byWidth ? field.textWidth() : field.textHeight(); };
    // A text exactly as large as the limit counts as fitting.
    auto tooBig = [&] { return measure() > limit; };
    auto format = [&](unsigned size) {
        rt::TextFormat f;
        f.font = font;
        f.size = double(size);
        return f;
    };
    // Shrinks the whole text from the target size while it is too big.
    auto shrink = [&] {
        // Restarting at the target lets a later call enlarge the font again. With 14 and 10 it
        // tries 14, 13, 12, 11 and 10, stops at the first size that fits and stays at 10 if none
        // does.
        unsigned size = targetSize;
        field.setTextFormat(format(size));
        while (tooBig() && size > minimumSize) {
            --size;
            field.setTextFormat(format(size));
        }
    };

    const QString source = field.text();
    shrink();

    QString kept = source;
    if (dropWords && tooBig()) {
        field.setDefaultTextFormat(format(minimumSize));
        const QStringList words = source.split(separator);
        if (qsizetype(words.size()) > qsizetype(minimumWords)) {
            kept.clear();
            field.setText(QString());
            for (qsizetype n = 1; n <= words.size(); ++n) {
                const QString candidate = words.mid(0, n).join(separator);
                field.setText(candidate + ellipsis);
                const bool narrower = measure() < limit;
                // The first minimumWords words are kept even when they are too big. With a minimum
                // of 2 and four words, one and two words are always taken, three only if they
                // measure below the limit together with the ellipsis, and the first failure from
                // the second word on ends the search.
                if (narrower || n <= qsizetype(minimumWords))
                    kept = candidate;
                if (!narrower && n >= qsizetype(minimumWords))
                    break;
            }
        }
        field.setText(kept + ellipsis);
    }

    if (dropCharacters && tooBig()) {
        field.setDefaultTextFormat(format(minimumSize));
        // Each pass removes at least one code unit from kept, and an empty kept leaves the loop,
        // so it ends even if the ellipsis alone is too big.
        while (tooBig()) {
            chopCharacter(kept);
            field.setText(kept + ellipsis);
            if (kept.isEmpty()) {
                debugLine(QStringLiteral("[TextFieldUtils] ") + op + QStringLiteral(" No text fits in this ") +
                          (byWidth ? QStringLiteral("maxWidth") : QStringLiteral("maxHeight")) +
                          QStringLiteral(" (") + QString::number(limit) + QStringLiteral("). TextField =") +
                          describeField(field));
                break;
            }
        }
        // When no character survived, the field is left blank instead of showing a lone ellipsis.
        field.setText(kept.isEmpty() ? QString() : kept + ellipsis);
    }

    shrink();

    if (tooBig()) {
        // The measure is above a limit of at least 0 here, so the division is defined and the
        // scale is below 1: limit 150 and measure 200 give 0.75 on both axes.
        const double scale = limit / measure();
        field.setScaleX(scale);
        field.setScaleY(scale);
    }
}

} // namespace fenmark
