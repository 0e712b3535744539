#include "app/feeds/FeedLimits.h"

#include <QTextBoundaryFinder>

namespace fenmark {

QString FeedLimits::capped(const QString& s, qsizetype limit) {
    if (s.size() <= limit || limit <= 0)
        return limit <= 0 ? QString() : s;
    // Only the head is examined, so a 10 MB field costs no more than a short one.
    const QString head = s.left(limit + 1);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(limit - 1); // room for the ellipsis
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    const qsizetype cut = std::max<qsizetype>(0, graphemes.position());
    return head.left(cut) + QChar(0x2026);
}

} // namespace fenmark
