// The checks the playback runs rely on must be able to fail: the pattern check against a real
// decoded frame and frames that are not it, the tone detector against tones that are not its own.
#include "PlaybackHarness.h"

#include <QPainter>
#include <QTransform>

using namespace playback;

TEST(PlaybackHarness, ThePatternCheckKnowsTheTestCardAndItsTurnAndTheToneDetectorItsTone) {
    NEED_PLAYBACK_FIXTURE(env);
    QTemporaryDir dir;
    const QString frame = dir.filePath(QStringLiteral("frame.png"));
    QProcess ff;
    ff.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QStringLiteral("3.3"),
                                        QStringLiteral("-i"), rigDir(env) + QStringLiteral("/vod/clip.mp4"),
                                        QStringLiteral("-frames:v"), QStringLiteral("1"), frame});
    ASSERT_TRUE(ff.waitForFinished(20000) && ff.exitCode() == 0) << ff.readAllStandardError().toStdString();
    const QImage upright = QImage(frame).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(upright.isNull());
    // A frame on a stage, turned a quarter clockwise as the overlay turns it, at twice its size.
    QImage stage(480, 800, QImage::Format_RGB32);
    stage.fill(Qt::darkGray);
    const QImage turned = upright.scaled(upright.size() * 2).transformed(QTransform().rotate(90));
    const QRect box(QPoint(60, 50), turned.size());
    {
        QPainter paint(&stage);
        paint.drawImage(box.topLeft(), turned);
    }
    EXPECT_TRUE(patternMismatches(stage, box, true).isEmpty()) << patternMismatches(stage, box, true).join("; ").toStdString();
    EXPECT_FALSE(patternMismatches(stage, box, false).isEmpty()) << "an unturned reading passes";
    QImage mirrored = stage.mirrored(false, true);
    EXPECT_GE(patternMismatches(mirrored, box, true).size(), 6) << "a frame upside down passes";
    QImage black(stage.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_GE(patternMismatches(black, box, true).size(), 10);

    std::vector<int16_t> tone(44100), other(44100);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = int16_t(9000 * std::sin(2 * M_PI * 440 * double(i) / 44100));
        other[i] = int16_t(9000 * std::sin(2 * M_PI * 523 * double(i) / 44100));
    }
    EXPECT_GT(goertzelShare(tone, 44100, 440), 0.9);
    EXPECT_LT(goertzelShare(other, 44100, 440), 0.01);
    EXPECT_EQ(goertzelShare(std::vector<int16_t>(44100, 0), 44100, 440), 0);
}
