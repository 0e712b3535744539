/*
 * Turns an XML loading event into a labelled multi-line dump, in which a missing request prints as
 * "null".
 */
#include "toolkit/events/loader/XmlLoaderEvent.h"

namespace fenmark {

QString XmlLoaderEvent::toString() const {
    QString s = QStringLiteral("[XmlLoaderEvent type=\"%1\"]\n").arg(type());
    s += QStringLiteral("rawData: ") + rawData + QLatin1Char('\n');
    s += QStringLiteral("loaderData: ") + (loaderData ? loaderData->toString() : QStringLiteral("null")) +
         QLatin1Char('\n');
    s += QStringLiteral("bytesLoaded: %1\n").arg(bytesLoaded);
    s += QStringLiteral("bytesTotal: %1\n").arg(bytesTotal);
    // Prints "nan" while no percentage has been set.
    s += QStringLiteral("perc: %1\n").arg(perc);
    return s;
}

} // namespace fenmark
