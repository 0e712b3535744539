// fenmark-samplegen: writes the sample championship into sample/ (or the folder given).
#include "Championship.h"
#include "SampleWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

// Turns command-line options into a championship, hands it to the writer and reports the result; a
// bad player count, a championship that is not ok or a failed write each print to stderr and
// return 1.
int main(int argc, char** argv) {
    // Must be set before the QGuiApplication is constructed, since that is when Qt picks its
    // platform plugin; with offscreen, no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the sample championship.");
    parser.addHelpOption();
    parser.addOption({"out", "Folder to write (default: the source tree's sample/).", "DIR",
                      QStringLiteral(FENMARK_SOURCE_DIR "/sample")});
    parser.addOption({"seed", "Seed of the championship.", "N", "2011"});
    parser.addOption({"players", "Players in the field (a larger field for load tests).", "N",
                      QString::number(feedserver::Championship::FIELD)});
    parser.process(app);

    bool ok = false;
    const int players = parser.value("players").toInt(&ok);
    // Both bounds are inclusive, and text that isn't a number leaves ok false.
    if (!ok || players < feedserver::Championship::CUT_PLACES || players > feedserver::Championship::MAX_FIELD) {
        std::fprintf(stderr, "fenmark-samplegen: --players takes a number from %d to %d\n",
                     int(feedserver::Championship::CUT_PLACES), int(feedserver::Championship::MAX_FIELD));
        return 1;
    }
    const feedserver::Championship championship(parser.value("seed").toULongLong(), players);
    if (!championship.ok()) {
        std::fprintf(stderr, "fenmark-samplegen: %s\n", qPrintable(championship.error()));
        return 1;
    }
    // The writer keeps a reference to the championship, not a copy, so the championship must
    // outlive it.
    feedserver::SampleWriter writer(championship, parser.value("out"));
    if (!writer.writeAll()) {
        std::fprintf(stderr, "fenmark-samplegen: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    std::printf("wrote %lld files to %s\n", qlonglong(writer.written().size()),
                qPrintable(parser.value("out")));
    return 0;
}
