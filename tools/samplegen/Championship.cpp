/*
 * Plays a whole championship in memory from one seed. The constructor does the work in a fixed
 * order: course, field, two rounds, cut and draw, the last two rounds with a draw between them,
 * then an adjustment that ties the lead. One Rng is handed from step to step, so adding or
 * removing a draw changes everything drawn after it. Afterwards the object is only read: the const
 * methods limit the finished strokes to the holes a given state counts as played.
 */
#include "Championship.h"

#include "BuiltInCourse.h"

#include <QSet>
#include <algorithm>

namespace feedserver {

// This is the SplitMix64 step: the state moves on by a fixed odd constant and the result is a
// scrambled copy of it. Unsigned arithmetic wraps by definition, so the sequence is the same on
// any platform.
std::uint64_t Rng::next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// For n of zero or less the answer is 0 and no number is consumed, so the sequence does not move.
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }

double Rng::unit() { return double(next() >> 11) / double(1ull << 53); }

namespace {

const char* const FIRST_NAMES[] = {
    "Alden", "Bram", "Callum", "Dario", "Elias", "Finlay", "Gideon", "Hale", "Ivo", "Jory",
    "Kasper", "Lorne", "Mateo", "Niall", "Osric", "Pelle", "Quinlan", "Rafe", "Soren", "Tobin",
    "Ulric", "Vance", "Wendel", "Xavi", "Yorick", "Zane", "Anders", "Beck", "Cormac", "Dashiell",
    "Emrys", "Fabian", "Gustav", "Hollis", "Ines", "Jago", "Keir", "Lucan", "Magnus", "Nico"};

const char* const LAST_NAMES[] = {
    "Ashcombe", "Brackley", "Carrow", "Dunmore", "Elsworth", "Fairlie", "Garside", "Holloway",
    "Inchley", "Jessop", "Kilbride", "Larkworth", "Marlowe", "Northey", "Ormsby", "Penhallow",
    "Quarrie", "Redfern", "Stainer", "Thistlewood", "Underhill", "Vardy", "Whitlock", "Yarrow",
    "Abernethy", "Birtles", "Cowdray", "Dewhirst", "Eckersley", "Fenwick", "Gillow", "Hebden",
    "Ibbotson", "Jolliffe", "Kershaw", "Lindqvist", "Moravec", "Nakamura", "Oyelaran", "Pavlik",
    "Quintero", "Rautio", "Sandoval", "Takeda", "van Dellen", "de la Cruz Marin", "Ostergaard",
    "Brennan", "Calloway", "Dunleavy"};

const char* const COUNTRIES[] = {"ENG", "SCO", "WAL", "NIR", "IRL", "USA", "ESP", "SWE",
                                 "AUS", "RSA", "JPN", "KOR", "ARG", "GER", "FRA", "DEN",
                                 "ITA", "CAN", "NZL", "FIN"};

// QTime wraps at midnight: 23:50 plus 20 minutes gives 00:10.
QTime addMinutes(QTime t, int minutes) { return t.addSecs(minutes * 60); }

}  // namespace

// The clamp guarantees at least CUT_PLACES players, which the cut and the draws index without
// checking. If the course cannot be read the constructor stops here with an empty field, so
// callers must test ok() before using anything else.
Championship::Championship(std::uint64_t seed, int fieldSize)
    : _fieldSize(std::clamp(fieldSize, int(CUT_PLACES), int(MAX_FIELD))) {
    Rng rng(seed);
    makeCourse();
    if (!ok())
        return;
    makeField(rng);
    for (Golfer& g : _field) {
        playRound(rng, g, 1);
        playRound(rng, g, 2);
    }
    makeCutAndDraw();
    for (Golfer& g : _field)
        if (g.madeCut)
            playRound(rng, g, 3);
    // The round 4 draw sorts on three rounds, so it has to wait until round 3 has been played.
    // Round 3's own draw was made at the end of makeCutAndDraw.
    drawPairs(4);
    for (Golfer& g : _field)
        if (g.madeCut)
            playRound(rng, g, 4);
    tieTheLead();
    makePractice();
    _playoffWinner = _playoff.isEmpty() ? 0 : _playoff[rng.below(int(_playoff.size()))];
}

void Championship::makeCourse() { _course = BuiltInCourse::holes(&_error); }

int Championship::toParThrough(const Golfer& g, int round, int hole) const {
    int d = 0;
    for (int h = 0; h < hole; ++h)
        d += g.strokes[round - 1][h] - _course[h].par;
    return d;
}

int Championship::coursePar() const {
    int par = 0;
    for (const CourseHole& h : _course)
        par += h.par;
    return par;
}

void Championship::makeField(Rng& rng) {
    QSet<QString> names;
    QSet<int> ids;
    const int firstCount = int(std::size(FIRST_NAMES));
    const int lastCount = int(std::size(LAST_NAMES));
    while (_field.size() < _fieldSize) {
        Golfer g;
        g.first = QString::fromLatin1(FIRST_NAMES[rng.below(firstCount)]);
        g.last = QString::fromLatin1(LAST_NAMES[rng.below(lastCount)]);
        // 40 first names and 50 last names make 2000 pairs, which equals MAX_FIELD. A repeated
        // pair is drawn again while unused ones remain; the size test keeps the loop from running
        // for ever once they are used up.
        if (names.contains(g.name()) && names.size() < firstCount * lastCount)
            continue; // names repeat only in a field larger than the names can make
        int id = 0;
        do
            id = 10000 + rng.below(90000);
        while (ids.contains(id));
        names.insert(g.name());
        ids.insert(id);
        g.id = id;
        g.country = QString::fromLatin1(COUNTRIES[rng.below(int(std::size(COUNTRIES)))]);
        g.skill = rng.unit() * 2.0 - 1.0;
        g.birthYear = 1975 + rng.below(26);
        g.turnedPro = g.birthYear + 19 + rng.below(4);
        _field.append(g);
    }
}

// One draw decides a hole, by where it falls in stacked bands. With skill 0 on a par 4 the bands
// end at 0.002 for eagle, 0.172 for birdie, 0.202 for double bogey and 0.362 for bogey; the rest
// is par. So 0.19 scores 6 and 0.30 scores 5. Higher skill widens the birdie band and narrows the
// two over par.
void Championship::playRound(Rng& rng, Golfer& g, int round) {
    for (int h = 0; h < 18; ++h) {
        const int par = _course[h].par;
        const double r = rng.unit();
        const double eagle = par == 5 ? 0.03 : 0.002;
        const double birdie = 0.17 + 0.05 * g.skill;
        const double bogey = 0.16 - 0.05 * g.skill;
        const double dbl = 0.03 - 0.01 * g.skill;
        int s = par;
        if (r < eagle)
            s = par - 2;
        else if (r < eagle + birdie)
            s = par - 1;
        else if (r < eagle + birdie + dbl)
            s = par + 2;
        else if (r < eagle + birdie + dbl + bogey)
            s = par + 1;
        g.strokes[round - 1][h] = s;
    }
}

int Championship::holesPlayed(const Golfer& g, ChampionshipState state, int round) const {
    switch (state) {
    case ChampionshipState::Pre: return 0;
    case ChampionshipState::Mid:
        if (round <= 2)
            return 18;
        if (round == 3 && g.madeCut) {
            // A hole takes 15 minutes. Off at 10:00, a player has had 240 minutes by the 14:00
            // snapshot and has played 16 holes; off at 08:00 the 24 is clamped to 18. A tee time
            // after the snapshot gives a negative number, clamped to 0.
            const int minutes = int(g.teeTime[2].secsTo(midSnapshot()) / 60);
            return std::clamp(minutes / 15, 0, 18);
        }
        return 0;
    case ChampionshipState::Playoff:
    case ChampionshipState::Final: return round <= 2 || g.madeCut ? 18 : 0;
    }
    return 0;
}

int Championship::strokes(const Golfer& g, ChampionshipState state, int round) const {
    int total = 0;
    for (int r = 1; r <= 4; ++r) {
        if (round != 0 && r != round)
            continue;
        const int played = holesPlayed(g, state, r);
        for (int h = 0; h < played; ++h)
            total += g.strokes[r - 1][h];
    }
    return total;
}

int Championship::toPar(const Golfer& g, ChampionshipState state, int round) const {
    int par = 0;
    for (int r = 1; r <= 4; ++r) {
        if (round != 0 && r != round)
            continue;
        const int played = holesPlayed(g, state, r);
        for (int h = 0; h < played; ++h)
            par += _course[h].par;
    }
    return strokes(g, state, round) - par;
}

// An unknown id falls back to the first player, so the field must not be empty and callers should
// pass ids taken from it.
const Golfer& Championship::golfer(int id) const {
    for (const Golfer& g : _field)
        if (g.id == id)
            return g;
    return _field.first();
}

void Championship::makeCutAndDraw() {
    // Rounds 1 and 2: threesomes in field order, from 06:30 every ten minutes; the morning
    // groups of round 1 go out in the afternoon of round 2.
    QList<QList<int>> threes;
    for (int i = 0; i < _fieldSize; i += 3) {
        QList<int> group;
        for (int k = i; k < std::min(i + 3, _fieldSize); ++k)
            group.append(_field[k].id);
        threes.append(group);
    }
    const QTime first(6, 30);
    for (int i = 0; i < threes.size(); ++i) {
        _groups[0].append(threes[i]);
        _groupTimes[0].append(addMinutes(first, 10 * i));
        // Round 2 starts halfway through the list. With 156 players there are 52 groups, so group
        // 26 goes out first and group 0 takes slot 26.
        _groups[1].append(threes[(i + threes.size() / 2) % threes.size()]);
        _groupTimes[1].append(addMinutes(first, 10 * i));
    }
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < _groups[r].size(); ++i)
            for (int id : _groups[r][i])
                for (Golfer& g : _field)
                    if (g.id == id)
                        g.teeTime[r] = _groupTimes[r][i];

    // The cut: the leading 70 and ties after 36 holes.
    auto after36 = [this](const Golfer& g) {
        int s = 0;
        for (int r = 0; r < 2; ++r)
            for (int h = 0; h < 18; ++h)
                s += g.strokes[r][h];
        return s;
    };
    QList<int> totals;
    for (const Golfer& g : _field)
        totals.append(after36(g));
    std::sort(totals.begin(), totals.end());
    // The 70th lowest total is the line. Comparing with "at or below" lets in everyone tied on it,
    // so more than 70 may go through.
    const int line = totals[CUT_PLACES - 1];
    for (Golfer& g : _field)
        g.madeCut = after36(g) <= line;

    drawPairs(3);
}

// Appends to the round's lists, so it must run once per round. The stable sort leaves players with
// equal scores in field order.
void Championship::drawPairs(int round) {
    // Rounds 3 and 4 go out in twos, the highest scores so far first, from 08:00.
    auto score = [round](const Golfer& g) {
        int s = 0;
        for (int r = 0; r < round - 1; ++r)
            for (int h = 0; h < 18; ++h)
                s += g.strokes[r][h];
        return s;
    };
    QList<const Golfer*> order;
    for (const Golfer& g : _field)
        if (g.madeCut)
            order.append(&g);
    std::stable_sort(order.begin(), order.end(),
                     [&](const Golfer* a, const Golfer* b) { return score(*a) > score(*b); });
    QList<QList<int>> groups;
    qsizetype i = 0;
    // An odd number sends the first group out as a three: 71 players make one three and 34 pairs.
    // The cut leaves at least 70, so the three entries exist.
    if (order.size() % 2 == 1) {
        groups.append({order[0]->id, order[1]->id, order[2]->id});
        i = 3;
    }
    for (; i + 1 < order.size(); i += 2)
        groups.append({order[i]->id, order[i + 1]->id});
    for (int k = 0; k < groups.size(); ++k) {
        _groups[round - 1].append(groups[k]);
        _groupTimes[round - 1].append(addMinutes(QTime(8, 0), 10 * k));
        for (int id : groups[k])
            for (Golfer& g : _field)
                if (g.id == id)
                    g.teeTime[round - 1] = _groupTimes[round - 1][k];
    }
}

void Championship::tieTheLead() {
    // The final needs a tie for the lead: the runner-up holes the putts he missed in round 4
    // until he has caught the leader.
    auto total = [](const Golfer& g) {
        int s = 0;
        for (const auto& round : g.strokes)
            for (int v : round)
                s += v;
        return s;
    };
    QList<Golfer*> order;
    for (Golfer& g : _field)
        if (g.madeCut)
            order.append(&g);
    std::stable_sort(order.begin(), order.end(),
                     [&](const Golfer* a, const Golfer* b) { return total(*a) < total(*b); });
    Golfer* leader = order[0];
    Golfer* second = order[1];
    int gap = total(*second) - total(*leader);
    // Working back from the 18th, a hole is lowered to a birdie at best. With a gap of 3, a 5 on a
    // par 4 18th becomes 3 and leaves 1; a par on the 17th then becomes a birdie and closes it.
    for (int h = 17; h >= 0 && gap > 0; --h) {
        int& s = second->strokes[3][h];
        while (gap > 0 && s > _course[h].par - 1) {
            --s;
            --gap;
        }
    }
    // Three or more players can be in the playoff when they were level before the adjustment.
    const int best = total(*leader);
    for (const Golfer* g : order)
        if (total(*g) == best)
            _playoff.append(g->id);
}

void Championship::makePractice() {
    // Each practice day a quarter of the field plays, in groups of up to five.
    for (int d = 0; d < 4; ++d) {
        // With 156 players a day has 39 of them, in seven groups of five and one of four.
        QList<int> ids;
        for (int i = d; i < _fieldSize; i += 4)
            ids.append(_field[i].id);
        for (int i = 0, k = 0; i < ids.size(); i += 5, ++k) {
            _practice[d].append(ids.mid(i, 5));
            _practiceTimes[d].append(addMinutes(QTime(7, 0), 12 * k));
        }
    }
}

}  // namespace feedserver
