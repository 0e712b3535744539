// The holes feed read into one row per hole for the Holes page: [0 hole number, 1 video URL,
// 2 eagles, 3 birdies, 4 pars, 5 bogeys, 6 double bogeys, 7 scoring average, 8 rank], in
// document order.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedText.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace fenmark {

namespace {

using feedtext::orEmpty;

const QString HOLES = QStringLiteral("holes");

// A feed text as a number: blank is 0, a plain decimal is read, anything else is not a number.
double number(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

// A whole number: the fraction dropped; not a number, or too large for an int, is 0.
int integer(const QString& raw) {
    const double v = std::trunc(number(raw));
    if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return 0;
    return int(v);
}


} // namespace

void FeedsManager::_readHoles(const rt::XmlDocument& doc) {
    static const char* const STATS[] = {"Eagles", "Birdies", "Par", "Bogeys", "DBogey", "Average", "Rank"};

    std::vector<rt::XmlElement> holes;
    if (const rt::XmlElement root = doc.root())
        for (const rt::XmlElement& course : root.children(rt::XmlName::any("course")))
            for (const rt::XmlElement& hole : course.children(rt::XmlName::any("hole")))
                holes.push_back(hole);
    FeedLimits::capRows(holes);

    FeedRows rows;
    rows.reserve(qsizetype(holes.size()));
    for (const rt::XmlElement& hole : holes) {
        // A hole without its statistics still pairs with its place on the course, with no counts.
        const rt::XmlElement stats = hole.child(rt::XmlName::none("stats"));
        fenmark::FeedRow row{integer(hole.attribute("no")), orEmpty(hole.attribute("video"))};
        for (const char* name : STATS)
            row.append(stats ? number(stats.attribute(name)) : 0.0);
        rows.append(row);
    }
    // No empty case: the Holes page always lists the course, tappable or not.
    _holesArray = std::move(rows);
    controller()->updateContent(_holesArray, HOLES);
}

} // namespace fenmark
