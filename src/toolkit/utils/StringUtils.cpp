/*
 * Handles empty stored values, trimming and line breaks: trim() is passed on to StringUtil, while
 * removeDoubleLineSpace() turns each CRLF pair into a single CR.
 */
#include "toolkit/utils/StringUtils.h"

namespace fenmark {

bool StringUtils::isEmpty(const QString& text) {
    return text.isEmpty() || text == QLatin1String("undefined");
}

QString StringUtils::trim(const QString& text) {
    return StringUtil::trim(text);
}

QString StringUtils::removeDoubleLineSpace(const QString& text) {
    if (text.isNull())
        return QString("");
    QString s = text;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
}

} // namespace fenmark
