#pragma once

#include "Championship.h"
#include "feedserver/SampleCalendar.h"

#include <QString>
#include <QStringList>

namespace pugi {
class xml_document;
}

namespace feedserver {

// Writes the sample folder from a championship: every feed document, with tokens where the
// server fills in its address and the dates, and the pictures.
class SampleWriter {
public:
    SampleWriter(const Championship& championship, QString outDir);

    bool writeAll();
    QString errorString() const { return _error; }
    QStringList written() const { return _written; }

    // Article bodies travel escaped: every character but letters, digits and @*_+-./ as %XX,
    // or %uXXXX beyond Latin-1, which is what the article reader decodes.
    static QString escapeText(const QString& text);

private:
    bool save(const pugi::xml_document& doc, const QString& relativePath);
    bool savePicture(const class QImage& image, const QString& relativePath);

    bool writeConfig();
    bool writeLeaderboard(ChampionshipState state);
    bool writeStatistics(ChampionshipState state);
    bool writeHoles(ChampionshipState state);
    bool writePlayoff(ChampionshipState state);
    bool writePlayers();
    bool writeTeeTimes();
    bool writeNews();
    bool writeBulletins();
    bool writeWeather();
    bool writeVideos();
    bool writeVideoStreaming();
    bool writePictures();

    struct Standing {
        int id = 0;
        int positionInt = 0;
        QString position;
    };
    // Players in leaderboard order with their positions; empty positions before the start.
    QList<Standing> standings(ChampionshipState state) const;
    int cutId(const QList<Standing>& standings) const;

    const Championship& _c;
    QString _outDir;
    QString _error;
    QStringList _written;
};

}  // namespace feedserver
