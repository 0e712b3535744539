// The checks the playback runs rely on must be able to fail: the pattern checks against real
// frames of ffmpeg's test sources and frames that are not theirs, the tone detector against a tone
// that is not its own.
#include "PlaybackHarness.h"

#include <QPainter>
#include <QTransform>

using namespace playback;

namespace {

// A frame of an ffmpeg test source at 3.3 s (the test card's circle and counter have moved on).
QImage sourceFrame(const QString& source, const QTemporaryDir& dir) {
    const QString file = dir.filePath(source.section('=', 0, 0) + QStringLiteral(".png"));
    QProcess ff;
    ff.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                        QStringLiteral("-i"), source, QStringLiteral("-ss"), QStringLiteral("3.3"),
                                        QStringLiteral("-frames:v"), QStringLiteral("1"), file});
    if (!ff.waitForFinished(20000) || ff.exitCode() != 0)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The frame on a stage, turned a quarter clockwise as the overlay turns it, at a size of its own.
QImage onStage(const QImage& frame, const QRect& box) {
    QImage stage(480, 800, QImage::Format_RGB32);
    stage.fill(Qt::darkGray);
    QPainter paint(&stage);
    paint.drawImage(box.topLeft(), frame.scaled(box.height(), box.width()).transformed(QTransform().rotate(90)));
    return stage;
}

} // namespace

TEST(PlaybackHarness, ThePatternChecksKnowTheirSourceAndItsTurn) {
    QTemporaryDir dir;
    const QImage card = sourceFrame(QStringLiteral("testsrc=size=640x360:rate=25"), dir);
    const QImage bars = sourceFrame(QStringLiteral("smptebars=size=640x360:rate=25"), dir);
    ASSERT_FALSE(card.isNull() || bars.isNull()) << "ffmpeg made no frame";
    const QRect box(60, 40, 428 - 60, 762 - 40); // 762 by 428 turned, as the player shows 640 by 360
    const QImage cardShown = onStage(card, box), barsShown = onStage(bars, box);

    EXPECT_TRUE(patternMismatches(cardShown, box, true, testCardBars()).isEmpty())
        << patternMismatches(cardShown, box, true, testCardBars()).join("; ").toStdString();
    EXPECT_TRUE(patternMismatches(barsShown, box, true, smpteBars()).isEmpty())
        << patternMismatches(barsShown, box, true, smpteBars()).join("; ").toStdString();
    EXPECT_GE(patternMismatches(barsShown, box, true, testCardBars()).size(), 6) << "the other source passes";
    EXPECT_GE(patternMismatches(cardShown, box, true, smpteBars()).size(), 6) << "the other source passes";
    EXPECT_FALSE(patternMismatches(cardShown, box, false, testCardBars()).isEmpty()) << "an unturned reading passes";
    EXPECT_GE(patternMismatches(cardShown.mirrored(false, true), box, true, testCardBars()).size(), 6)
        << "the frame upside down passes";
    QImage black(cardShown.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_GE(patternMismatches(black, box, true, testCardBars()).size(), 10);
}

TEST(PlaybackHarness, TheToneDetectorFindsItsToneOnly) {
    std::vector<int16_t> tone(44100), other(44100);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = int16_t(9000 * std::sin(2 * M_PI * 440 * double(i) / 44100));
        other[i] = int16_t(9000 * std::sin(2 * M_PI * 523 * double(i) / 44100));
    }
    EXPECT_GT(goertzelShare(tone, 44100, 440), 0.9);
    EXPECT_LT(goertzelShare(other, 44100, 440), 0.01);
    EXPECT_EQ(goertzelShare(std::vector<int16_t>(44100, 0), 44100, 440), 0);

    // Half a second of silence (blocks 3 to 7): the tone's blocks stay toned, the silent ones do not count.
    std::fill(tone.begin() + 8820, tone.begin() + 30870, int16_t(0));
    const ToneBlocks gapped = toneBlocks(tone, 44100, 440);
    EXPECT_EQ(gapped.sounding, 5);
    EXPECT_EQ(gapped.toned, 5);
    EXPECT_EQ(toneBlocks(other, 44100, 440).toned, 0);
}
