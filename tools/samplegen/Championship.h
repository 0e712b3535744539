#pragma once

#include "feedserver/SampleCalendar.h"

#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>

namespace feedserver {

// A small deterministic generator: the same seed gives the same championship on every
// machine (the standard library's distributions are not portable, so none are used).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    std::uint64_t next();
    int below(int n);  // 0 .. n-1
    double unit();     // [0, 1)

private:
    std::uint64_t _state;
};

struct CourseHole {
    int no = 0;
    int par = 4;
    int yards = 400;
    int metres() const { return int(yards * 0.9144 + 0.5); }
};

struct Golfer {
    int id = 0;
    QString first;
    QString last;
    QString country;
    double skill = 0;  // -1 .. 1, better is higher
    int birthYear = 1990;
    int turnedPro = 2010;
    std::array<std::array<int, 18>, 4> strokes{};  // strokes per round and hole
    std::array<QTime, 4> teeTime{};
    bool madeCut = false;

    QString name() const { return first + u' ' + last; }
    QString idText() const { return QString::number(id); }
};

// The whole field, the course and every stroke of the four rounds. Snapshots of the
// championship at the three states the feeds show are worked out from this.
class Championship {
public:
    static constexpr int FIELD = 156;
    static constexpr int CUT_PLACES = 70;  // the leading 70 and ties play on after round 2
    static constexpr const char* NAME = "The Fenmark Championship";
    static constexpr const char* COURSE = "Fenmark Links";

    // fieldSize: the number of players (the championship's own is FIELD; at least CUT_PLACES, at
    // most MAX_FIELD, for measuring long lists). The course is the app's built-in one; ok() is
    // false (and error() says why) when it cannot be read.
    explicit Championship(std::uint64_t seed, int fieldSize = FIELD);
    static constexpr int MAX_FIELD = 2000; // every first name with every last name
    bool ok() const { return _error.isEmpty(); }
    QString error() const { return _error; }

    const QList<CourseHole>& course() const { return _course; }
    int coursePar() const;
    const QList<Golfer>& field() const { return _field; }
    const Golfer& golfer(int id) const;

    // Holes of a round (1 to 4) that a player has played in a state: none before the
    // start; mid-championship is round 3 in play at the snapshot time; all from the playoff on.
    int holesPlayed(const Golfer& g, ChampionshipState state, int round) const;
    static QTime midSnapshot() { return QTime(14, 0); }
    // Strokes and score against par over the holes played in a state (rounds 1 to 4, or 0 for
    // all rounds).
    int strokes(const Golfer& g, ChampionshipState state, int round = 0) const;
    int toPar(const Golfer& g, ChampionshipState state, int round = 0) const;

    // Tee-off groups of a championship round (ids), in tee order.
    QList<QList<int>> groups(int round) const { return _groups[round - 1]; }
    QList<QTime> groupTimes(int round) const { return _groupTimes[round - 1]; }
    // Practice day groups, up to five players each.
    QList<QList<int>> practiceGroups(int day) const { return _practice[day - 1]; }
    QList<QTime> practiceTimes(int day) const { return _practiceTimes[day - 1]; }

    // The players tied for the lead after round 4, who go to the playoff.
    QList<int> playoffPlayers() const { return _playoff; }
    int playoffWinner() const { return _playoffWinner; }
    // The course holes the playoff is played over, in order; while it is in progress the first
    // PLAYOFF_HOLES_PLAYED have been halved.
    static QList<int> playoffHoles() { return {18, 17, 18}; }
    static constexpr int PLAYOFF_HOLES_PLAYED = 2;

    // Score against par of the holes played in a round up to a hole (1 to 18), and strokes of one hole.
    int toParThrough(const Golfer& g, int round, int hole) const;
    const CourseHole& hole(int no) const { return _course[no - 1]; }

private:
    void makeCourse();
    void makeField(Rng& rng);
    void playRound(Rng& rng, Golfer& g, int round);
    void makeCutAndDraw();
    void drawPairs(int round);
    void makePractice();
    void tieTheLead();

    QString _error;
    QList<CourseHole> _course;
    int _fieldSize = FIELD;
    QList<Golfer> _field;
    std::array<QList<QList<int>>, 4> _groups;
    std::array<QList<QTime>, 4> _groupTimes;
    std::array<QList<QList<int>>, 4> _practice;
    std::array<QList<QTime>, 4> _practiceTimes;
    QList<int> _playoff;
    int _playoffWinner = 0;
};

}  // namespace feedserver
