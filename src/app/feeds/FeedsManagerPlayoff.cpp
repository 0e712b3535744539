// The playoff feed read into one PlayoffData record: status, winner, description, holes, and the
// players with their scores hole by hole.
#include "app/data/PlayoffData.h"
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedNumber.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/xml/XmlDocument.h"

#include <cmath>
#include <limits>

namespace fenmark {

namespace {

const QString PLAYOFF = QStringLiteral("playoff");

using feednumber::numberOf;

// Turns a missing attribute into an empty, non-null string; anything present goes through the
// title limit.
QString textOf(const rt::XmlElement& e, const char* name) {
    const QString v = e.attribute(name);
    return v.isNull() ? QString(QLatin1String("")) : FeedLimits::title(v);
}

// A child the record cannot do without: its absence makes the document unreadable.
rt::XmlElement required(const rt::XmlElement& parent, const char* local) {
    // The element is tested before it is returned, so callers can chain .text() or read attributes
    // from the result without checking it again.
    rt::XmlElement e = parent.child(rt::XmlName::any(local));
    if (!e)
        throw FeedReadError(std::string("playoff without ") + local);
    return e;
}

} // namespace

// Reads the first playoff into a fresh PlayoffData, then replaces the cached one and passes it to
// the sub-screen. A missing description, holes or players element ends the read with a
// FeedReadError.
void FeedsManager::_readPlayOff(const rt::XmlDocument& doc) {
    const rt::XmlElement root = doc.root();
    const std::vector<rt::XmlElement> playoffs =
        root ? root.children(rt::XmlName::any("playoff")) : std::vector<rt::XmlElement>();
    if (playoffs.empty()) {
        // A cached record counts as present only if it has holes; one stored with an empty holes
        // list leads to the error path here.
        if (!_playoffArray.holesVector().isEmpty())
            controller()->updateSubScreenPlayoffData(_playoffArray, PLAYOFF);
        else
            _errorXMLMangager(PLAYOFF);
        return;
    }

    // The update time comes from the root element, not from the playoff, and is set only once a
    // playoff has been found, so an empty document leaves the earlier time in place.
    if (MainSwf* shell = docClass())
        shell->playOffLastUpdated = shell->convertLeaderboardDate(root.attribute("last_updated"));

    const rt::XmlElement playoff = playoffs.front();
    // Filled as a local, so if a required child is missing and the read throws, _playoffArray
    // still holds the previous record whole.
    PlayoffData record;
    record.setStatus(textOf(playoff, "status"));
    record.setWinner(textOf(playoff, "winner"));
    record.setDescription(FeedLimits::body(required(playoff, "description").text()));
    // Both counts are the feed's own count attributes, not the number of entries collected below,
    // so the two can differ, for example when the lists are capped.
    record.setHolesCount(numberOf(required(playoff, "holes"), "count"));
    record.setPlayersCount(numberOf(required(playoff, "players"), "count"));

    // Every hole of every holes list, in document order; added from the last, each at the front.
    std::vector<rt::XmlElement> holes;
    for (const rt::XmlElement& list : playoff.children(rt::XmlName::any("holes")))
        for (const rt::XmlElement& h : list.children(rt::XmlName::any("hole")))
            holes.push_back(h);
    // The cap applies to the holes of all lists together: lists of 9 and 3 holes are treated as
    // one run of 12.
    FeedLimits::capRows(holes);
    for (auto it = holes.crbegin(); it != holes.crend(); ++it) {
        auto hole = std::make_shared<PlayoffHoleData>();
        hole->setNo(numberOf(*it, "no"));
        hole->setCourse_hole(numberOf(*it, "course_hole"));
        hole->setPar(numberOf(*it, "par"));
        hole->setYards(numberOf(*it, "yards"));
        hole->setMetres(numberOf(*it, "metres"));
        hole->setComment(textOf(*it, "comment"));
        record.addHole(std::move(hole));
    }

    // Players are gathered across all players lists and walked from the last, in the same way as
    // the holes.
    std::vector<rt::XmlElement> players;
    for (const rt::XmlElement& list : playoff.children(rt::XmlName::any("players")))
        for (const rt::XmlElement& p : list.children(rt::XmlName::any("player")))
            players.push_back(p);
    FeedLimits::capRows(players);
    for (auto it = players.crbegin(); it != players.crend(); ++it) {
        auto player = std::make_shared<PlayoffPlayerData>();
        player->setId(numberOf(*it, "id"));
        player->setName(FeedLimits::name(textOf(*it, "name")));
        std::vector<rt::XmlElement> scores = it->children(rt::XmlName::any("score"));
        // Scores are capped for each player separately, so a long list for one does not reduce
        // what another may keep.
        FeedLimits::capRows(scores);
        for (auto s = scores.crbegin(); s != scores.crend(); ++s) {
            auto score = std::make_shared<PlayoffScoreData>();
            // Each score carries its own hole number, so it is tied to a hole by that value and
            // not by its place in the list.
            score->setHole_no(numberOf(*s, "hole_no"));
            score->setScore(numberOf(*s, "score"));
            score->setTopar(numberOf(*s, "topar"));
            player->addScore(std::move(score));
        }
        record.addPlayer(std::move(player));
    }

    // A whole new record: nothing of the last read is kept. The screen gets the cache itself.
    _playoffArray = std::move(record);
    controller()->updateSubScreenPlayoffData(_playoffArray, PLAYOFF);
}

} // namespace fenmark
