// The statistics feed of one player, read three ways: the profile (bio), the statistics rows and
// the scorecard (course pars and the rounds' scores).
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedNumber.h"
#include "app/screen/ContentController.h"
#include "platform/xml/XmlDocument.h"

#include <cmath>
#include <limits>

namespace fenmark {

namespace {

using feednumber::integer;
using feednumber::numberOf;


// A null element and a missing attribute both come back as an empty string that is not null, so
// callers can read from an element that was not found without checking it first.
QString textOf(const rt::XmlElement& e, const char* name) {
    const QString v = e ? e.attribute(name) : QString();
    return v.isNull() ? QString(QLatin1String("")) : FeedLimits::name(v);
}

// The children of every `outer` child of the root, in document order, all in any namespace.
std::vector<rt::XmlElement> nested(const rt::XmlElement& root, const char* outer, const char* inner) {
    std::vector<rt::XmlElement> out;
    if (!root)
        return out;
    for (const rt::XmlElement& o : root.children(rt::XmlName::any(outer)))
        for (const rt::XmlElement& i : o.children(rt::XmlName::any(inner)))
            out.push_back(i);
    // The limit is applied to the joined list, so several `outer` elements share one allowance
    // rather than having one each.
    FeedLimits::capRows(out);
    return out;
}

} // namespace

// Sends one row of five cells: id, name, photo URL, country, biography. A missing root, bio or
// majors element becomes a null element, so the row keeps its shape and is sent with blanks
// instead of being dropped.
void FeedsManager::_readPlayers(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    const rt::XmlElement bio = root ? root.child(rt::XmlName::none("bio")) : rt::XmlElement();
    const rt::XmlElement majors = bio ? bio.child(rt::XmlName::none("majors")) : rt::XmlElement();
    const QString biography = majors ? majors.text() : QString();
    const QString photo = _absoluteUrl(textOf(bio, "pic_url"));
    const fenmark::FeedRow row{integer(textOf(root, "id")), textOf(bio, "name"), photo, textOf(bio, "country"),
                               biography.isNull() ? QString(QLatin1String("")) : FeedLimits::body(biography)};
    controller()->updateSubScreenContent(FeedRows{row}, QStringLiteral("playerProfile"));
}

// Each row holds name, value, field value, a fixed true, label and field label, in that order. A
// feed without statistics still sends an empty list to the screen.
void FeedsManager::_readStatistics(const rt::XmlDocument& doc) {
    const std::vector<rt::XmlElement> stats = nested(doc.root(), "stats", "stat");
    // From the last: the screen walks the rows from the end, so they show in feed order.
    FeedRows rows;
    for (auto it = stats.crbegin(); it != stats.crend(); ++it)
        rows.append(fenmark::FeedRow{textOf(*it, "name"), numberOf(*it, "value"),
                                     numberOf(*it, "field_value"), true, textOf(*it, "label"),
                                     textOf(*it, "field_label")});
    controller()->updateSubScreenContent(rows, QStringLiteral("statistics"));
}

// Sends a single row of two cells, the holes and the rounds. Pars and strokes stay text here,
// unlike the statistics values, which go through numberOf.
void FeedsManager::_readScoreCard(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    // Every list from the last; the scorecard walks each from its end.
    QVariantList holes;
    const std::vector<rt::XmlElement> holeList = nested(root, "course", "hole");
    // The QVariant around each pair matters: appending a bare QVariantList to another would add
    // its elements one by one and lose the [no, par] grouping.
    for (auto it = holeList.crbegin(); it != holeList.crend(); ++it)
        holes.append(QVariant(QVariantList{textOf(*it, "no"), textOf(*it, "par")}));

    QVariantList rounds;
    const std::vector<rt::XmlElement> roundList = nested(root, "scores", "round");
    for (auto r = roundList.crbegin(); r != roundList.crend(); ++r) {
        QVariantList scores;
        // Scores are read per round, so the row limit applies to each round by itself, and only
        // scores without a namespace count.
        std::vector<rt::XmlElement> scoreList = r->children(rt::XmlName::none("score"));
        FeedLimits::capRows(scoreList);
        for (auto s = scoreList.crbegin(); s != scoreList.crend(); ++s)
            scores.append(QVariant(QVariantList{textOf(*s, "hole"), textOf(*s, "strokes"), textOf(*s, "topar")}));
        // Nine cells per round: the eight attributes at 0 to 7, then the list of [hole, strokes,
        // topar] at 8. The screen reads by position, so the order must hold.
        rounds.append(QVariant(QVariantList{textOf(*r, "no"), textOf(*r, "status"), textOf(*r, "strokes"),
                                            textOf(*r, "totaltopar"), textOf(*r, "holesplayed"),
                                            textOf(*r, "teetime"), textOf(*r, "course"), textOf(*r, "startingtee"),
                                            QVariant(scores)}));
    }
    controller()->updateSubScreenContent(FeedRows{fenmark::FeedRow{QVariant(holes), QVariant(rounds)}},
                                         QStringLiteral("scorecard"));
}

} // namespace fenmark
