/*
 * Writes a championship out as the feed documents and pictures of a sample folder. writeAll clears
 * the generated folders and then runs the writers in turn; they build XML in memory from rounds
 * already played and pass it to save, or draw images for savePicture. Those two note the path of a
 * file on success and set the error text on failure. standings and cutId work out the order and
 * cut line of the leaderboard. Scores are read through a state, so the four states are views of a
 * single set of strokes.
 */
#include "SampleWriter.h"

#include "BuiltInCourse.h"
#include "Pictures.h"
#include "feedserver/SampleLayout.h"
#include "feedserver/TokenExpander.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

namespace feedserver {

namespace {

using T = TokenExpander;
using State = ChampionshipState;
const State ALL_STATES[] = {State::Pre, State::Mid, State::Playoff, State::Final};

QByteArray u8(const QString& s) { return s.toUtf8(); }

// The UTF-8 bytes are a temporary that lives until the end of the statement, which is enough
// because pugixml copies the value. A null string still writes the attribute, with an empty value,
// so an attribute does not disappear when there is nothing to show.
void set(pugi::xml_node node, const char* name, const QString& value) {
    node.append_attribute(name).set_value(u8(value).constData());
}

// Null and empty text differ here: a null string, the default, adds no text node and leaves an
// element for attributes or children, while an empty but non-null one does add a text node.
pugi::xml_node child(pugi::xml_node parent, const char* name, const QString& text = QString()) {
    pugi::xml_node n = parent.append_child(name);
    if (!text.isNull())
        n.append_child(pugi::node_pcdata).set_value(u8(text).constData());
    return n;
}

// The declaration has to be appended before the root element, since XML allows it only at the very
// start of a document.
pugi::xml_node root(pugi::xml_document& doc, const char* name) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    return doc.append_child(name);
}

// Against par, per round: "0" at par, "-2", "+1".
QString signedText(int v) { return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v); }
// The total against par: "Par" at par.
QString scoreText(int v) { return v == 0 ? QStringLiteral("Par") : signedText(v); }
QString hhmm(QTime t) { return t.toString(QStringLiteral("HH:mm")); }
QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }

const char* const CLUBS[] = {"Saltmarsh Golf Club", "Heronsgate", "Windyridge Links",
                             "Old Quarry Golf Club", "Kestrel Heath", "Brackenmoor"};

// The id depends on the index alone, so a story keeps it from one run to the next as long as it
// keeps its place in the list. Four draws of 32 bits, each padded to eight hex digits, give 32
// digits, cut into groups of 8, 4, 4, 4 and 12. Without the padding a small draw would shorten the
// string and shift the groups.
QString guidFor(int index) {
    Rng rng(0xF3A1 + std::uint64_t(index) * 31);
    QString hex;
    for (int i = 0; i < 4; ++i)
        hex += QStringLiteral("%1").arg(rng.next() & 0xFFFFFFFFu, 8, 16, QLatin1Char('0'));
    hex = hex.toUpper();
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) +
           u'-' + hex.mid(20, 12);
}

// One item of the news list, added to it.
pugi::xml_node newsItem(pugi::xml_node list, const QString& title, const QString& summary, const QString& body,
                        const QString& date, const QString& guid, int picture) {
    pugi::xml_node item = child(list, "item");
    child(item, "title", title);
    child(item, "description", summary);
    // The call to arg binds to the literal alone, before the two strings are joined, so a percent
    // sign in the base address could not be mistaken for a placeholder.
    child(item, "link", T::base() + QStringLiteral("/feeds/news.xml?newsid={%1}").arg(guid));
    child(item, "pubDate", date);
    // The list carries just the first paragraph, up to the first line break. The full body goes
    // into the story's article file.
    child(item, "text", body.section(u'\n', 0, 0));
    set(child(item, "media_thumbnail"), "url", T::base() + u'/' + SampleLayout::newsThumbnail(picture));
    child(item, "guid", guid);
    return item;
}

}  // namespace

SampleWriter::SampleWriter(const Championship& championship, QString outDir)
    : _c(championship), _outDir(std::move(outDir)) {}

QString SampleWriter::escapeText(const QString& text) {
    static const QString safe = QStringLiteral("@*_+-./");
    QString out;
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        // The test for ASCII comes first because isLetterOrNumber also accepts letters such as
        // "é", which must be escaped: it becomes %E9. A space becomes %20 and a line break %0A.
        // The percent sign is not in the list of plain characters, so it turns into %25 and the
        // text can be decoded without doubt.
        if ((u < 128 && ch.isLetterOrNumber()) || safe.contains(ch))
            out += ch;
        else if (u < 256)
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%u%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// The document is serialised to memory first and written through QSaveFile, which works on a
// temporary file and replaces the target at commit. A failed write therefore leaves an earlier
// file as it was. The result of mkpath is not needed: if the folder is missing, opening the file
// fails and sets the error.
bool SampleWriter::save(const pugi::xml_document& doc, const QString& relativePath) {
    std::ostringstream os;
    doc.save(os, "  ", pugi::format_default, pugi::encoding_utf8);
    const QString path = _outDir + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        _error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const std::string bytes = os.str();
    // QSaveFile remembers a failed or short write and makes commit return false, so one check
    // after it covers both.
    f.write(bytes.data(), qint64(bytes.size()));
    if (!f.commit()) {
        _error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    _written << relativePath;
    return true;
}

bool SampleWriter::savePicture(const QImage& image, const QString& relativePath) {
    const QString path = _outDir + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is named outright, so the file is a PNG whatever the extension of its path.
    // Unlike save, this writes straight to the target.
    if (!image.save(path, "PNG")) {
        _error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    _written << relativePath;
    return true;
}

// Clears the named folders before writing anything, so this must not run after another step has
// put files into them. Files that lie directly in the output folder are replaced one by one
// instead. A false result means that the output is incomplete and that the error text tells which
// file could not be written.
bool SampleWriter::writeAll() {
    // The generated folders are rebuilt whole, so that nothing stale is left to be served.
    for (const char* dir : {"leaderboard", "statistics", "holes", "playoff", "teetimes",
                            "articles", "pics", "news"})
        QDir(_outDir + u'/' + QLatin1String(dir)).removeRecursively();
    // The chain stops at the first writer that fails, so the error text is that of the first
    // failure and is not overwritten by a later one.
    bool ok = writeConfig() && writePlayers() && writeTeeTimes() && writeNews() &&
              writeBulletins() && writeWeather() && writeVideos() && writeVideoStreaming() &&
              writePictures();
    // A state that serves another's scores gets no copy of them.
    for (State s : ALL_STATES) {
        // After a failure the loop still goes round, but the leading "ok &&" keeps further writers
        // from being called. Leaderboard and playoff are written for the four states because their
        // content changes with the state even where no stroke does: Playoff and Final count the
        // same holes, yet only Final has a winner.
        ok = ok && writeLeaderboard(s) && writePlayoff(s);
        // Scorecards are written for a state only if documentState maps it to itself. A state
        // mapped to another one is served that one's files, so the mapping and this test have to
        // stay in step.
        if (SampleLayout::documentState(QStringLiteral("PlayerScorecards"), s) == s)
            ok = ok && writeStatistics(s);
        if (SampleLayout::documentState(QStringLiteral("CourseVideos"), s) == s)
            ok = ok && writeHoles(s);
    }
    return ok;
}

bool SampleWriter::writeConfig() {
    pugi::xml_document doc;
    pugi::xml_node config = root(doc, "config");
    pugi::xml_node feeds = child(config, "feeds");
    for (const SampleLayout::Feed& f : SampleLayout::feeds()) {
        pugi::xml_node feed = child(feeds, "feed");
        set(feed, "name", f.configName);
        set(feed, "value", T::base() + f.urlPath);
        set(feed, "timestamp", T::now("utc"));
    }
    // A list of pairs rather than a map, so the settings keep their order and both rows named
    // "unused" are written. The values given to T::pick follow the order of the states: before the
    // start, round 3, playoff, final.
    const QList<std::pair<QString, QString>> settings = {
        {"config_refresh_ms", "300000"},
        {"championship_status",
         T::pick("Championship preview", "Round 3 - live scoring", "Playoff in progress", "Final result")},
        {"live_video", "on"},
        // The live rows play from the loopback media fixture's live application.
        {"live_videostream", T::live() + "/stream_800"},
        {"live_audio", "on"},
        {"live_audiostream", T::live() + "/radio"},
        {"unused", ""},
        {"event_start", T::date("uk", SampleCalendar::FIRST_ROUND_DAY, SampleCalendar::startTime())},
        // The button offers the playoff while it is played; its label says it is in progress.
        {"play_off", T::pick("false", "false", "true", "false")},
        {"eventid", SampleLayout::EVENT_ID},
        {"practice_eventid", SampleLayout::PRACTICE_EVENT_ID},
        {"facebook_link", "http://www.example.org/fenmark/social"},
        {"twitter_link", "http://www.example.org/fenmark/updates"},
        {"ostrelapp_link", "http://www.example.org/fenmark/app"},
        {"unused", ""},
        {"live_ropes", "on"},
        {"live_ropes_stream", T::live() + "/stream_400"},
    };
    pugi::xml_node settingsNode = child(config, "settings");
    for (const auto& [name, value] : settings) {
        pugi::xml_node s = child(settingsNode, "setting");
        set(s, "name", name);
        set(s, "value", value);
    }
    // Rows 0-3 of the video schedule are the hole coverage, rows 4-7 the second stream.
    pugi::xml_node schedule = child(config, "schedule");
    pugi::xml_node video = child(schedule, "video");
    // The day is an offset in the sample's calendar, and the times are fixed texts. Round r is
    // given as FIRST_ROUND_DAY + r - 1, so round 3 falls two days after the first.
    auto onair = [](pugi::xml_node parent, int day, const char* start, const char* end,
                    const QString& title) {
        pugi::xml_node n = child(parent, "onair");
        set(n, "date", T::date("ukday", day, QTime(0, 0)));
        set(n, "starttime", QLatin1String(start));
        set(n, "endtime", QLatin1String(end));
        set(n, "title", title);
    };
    for (int r = 1; r <= 4; ++r)
        onair(video, SampleCalendar::FIRST_ROUND_DAY + r - 1, "07:00:00", "20:30:00",
              QStringLiteral("Live hole coverage - Round %1").arg(r));
    // This loop must follow the one above, and both must add four rows, because the two streams
    // are told apart by row number alone.
    for (int r = 1; r <= 4; ++r)
        onair(video, SampleCalendar::FIRST_ROUND_DAY + r - 1, "09:00:00", "19:00:00",
              QStringLiteral("Inside the ropes - Round %1").arg(r));
    pugi::xml_node radio = child(schedule, "radio");
    for (int r = 1; r <= 4; ++r)
        onair(radio, SampleCalendar::FIRST_ROUND_DAY + r - 1, "06:30:00", "21:00:00",
              QStringLiteral("Championship radio - Round %1").arg(r));
    return save(doc, SampleLayout::configFile());
}

// Gives the rows of the leaderboard in display order. Before the start that is the tee order of
// round 1, with position 0 and no position text, and the cut is ignored although it is already
// known. In the other states those who made the cut come first, ranked by score, and those who
// missed it follow.
QList<SampleWriter::Standing> SampleWriter::standings(State state) const {
    QList<Standing> out;
    if (state == State::Pre) {
        for (const auto& group : _c.groups(1))
            for (int id : group)
                out.append({id, 0, QString()});
        return out;
    }
    // Once the playoff is decided its winner is first and the others share second.
    const bool decided = state == State::Final && _c.playoffWinner() != 0;
    // Sorts and numbers one side of the cut, adds it to the result and returns its size. The
    // offset is the number of players placed ahead of this group.
    auto rank = [&](bool madeCut, int offset) {
        QList<const Golfer*> list;
        for (const Golfer& g : _c.field())
            if (g.madeCut == madeCut)
                list.append(&g);
        std::stable_sort(list.begin(), list.end(), [&](const Golfer* a, const Golfer* b) {
            const int pa = _c.toPar(*a, state), pb = _c.toPar(*b, state);
            if (pa != pb)
                return pa < pb;
            // The winner test applies only when exactly one of the two is the winner. Two other
            // players with equal scores go on to the comparison by name, which keeps the ordering
            // consistent for the sort.
            if (decided && (a->id == _c.playoffWinner()) != (b->id == _c.playoffWinner()))
                return a->id == _c.playoffWinner();
            return a->name() < b->name();
        });
        for (const Golfer* g : list) {
            const int score = _c.toPar(*g, state);
            // The comparisons add 0 or 1. Scores of -5, -3, -3 and -1 give positions 1, 2, 2 and
            // 4, and the two on -3 find same equal to 2, which makes their text "T2".
            int better = 0, same = 0;
            for (const Golfer* o : list) {
                const int s = _c.toPar(*o, state);
                better += s < score;
                same += s == score;
            }
            int position = offset + better + 1;
            // The playoff does not change anybody's strokes, so by count alone its players would
            // still share first place. Here the winner gets 1 and the others 2. With two players
            // the loser is shown as "2"; with three, same is 2 for the losers and they are shown
            // as "T2".
            if (decided && madeCut && _c.playoffPlayers().contains(g->id)) {
                const bool winner = g->id == _c.playoffWinner();
                position = winner ? 1 : 2;
                same = winner ? 1 : int(_c.playoffPlayers().size()) - 1;
            }
            // A player who missed the cut still has a numeric position, running on from the
            // others, but shows "MC". If 73 made the cut, the best of the rest has position 74.
            const QString text = !madeCut ? QStringLiteral("MC")
                                 : same > 1 ? QStringLiteral("T%1").arg(position)
                                            : QString::number(position);
            out.append({g->id, position, text});
        }
        return int(list.size());
    };
    // The order of these two calls matters: the second needs the count from the first, and the
    // rows are appended as they are ranked.
    const int made = rank(true, 0);
    rank(false, made);
    return out;
}

// Takes the highest position among those who made the cut and, within it, the last name in the
// alphabet. That is the same tie order standings uses, so the line falls below the last of them.
// The result is 0 when nobody in the list made the cut.
int SampleWriter::cutId(const QList<Standing>& standings) const {
    // The cut line is drawn under this player: the last one shown of those who made the cut.
    const Standing* last = nullptr;
    for (const Standing& s : standings) {
        if (!_c.golfer(s.id).madeCut)
            continue;
        if (!last || s.positionInt > last->positionInt ||
            (s.positionInt == last->positionInt &&
             _c.golfer(s.id).name() > _c.golfer(last->id).name()))
            last = &s;
    }
    return last ? last->id : 0;
}

// Writes the same set of attributes for a player in each state and leaves empty those that have no
// value yet. Before the start, position, total and score are empty rather than zero, so a player
// who has not teed off cannot be taken for one who is level par.
bool SampleWriter::writeLeaderboard(State state) {
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "tournament");
    set(top, "TournamentName", QLatin1String(Championship::NAME));
    set(top, "last_updated", T::now("utc"));
    set(top, "CurrentRound", state == State::Pre ? "1" : state == State::Mid ? "3" : "4");
    const QList<Standing> list = standings(state);
    pugi::xml_node board = child(top, "leaderboard");
    set(board, "cut_id", QString::number(state == State::Pre ? 0 : cutId(list)));
    // The round whose progress is shown. It has to agree with CurrentRound above; the playoff
    // counts as round 4 because its extra holes are not part of the four rounds.
    const int round = state == State::Pre ? 1 : state == State::Mid ? 3 : 4;
    for (const Standing& s : list) {
        const Golfer& g = _c.golfer(s.id);
        pugi::xml_node p = child(board, "player");
        const int played = _c.holesPlayed(g, state, round);
        set(p, "id", g.idText());
        set(p, "name", g.name());
        set(p, "position_int", s.positionInt ? QString::number(s.positionInt) : QString());
        set(p, "position", s.position);
        set(p, "country", g.country);
        set(p, "last_played", QString::number(played));
        set(p, "tot", state == State::Pre ? QString() : QString::number(_c.strokes(g, state)));
        set(p, "score", state == State::Pre ? QString() : scoreText(_c.toPar(g, state)));
        // Holds "MC" for a missed cut, the tee time for a player still to start, and nothing once
        // he is on the course or has finished. The cut is tested first: those players have also
        // played no holes of the current round, but they have no tee time for it.
        QString hole;
        if (state != State::Pre && !g.madeCut)
            hole = QStringLiteral("MC");
        else if (played == 0)
            hole = hhmm(g.teeTime[round - 1]);
        set(p, "hole", hole);
        // An empty text means that the round has not been started, while "0" means level par so
        // far. A missed cut therefore leaves r3 and r4 empty.
        for (int r = 1; r <= 4; ++r) {
            const QString name = QStringLiteral("r%1").arg(r);
            set(p, u8(name).constData(),
                _c.holesPlayed(g, state, r) > 0 ? signedText(_c.toPar(g, state, r)) : QString());
        }
    }
    return save(doc, SampleLayout::feedFile("Leaderboard", state));
}

bool SampleWriter::writeStatistics(State state) {
    // Season figures of the whole field, against which each player's own are shown.
    struct Figures { double greens, fairways, sand, putts, driving; };
    // The generator is seeded from the player's id, so the figures come out the same in the
    // averaging pass, in his own file and in each state. Skill sets the level and the draw adds a
    // little scatter: greens run from 54 to 74 per cent. Putts fall as skill rises, since fewer is
    // better.
    auto figures = [](const Golfer& g) {
        Rng rng(std::uint64_t(g.id) * 13u);
        // A braced list is evaluated from left to right, so the draws go to the members in order.
        // Moving a member would give the others different scatter.
        return Figures{64 + 8 * g.skill + 4 * (rng.unit() - 0.5),
                       59 + 7 * g.skill + 6 * (rng.unit() - 0.5),
                       49 + 9 * g.skill + 10 * (rng.unit() - 0.5),
                       1.78 - 0.05 * g.skill + 0.04 * (rng.unit() - 0.5),
                       294 + 9 * g.skill + 12 * (rng.unit() - 0.5)};
    };
    Figures field{0, 0, 0, 0, 0};
    const double fieldSize = double(_c.field().size());
    for (const Golfer& g : _c.field()) {
        const Figures f = figures(g);
        // Each player adds his share of the mean, so the sums are already averages when the loop
        // ends and need no division afterwards.
        field.greens += f.greens / fieldSize;
        field.fairways += f.fairways / fieldSize;
        field.sand += f.sand / fieldSize;
        field.putts += f.putts / fieldSize;
        field.driving += f.driving / fieldSize;
    }
    // One document per player, and writing stops at the first that cannot be saved.
    for (const Golfer& g : _c.field()) {
        pugi::xml_document doc;
        pugi::xml_node top = root(doc, "player");
        set(top, "id", g.idText());
        pugi::xml_node bio = child(top, "bio");
        set(bio, "name", g.name());
        set(bio, "pic_url", T::base() + u'/' + SampleLayout::playerPicture(g.idText()));
        set(bio, "country", g.country);
        // The last two facts are derived from the id to keep them stable. For id 10000 the
        // remainder by 9 is 1, which gives 2 appearances, and the remainder by 6 is 4, which picks
        // "Kestrel Heath".
        child(bio, "majors",
              QStringLiteral("Born in %1, %2 turned professional in %3 and has played the "
                             "championship %4 times. Plays out of %5.")
                  .arg(g.birthYear)
                  .arg(g.first)
                  .arg(g.turnedPro)
                  .arg(1 + g.id % 9)
                  .arg(QLatin1String(CLUBS[g.id % std::size(CLUBS)])));
        const Figures f = figures(g);
        pugi::xml_node stats = child(top, "stats");
        // Value and label are formatted with the same number of decimals, so the two cannot differ
        // by rounding. Putts use two decimals because skill moves them by no more than 0.05 either
        // way, which one decimal would mostly hide.
        auto stat = [&](const char* name, double value, double fieldValue, int decimals,
                        const QString& unit) {
            pugi::xml_node s = child(stats, "stat");
            set(s, "name", QLatin1String(name));
            set(s, "value", number(value, decimals));
            set(s, "field_value", number(fieldValue, decimals));
            set(s, "valid", "true");
            set(s, "label", number(value, decimals) + unit);
            set(s, "field_label", number(fieldValue, decimals) + unit);
        };
        stat("greens", f.greens, field.greens, 1, "%");
        stat("fairways", f.fairways, field.fairways, 1, "%");
        stat("sand", f.sand, field.sand, 1, "%");
        stat("putts", f.putts, field.putts, 2, "");
        stat("driving", f.driving, field.driving, 1, " yds");
        // The card's holes and pars are listed even when the player has no round to show, so an
        // empty card can still be laid out.
        pugi::xml_node course = child(top, "course");
        set(course, "name", QLatin1String(Championship::COURSE));
        for (const CourseHole& h : _c.course()) {
            pugi::xml_node n = child(course, "hole");
            set(n, "no", QString::number(h.no));
            set(n, "par", QString::number(h.par));
        }
        pugi::xml_node scores = child(top, "scores");
        for (int r = 1; r <= 4; ++r) {
            // A round that has not been started gets no element at all, unlike the leaderboard,
            // where it is an empty attribute. Strokes and score are summed over the holes played,
            // so they agree with the hole list below for a round in progress too.
            const int played = _c.holesPlayed(g, state, r);
            if (played == 0)
                continue;
            pugi::xml_node round = child(scores, "round");
            set(round, "no", QString::number(r));
            set(round, "status", played == 18 ? "Complete" : "In progress");
            set(round, "strokes", QString::number(_c.strokes(g, state, r)));
            set(round, "totaltopar", signedText(_c.toPar(g, state, r)));
            set(round, "holesplayed", QString::number(played));
            set(round, "teetime", hhmm(g.teeTime[r - 1]));
            set(round, "course", QLatin1String(Championship::COURSE));
            set(round, "startingtee", "1");
            for (int h = 0; h < played; ++h) {
                pugi::xml_node s = child(round, "score");
                const int strokes = g.strokes[r - 1][h];
                set(s, "hole", QString::number(h + 1));
                set(s, "strokes", QString::number(strokes));
                set(s, "topar", signedText(strokes - _c.course()[h].par));
            }
        }
        if (!save(doc, SampleLayout::statisticsFile(state, g.idText())))
            return false;
    }
    return true;
}

// Counts the field's results hole by hole over the rounds played in the state, then writes each
// hole with its counts, average and rank.
bool SampleWriter::writeHoles(State state) {
    struct Count { int eagles = 0, birdies = 0, pars = 0, bogeys = 0, doubles = 0, strokes = 0, n = 0; };
    QList<Count> counts(18);
    for (const Golfer& g : _c.field())
        for (int r = 1; r <= 4; ++r)
            for (int h = 0; h < _c.holesPlayed(g, state, r); ++h) {
                const int d = g.strokes[r - 1][h] - _c.course()[h].par;
                Count& c = counts[h];
                // The five tests exclude one another and cover any difference from par, so one
                // result adds to one count and the five always sum to n. A 3 on a par 5 is an
                // eagle; a 7 on a par 4 is 3 over and goes under doubles.
                c.eagles += d <= -2;
                c.birdies += d == -1;
                c.pars += d == 0;
                c.bogeys += d == 1;
                c.doubles += d >= 2;
                c.strokes += g.strokes[r - 1][h];
                c.n += 1;
            }
    // A hole nobody has played returns its par, which avoids a division by zero and puts it at
    // exactly zero over par.
    auto average = [&](int h) {
        return counts[h].n ? double(counts[h].strokes) / counts[h].n : double(_c.course()[h].par);
    };
    // Rank 1 is the hardest hole against its par; the longer hole first when even.
    QList<int> order;
    for (int h = 0; h < 18; ++h)
        order.append(h);
    // Compares averages over par, not plain averages, as otherwise the par fives would rank as the
    // hardest. If no hole has been played they are all even and the ranking goes by length; equal
    // lengths keep the order of the course.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double da = average(a) - _c.course()[a].par, db = average(b) - _c.course()[b].par;
        return da != db ? da > db : _c.course()[a].yards > _c.course()[b].yards;
    });
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "holes");
    pugi::xml_node course = child(top, "course");
    set(course, "name", QLatin1String(Championship::COURSE));
    set(course, "par", QString::number(_c.coursePar()));
    for (const CourseHole& h : _c.course()) {
        // Hole numbers start at 1, while counts and order use indices from 0. If order begins with
        // 10, the 11th hole is the hardest and gets rank 1.
        const int i = h.no - 1;
        pugi::xml_node n = child(course, "hole");
        set(n, "no", QString::number(h.no));
        set(n, "par", QString::number(h.par));
        set(n, "yards", QString::number(h.yards));
        set(n, "video", T::base() + u'/' + SampleLayout::holeClip().file);
        pugi::xml_node s = child(n, "stats");
        set(s, "Eagles", QString::number(counts[i].eagles));
        set(s, "Birdies", QString::number(counts[i].birdies));
        set(s, "Par", QString::number(counts[i].pars));
        set(s, "Bogeys", QString::number(counts[i].bogeys));
        set(s, "DBogey", QString::number(counts[i].doubles));
        set(s, "Average", number(average(i), 2));
        set(s, "Rank", QString::number(order.indexOf(i) + 1));
    }
    return save(doc, SampleLayout::feedFile("CourseVideos", state));
}

// Writes the root element in each state, with nothing in it when there is no playoff, so the file
// exists and can be read at any time. The extra holes have no strokes in the championship; their
// scores are made up here from the winner alone.
bool SampleWriter::writePlayoff(State state) {
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "playoffs");
    set(top, "last_updated", T::now("utc"));
    // Until the last round is over there is no playoff to show; while it is played, the holes halved
    // so far; then the whole of it.
    if ((state == State::Playoff || state == State::Final) && !_c.playoffPlayers().isEmpty()) {
        const bool decided = state == State::Final;
        const QList<int> ids = _c.playoffPlayers();
        const Golfer& winner = _c.golfer(_c.playoffWinner());
        const QList<int> allHoles = Championship::playoffHoles();
        // In progress, the first two of 18, 17, 18 are taken. Those two have been halved, and the
        // element after them is the next hole named in the description.
        const QList<int> played = decided ? allHoles : allHoles.mid(0, Championship::PLAYOFF_HOLES_PLAYED);
        QStringList names;
        for (int id : ids)
            names << _c.golfer(id).name();
        // Gives "A and B" for two names and "A, B and C" for three.
        const QString players = names.size() > 1 ? names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                                        QStringLiteral(" and ") + names.last()
                                                  : names.join(QString());
        const QString first = BuiltInCourse::title(allHoles.first()).toLower();
        pugi::xml_node playoff = child(top, "playoff");
        set(playoff, "status", decided ? QStringLiteral("Complete") : QStringLiteral("In progress"));
        set(playoff, "winner", decided ? winner.name() : QString());
        // The text and the scores written below tell the same story and must be changed together.
        // Three holes with the last one deciding give "2 extra holes halved" in the final text.
        // While in progress, allHoles[played.size()] is the hole to come, so at least one hole
        // must remain unplayed.
        child(playoff, "description",
              decided ? QStringLiteral("Tied after 72 holes, %1 went back to %2. After %3 extra holes halved in "
                                       "par, %4 won with a birdie at %5.")
                            .arg(players, first)
                            .arg(allHoles.size() - 1)
                            .arg(winner.name(), BuiltInCourse::title(allHoles.last()).toLower())
                      : QStringLiteral("Tied after 72 holes, %1 went back to %2. %3 extra holes halved in par so "
                                       "far; next: %4.")
                            .arg(players, first)
                            .arg(played.size())
                            .arg(BuiltInCourse::title(allHoles[played.size()]).toLower()));
        pugi::xml_node holes = child(playoff, "holes");
        set(holes, "count", QString::number(played.size()));
        const qsizetype decider = allHoles.size() - 1;
        // The attribute "no" counts the extra holes in the order played, while "course_hole" is
        // the number on the course. The two differ, and the 18th appears twice once the playoff is
        // complete, so the scores below refer to the first.
        for (qsizetype i = 0; i < played.size(); ++i) {
            const CourseHole& h = _c.hole(played[i]);
            pugi::xml_node n = child(holes, "hole");
            set(n, "no", QString::number(i + 1));
            set(n, "course_hole", QString::number(h.no));
            set(n, "par", QString::number(h.par));
            set(n, "yards", QString::number(h.yards));
            set(n, "metres", QString::number(h.metres()));
            set(n, "comment", decided && i == decider ? QStringLiteral("Decided with a birdie")
                                                      : QStringLiteral("Halved in par"));
        }
        pugi::xml_node playersNode = child(playoff, "players");
        set(playersNode, "count", QString::number(ids.size()));
        for (int id : ids) {
            const Golfer& g = _c.golfer(id);
            pugi::xml_node p = child(playersNode, "player");
            set(p, "id", g.idText());
            set(p, "name", g.name());
            for (qsizetype i = 0; i < played.size(); ++i) {
                const int par = _c.hole(played[i]).par;
                // Par for everybody, except that the winner takes one less on the deciding hole.
                // The topar written below is therefore -1 in one place at most and 0 elsewhere.
                const int strokes = (decided && i == decider && id == winner.id) ? par - 1 : par;
                pugi::xml_node sc = child(p, "score");
                set(sc, "hole_no", QString::number(i + 1));
                set(sc, "score", QString::number(strokes));
                set(sc, "topar", QString::number(strokes - par));
            }
        }
    }
    return save(doc, SampleLayout::feedFile("PlayOff", state));
}

bool SampleWriter::writePlayers() {
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "players");
    QList<const Golfer*> list;
    for (const Golfer& g : _c.field())
        list.append(&g);
    // Sorts pointers, so the field itself keeps its order. Players with the same last name stay in
    // field order, and as QString compares by character code, "de la Cruz Marin" and "van Dellen"
    // come after the names with a capital.
    std::stable_sort(list.begin(), list.end(),
                     [](const Golfer* a, const Golfer* b) { return a->last < b->last; });
    for (const Golfer* g : list) {
        pugi::xml_node p = child(top, "player");
        set(p, "playerId", g->idText());
        set(p, "playerName", g->name());
        set(p, "country", g->country);
    }
    return save(doc, SampleLayout::feedFile("Players", State::Mid));
}

bool SampleWriter::writeTeeTimes() {
    // Groups and times are parallel lists: entry i of one belongs to entry i of the other, so they
    // must come from the same day. Players are numbered from 1 within their group, and the name is
    // the element's text rather than an attribute.
    auto write = [&](const char* eventId, int day, const QList<QList<int>>& groups,
                     const QList<QTime>& times) {
        pugi::xml_document doc;
        pugi::xml_node top = root(doc, "teetimes");
        set(top, "eventid", QLatin1String(eventId));
        pugi::xml_node dayNode = child(top, "day");
        set(dayNode, "no", QString::number(day));
        for (int i = 0; i < groups.size(); ++i) {
            pugi::xml_node group = child(dayNode, "Group");
            set(group, "Tee-offTime", hhmm(times[i]));
            set(group, "tee", "1");
            for (int k = 0; k < groups[i].size(); ++k) {
                const Golfer& g = _c.golfer(groups[i][k]);
                pugi::xml_node p = child(group, "Player", g.name());
                set(p, "no", QString::number(k + 1));
                set(p, "id", g.idText());
                set(p, "Country", g.country);
            }
        }
        return save(doc, SampleLayout::teeTimesFile(QLatin1String(eventId), QString::number(day)));
    };
    // Days 1 to 4 serve both as practice days and as rounds; the event id keeps the two sets of
    // files apart.
    for (int d = 1; d <= 4; ++d)
        if (!write(SampleLayout::PRACTICE_EVENT_ID, d, _c.practiceGroups(d), _c.practiceTimes(d)) ||
            !write(SampleLayout::EVENT_ID, d, _c.groups(d), _c.groupTimes(d)))
            return false;
    return true;
}

// Works out the facts first, then the stories, and finally writes one article file per story and
// two lists. The figures come from rounds 1 and 2, which tieTheLead leaves alone, so the reports
// hold whatever was changed in round 4.
bool SampleWriter::writeNews() {
    // Every number and claim in a story is read off the rounds and the course, so no story can
    // disagree with a scorecard.
    auto leadersAfter = [&](int rounds) {
        QList<const Golfer*> best;
        int bestScore = 0;
        for (const Golfer& g : _c.field()) {
            int s = 0;
            for (int r = 1; r <= rounds; ++r)
                s += _c.toParThrough(g, r, 18);
            // The empty test is needed because bestScore starts at 0: with a field entirely over
            // par, no score would ever be below it. A better score replaces the list and an equal
            // one extends it, so -5, -7, -7 ends with the two on -7.
            if (best.isEmpty() || s < bestScore) {
                best = {&g};
                bestScore = s;
            } else if (s == bestScore) {
                best.append(&g);
            }
        }
        std::sort(best.begin(), best.end(), [](const Golfer* a, const Golfer* b) { return a->name() < b->name(); });
        return std::make_pair(best, bestScore);
    };
    auto names = [](const QList<const Golfer*>& list) {
        QStringList n;
        for (const Golfer* g : list)
            n << g->name();
        return n.size() > 1 ? n.mid(0, n.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + n.last()
                            : n.join(QString());
    };
    auto lower = [](int hole) { return BuiltInCourse::title(hole).toLower(); };
    // Headlines count a shared lead in words, so they stay short.
    auto howMany = [](qsizetype n) {
        static const char* const words[] = {"", "One", "Two", "Three", "Four", "Five", "Six"};
        return n < qsizetype(std::size(words)) ? QString::fromLatin1(words[n]) : QString::number(n);
    };

    const auto [leaders1, score1] = leadersAfter(1);
    const auto [leaders2, score2] = leadersAfter(2);
    const bool shared1 = leaders1.size() > 1, shared2 = leaders2.size() > 1;

    // The halfway leader's back nine of round 2, as the card has it.
    const Golfer& halfway = *leaders2.first();
    int backBirdies = 0, backDropped = 0;
    for (int h = 10; h <= 18; ++h) {
        const int d = halfway.strokes[1][h - 1] - _c.hole(h).par;
        backBirdies += d < 0;
        backDropped += d > 0;
    }
    // Stays empty when shots were dropped without a birdie to set against them, and the sentence
    // then ends after the score. With two holes under par and one over, it reads ", with 2 birdies
    // and 1 dropped shot on the back nine".
    QString backNine;
    if (backDropped == 0)
        backNine = QStringLiteral(", without a dropped shot on the back nine");
    else if (backBirdies > 0)
        backNine = QStringLiteral(", with %1 birdie%2 and %3 dropped shot%4 on the back nine")
                       .arg(backBirdies)
                       .arg(backBirdies == 1 ? "" : "s")
                       .arg(backDropped)
                       .arg(backDropped == 1 ? "" : "s");

    // The hardest hole of round 1 against its par.
    int hardest = 1;
    // Starts far below any possible average, so the first hole is always taken. A later hole must
    // be strictly harder to replace it, which leaves a tie with the lower number; the search for
    // the shortest hole works the same way.
    double hardestOver = -100;
    for (int h = 1; h <= 18; ++h) {
        double over = 0;
        for (const Golfer& g : _c.field())
            over += g.strokes[0][h - 1] - _c.hole(h).par;
        over /= _c.field().size();
        if (over > hardestOver) {
            hardestOver = over;
            hardest = h;
        }
    }
    int shortest = 1;
    for (int h = 1; h <= 18; ++h)
        if (_c.hole(h).yards < _c.hole(shortest).yards)
            shortest = h;
    int madeCut = 0;
    QSet<QString> nations;
    for (const Golfer& g : _c.field()) {
        madeCut += g.madeCut;
        nations.insert(g.country);
    }
    const QList<QTime> round1 = _c.groupTimes(1), round3 = _c.groupTimes(3);
    QStringList playoffHoles;
    for (int h : Championship::playoffHoles())
        playoffHoles << QString::number(h);
    const CourseHole& last = _c.hole(18);

    struct Story { QString title, summary, body; int day; QTime time; };
    // Newest first, which is the order in which the list is written. A story's index also fixes
    // its guid and its picture, number i + 1, so these eight stories need the eight pictures that
    // writePictures draws. A new story means raising that limit, and inserting one changes the ids
    // and pictures of those after it.
    const QList<Story> stories = {
        {shared2 ? QStringLiteral("%1 share the lead at halfway").arg(howMany(leaders2.size()))
                 : QStringLiteral("%1 sets the pace at halfway").arg(halfway.name()),
         QStringLiteral("%1 %2 at %3 as the cut falls.")
             .arg(names(leaders2), shared2 ? QStringLiteral("share the lead") : QStringLiteral("leads"),
                  signedText(score2)),
         QStringLiteral("%1 reached the halfway mark at %2 after a second round of %3%4.\n\nThe leading seventy "
                        "and ties go on to the weekend: %5 players made the cut. The draw for round 3 sends the "
                        "leading pair out last, at %6.\n\n\u201cThe wind dropped after lunch and the greens "
                        "held,\u201d %7 said.")
             .arg(halfway.name(), signedText(score2), signedText(_c.toParThrough(halfway, 2, 18)), backNine)
             .arg(madeCut)
             .arg(hhmm(round3.last()), halfway.first),
         -1, QTime(20, 15)},
        {QStringLiteral("Weekend draw published"),
         QStringLiteral("Round 3 goes out from %1, the leaders last at %2.").arg(hhmm(round3.first()), hhmm(round3.last())),
         QStringLiteral("The %1 players who made the cut go out from the first tee from %2, every ten minutes, "
                        "the last group at %3.\n\nSpectators are reminded that the gates open at 06:00.")
             .arg(madeCut)
             .arg(hhmm(round3.first()), hhmm(round3.last())),
         -1, QTime(19, 30)},
        {shared1 ? QStringLiteral("%1 share the first-round lead").arg(howMany(leaders1.size()))
                 : QStringLiteral("%1 leads after the first round").arg(leaders1.first()->name()),
         QStringLiteral("An opening %1 gives %2 %3.")
             .arg(signedText(score1), names(leaders1),
                  shared1 ? QStringLiteral("a share of the early lead") : QStringLiteral("the early lead")),
         QStringLiteral("%1 opened with a round of %2 on a bright first morning.\n\n%3, at %4 yards, was the "
                        "hardest hole of the day, playing %5 strokes over its par of %6 on average.")
             .arg(names(leaders1), signedText(score1), BuiltInCourse::title(hardest))
             .arg(_c.hole(hardest).yards)
             .arg(number(hardestOver, 2))
             .arg(_c.hole(hardest).par),
         -2, QTime(20, 0)},
        {QStringLiteral("Championship under way"),
         QStringLiteral("The first group went out at %1 in still conditions.").arg(hhmm(round1.first())),
         QStringLiteral("The championship began at %1 with the traditional opening tee shot.\n\n"
                        "%2 players from %3 nations are in the field.")
             .arg(hhmm(round1.first()))
             .arg(_c.field().size())
             .arg(nations.size()),
         -2, QTime(6, 45)},
        {QStringLiteral("Course in peak condition"),
         QStringLiteral("The greenkeepers report firm, fast fairways for the week."),
         QStringLiteral("After a dry spring the links are running fast.\n\nThe rough has been left "
                        "thin on the landing areas and thick beyond them."),
         -3, QTime(12, 10)},
        {QStringLiteral("Practice rounds draw big crowds"),
         QStringLiteral("More than twenty thousand came to watch the practice days."),
         QStringLiteral("The practice days were busier than ever, with the galleries around the green of %1, "
                        "the shortest hole at %2 yards, six deep by mid-morning.")
             .arg(lower(shortest))
             .arg(_c.hole(shortest).yards),
         -4, QTime(17, 40)},
        {QStringLiteral("%1: a closing test").arg(BuiltInCourse::title(18)),
         QStringLiteral("%1 yards, par %2, with the Sallow Burn across the front of the green.")
             .arg(last.yards)
             .arg(last.par),
         QStringLiteral("The closing hole has decided more than one championship here.\n\nA "
                        "playoff, should one be needed, goes %1.")
             .arg(playoffHoles.join(QStringLiteral(", "))),
         -5, QTime(9, 0)},
        {QStringLiteral("Welcome to the championship"),
         QStringLiteral("Everything you need for the week at Fenmark."),
         QStringLiteral("Live scoring, tee times, the radio and hole-by-hole coverage are all in "
                        "the app.\n\nFollow your favourite players from the leaderboard."),
         -6, QTime(8, 0)},
    };
    // Before the start the list holds only the stories written before it; the round reports come later.
    pugi::xml_document doc, before;
    pugi::xml_node top = root(doc, "news");
    pugi::xml_node beforeTop = root(before, "news");
    for (int i = 0; i < stories.size(); ++i) {
        const Story& s = stories[i];
        const QString guid = guidFor(i);
        const QString date = T::date("news", s.day, s.time);
        const pugi::xml_node item = newsItem(top, s.title, s.summary, s.body, date, guid, i + 1);
        // The node belongs to the first document, so it is copied with its children into the
        // second. The order is kept, and the shorter list is made of the same items, with equal
        // ids and dates.
        if (s.day < SampleCalendar::FIRST_ROUND_DAY)
            beforeTop.append_copy(item);


        // An article is written for each story, including those absent from the early list,
        // because the files are shared by the states. It carries the whole body and the large
        // picture, where the list has one paragraph and the thumbnail.
        pugi::xml_document article;
        pugi::xml_node news = root(article, "news");
        pugi::xml_node a = child(news, "item");
        child(a, "title", s.title);
        child(a, "description", s.summary);
        // Escaping here turns the blank line between paragraphs into %0A%0A, so the breaks do not
        // depend on how an XML reader treats white space.
        child(a, "text", escapeText(s.body));
        set(child(a, "media_content"), "url", T::base() + u'/' + SampleLayout::newsPicture(i + 1));
        child(a, "pubDate", date);
        child(a, "guid", guid);
        if (!save(article, SampleLayout::articleFile(guid)))
            return false;
    }
    return save(doc, SampleLayout::feedFile("News", State::Mid)) &&
           save(before, SampleLayout::feedFile("News", State::Pre));
}


bool SampleWriter::writeBulletins() {
    struct Bulletin { QString text; int day; QTime time; };
    // Fixed texts, newest first. The tee time and gate messages repeat what the news says,
    // including the 06:00 opening, so a change in one place needs the same change in the other.
    const QList<Bulletin> list = {
        {"Round 3 tee times are on the Tee Times page.", -1, QTime(19, 20)},
        {"Play resumed at 15:10 after a 40 minute stoppage for lightning in the area.", -1, QTime(15, 12)},
        {"Gates open at 06:00 every championship day.", -2, QTime(5, 30)},
        {"Park and ride buses run every ten minutes from the north car park.", -3, QTime(7, 0)},
        {"The practice ground is open to spectators until 18:00.", -4, QTime(9, 45)},
    };
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "bulletins");
    for (const Bulletin& b : list)
        set(child(top, "bulletin", b.text), "timestamp", T::date("utc", b.day, b.time));
    return save(doc, SampleLayout::feedFile("Bulletin", State::Mid));
}

bool SampleWriter::writeWeather() {
    // The weather page shows the first forecast: today's, updated 20 minutes ago. The one after it is
    // for the last round, the next championship day.
    struct Forecast { const char* forecast; const char* icon; int day, night; const char* wind; };
    const QList<Forecast> list = {
        {"sunny intervals", "sunnyintervals", 21, 13, "12 mph SW"},
        {"light rain", "lightrain", 17, 11, "18 mph W"},
    };
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "weather");
    for (int i = 0; i < list.size(); ++i) {
        pugi::xml_node w = child(top, "Weather");
        set(w, "timestamp", i == 0 ? T::now("weather", 20) : T::date("weather", SampleCalendar::LAST_ROUND_DAY, QTime(6, 0)));
        child(w, "DayTempCelcius", QString::number(list[i].day));
        child(w, "NightTempCelcius", QString::number(list[i].night));
        child(w, "Forecast", QLatin1String(list[i].forecast));
        child(w, "Icon", QLatin1String(list[i].icon));
        child(w, "Windspeed", QLatin1String(list[i].wind));
    }
    return save(doc, SampleLayout::feedFile("Weather", State::Mid));
}

bool SampleWriter::writeVideos() {
    // The round 2 clip is of an eagle that a card holds: the first on a par five, posted a quarter of an
    // hour per hole after its player's tee time.
    QString clipTitle = QStringLiteral("Round 2 on the par fives"), clipText = QStringLiteral("The long holes of round 2.");
    QTime clipTime(17, 0);
    bool found = false;
    // The break below leaves only the loop over the players; the test of found ends this one. The
    // clip is thus the lowest-numbered par five with an eagle and, on it, the first such player in
    // field order.
    for (int h = 1; h <= 18 && !found; ++h) {
        if (_c.hole(h).par != 5)
            continue;
        for (const Golfer& g : _c.field()) {
            // Two under on a par five is exactly 3, which is what lets the description say "for a
            // three".
            if (g.strokes[1][h - 1] != _c.hole(h).par - 2)
                continue;
            found = true;
            clipTitle = QStringLiteral("Eagle at %1").arg(BuiltInCourse::title(h).toLower());
            clipText = QStringLiteral("%1 finds the green in two and holes the putt for a three.").arg(g.name());
            // The 20 minutes are added to the playing time: with a tee time of 07:00 and an eagle
            // on the 5th, 75 and 20 minutes give 08:35.
            clipTime = g.teeTime[1].addSecs(15 * 60 * h + 20 * 60);
            break;
        }
    }
    struct Video { QString title, description; int day; QTime time; };
    // The position in this list decides the guid, the thumbnail and the clip, each numbered i + 1.
    // A seventh video would need another thumbnail from writePictures.
    const QList<Video> list = {
        {"Round 2 highlights", "The best of a breezy second day.", -1, QTime(20, 30)},
        {clipTitle, clipText, -1, clipTime},
        {"Round 1 highlights", "The best of the opening day.", -2, QTime(20, 40)},
        {"The opening tee shot",
         QStringLiteral("The championship gets under way at %1.").arg(hhmm(_c.groupTimes(1).first())), -2,
         _c.groupTimes(1).first().addSecs(20 * 60)},
        {"Course guide: the back nine", "Nine holes home along the estuary.", -3, QTime(11, 0)},
        {"Course guide: the front nine", "Nine holes out through the dunes.", -4, QTime(11, 0)},
    };
    // pugixml does not handle namespaces, so the "media:" names below are plain text to it. The
    // declaration on the root is what makes the prefix valid for other readers.
    const QString mediaNs = QStringLiteral("http://search.yahoo.com/mrss/");
    pugi::xml_document doc;
    pugi::xml_node rss = root(doc, "rss");
    set(rss, "version", "2.0");
    set(rss, "xmlns:media", mediaNs);
    pugi::xml_node channel = child(rss, "channel");
    child(channel, "title", QStringLiteral("Fenmark videos"));
    child(channel, "link", T::base() + QStringLiteral("/feeds/videos.xml"));
    child(channel, "description", QStringLiteral("Highlights and course guides"));
    for (int i = 0; i < list.size(); ++i) {
        const Video& v = list[i];
        pugi::xml_node item = child(channel, "item");
        child(item, "title", v.title);
        child(item, "description", v.description);
        child(item, "pubDate", T::date("rfc822", v.day, v.time));
        child(item, "guid", QStringLiteral("video-%1").arg(i + 1));
        set(child(item, "media:thumbnail"), "url",
            T::base() + u'/' + SampleLayout::videoThumbnail(i + 1));
        pugi::xml_node group = child(item, "media:group");
        // The stream addresses come escaped once more, as the videos reader expects. Both
        // qualities are the same clip; the player takes the first.
        const SampleLayout::Clip clip = SampleLayout::videoClip(i + 1);
        for (const auto& [quality, bitrate] : {std::pair{"high", 1200}, std::pair{"low", 400}}) {
            // The ampersand in the address is already escaped in the literal, and pugixml escapes
            // it again when saving. A reader that parses the file once therefore still sees one
            // escaped ampersand and has to decode it.
            pugi::xml_node content = child(group, "media:content");
            set(content, "url",
                T::base() + u'/' + clip.file +
                    QStringLiteral("?quality=%1&amp;format=mp4").arg(QLatin1String(quality)));
            set(content, "type", "video/mp4");
            set(content, "medium", "video");
            set(content, "bitrate", QString::number(bitrate));
            set(content, "duration", QString::number(clip.seconds));
        }
    }
    return save(doc, SampleLayout::feedFile("VideoOnDemand", State::Mid));
}

bool SampleWriter::writeVideoStreaming() {
    pugi::xml_document doc;
    pugi::xml_node top = root(doc, "streams");
    // The same three paths are used for the live settings in writeConfig, so the two places must
    // be changed together.
    const QList<std::pair<QString, QString>> streams = {
        {"coverage", "/stream_800"},
        {"ropes", "/stream_400"},
        {"radio", "/radio"},
    };
    for (const auto& [name, path] : streams) {
        pugi::xml_node s = child(top, "stream");
        set(s, "name", name);
        set(s, "url", T::live() + path);
    }
    return save(doc, SampleLayout::feedFile("VideoStreaming", State::Mid));
}

// The counts here follow the writers: one portrait per player, eight news pictures and six video
// thumbnails. A portrait is seeded by the player's id, so it does not depend on his place in the
// field.
bool SampleWriter::writePictures() {
    for (const Golfer& g : _c.field())
        if (!savePicture(Pictures::portrait(g.id), SampleLayout::playerPicture(g.idText())))
            return false;
    // Picture and thumbnail use the same seed, so the small one shows the same scene, fitted to a
    // square.
    for (int i = 1; i <= 8; ++i)
        if (!savePicture(Pictures::scene(i, 342, 228), SampleLayout::newsPicture(i)) ||
            !savePicture(Pictures::scene(i, 128, 128), SampleLayout::newsThumbnail(i)))
            return false;
    // Seeds 101 to 106 keep the video scenes apart from the news scenes, which use 1 to 8.
    for (int i = 1; i <= 6; ++i)
        if (!savePicture(Pictures::scene(100 + i, 160, 120, true), SampleLayout::videoThumbnail(i)))
            return false;
    return true;
}

}  // namespace feedserver
