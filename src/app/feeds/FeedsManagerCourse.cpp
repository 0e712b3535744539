// The holes feed read into one row per hole for the Holes page: [0 hole number, 1 video URL,
// 2 eagles, 3 birdies, 4 pars, 5 bogeys, 6 double bogeys, 7 scoring average, 8 rank], in
// document order.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedNumber.h"
#include "app/feeds/FeedText.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"

#include <cmath>
#include <limits>

namespace fenmark {

namespace {

using feedtext::orEmpty;

const QString HOLES = QStringLiteral("holes");

using feednumber::integerOf;
using feednumber::numberOf;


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
        fenmark::FeedRow row{integerOf(hole, "no"), orEmpty(hole.attribute("video"))};
        for (const char* name : STATS)
            row.append(stats ? numberOf(stats, name) : 0.0);
        rows.append(row);
    }
    // No empty case: the Holes page always lists the course, tappable or not.
    _holesArray = std::move(rows);
    controller()->updateContent(_holesArray, HOLES);
}

} // namespace fenmark
