// fenmark-samplegen: writes the sample championship into sample/ (or the folder given).
#include "Championship.h"
#include "SampleWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the sample championship.");
    parser.addHelpOption();
    parser.addOption({"out", "Folder to write (default: the source tree's sample/).", "DIR",
                      QStringLiteral(FENMARK_SOURCE_DIR "/sample")});
    parser.addOption({"seed", "Seed of the championship.", "N", "2011"});
    parser.addOption({"players", "Size of the field (70 to 2000; the committed sample has 156).", "N", "156"});
    parser.process(app);

    const feedserver::Championship championship(parser.value("seed").toULongLong(),
                                                parser.value("players").toInt());
    feedserver::SampleWriter writer(championship, parser.value("out"));
    if (!writer.writeAll()) {
        std::fprintf(stderr, "fenmark-samplegen: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    std::printf("wrote %lld files to %s\n", qlonglong(writer.written().size()),
                qPrintable(parser.value("out")));
    return 0;
}
