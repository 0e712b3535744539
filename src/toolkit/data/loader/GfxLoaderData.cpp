/*
 * Formats a loader entry as multi-line text: its source, then its target's class name in brackets,
 * or null.
 */
#include "toolkit/data/loader/GfxLoaderData.h"

namespace fenmark {

QString GfxLoaderData::toString() const {
    const QString content = _tgt ? QStringLiteral("[object %1]").arg(_tgt->className()) : QStringLiteral("null");
    return QStringLiteral("[GfxLoaderData Object]\nsrc: ") + src() + QStringLiteral("\ntgt: ") + content +
           QLatin1Char('\n');
}

} // namespace fenmark
