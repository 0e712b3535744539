// Top Stories and an article against the standalone sample server, with the server's faults on
// the pictures and a copy of the sample whose first story has no picture.
#include "Headless.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString FIRST_STORY = QStringLiteral("F3F21879-4DB0-E5A5-E6DD-AE32F821AFB5");

// A copy of the sample championship in a folder of its own, to be changed by a test.
bool copySample(const QString& to) {
    const QString from = QStringLiteral(FENMARK_SOURCE_DIR "/sample");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// The standalone sample server on a free loopback port, with the faults given.
class SampleServer {
public:
    SampleServer(const QString& root, const QStringList& faults) {
        QStringList args{QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0")};
        for (const QString& f : faults)
            args << QStringLiteral("--fault") << f;
        proc_.start(QStringLiteral(FENMARK_BINARY_DIR "/fenmark-feedserver"), args);
        if (!proc_.waitForStarted(5000))
            return;
        QByteArray out;
        while (!out.contains('\n') && proc_.waitForReadyRead(5000))
            out += proc_.readAllStandardOutput();
        const QByteArray line = out.trimmed();
        if (line.startsWith("listening on "))
            base_ = QString::fromLatin1(line.mid(13));
    }
    ~SampleServer() {
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    bool ready() const { return !base_.isEmpty(); }
    QStringList appArgs() const {
        return {QStringLiteral("--config-url"), base_ + QStringLiteral("/en/Feeds/Android.aspx?FeedName=Config"),
                QStringLiteral("--probe-url"), base_ + QStringLiteral("/ping")};
    }

private:
    QProcess proc_;
    QString base_;
};

// Every pixel of the rectangle is near white: nothing but the row's plain background.
bool plainWhite(const QImage& shot, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() < 240 || c.green() < 240 || c.blue() < 240)
                return false;
        }
    return true;
}

TEST(News, TopStoriesWhosePicturesFailShowPlainRowsAndAnArticleWithoutAPictureShowsItsText) {
    QTemporaryDir root, data, shots;
    ASSERT_TRUE(copySample(root.path()));
    // The first story's article comes without its picture.
    QFile article(root.path() + QStringLiteral("/articles/") + FIRST_STORY + QStringLiteral(".xml"));
    ASSERT_TRUE(article.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(article.readAll());
    article.close();
    xml.remove(QRegularExpression(QStringLiteral("\\s*<media_content[^>]*/>")));
    ASSERT_FALSE(xml.contains(QStringLiteral("media_content")));
    ASSERT_TRUE(article.open(QIODevice::WriteOnly | QIODevice::Truncate));
    article.write(xml.toUtf8());
    article.close();

    QStringList faults;
    for (int i = 1; i <= 8; ++i)
        faults << QStringLiteral("/pics/news/%1-thumb.png:status=500").arg(i);
    SampleServer server(root.path(), faults);
    ASSERT_TRUE(server.ready()) << "build fenmark-feedserver first";

    const QString list = shots.filePath(QStringLiteral("list.png"));
    const QString page = shots.filePath(QStringLiteral("article.png"));
    auto run = HeadlessRun::of(QStringLiteral("wait 7000\nshot %1\ndump -\ntap 240 280\nwait 2000\nshot %2\ndump -\n")
                                   .arg(list, page),
                               data.path(), server.appArgs());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Five stories in view, each a flattened row; none drew a loader into its picture, and the
    // live thumbnails that failed show nothing over it.
    const QStringList rows = run.lines(QStringLiteral("News_Segment ("));
    ASSERT_GE(rows.size(), 5) << run.out.left(3000).toStdString();
    const QImage shot(list);
    ASSERT_FALSE(shot.isNull());
    // The thumbnail squares: 7 px into each row, 126 px for the top story, 86 for the others.
    const QRegularExpression at(QStringLiteral("^ +News_Segment \\((\\d+),(\\d+) "));
    int checked = 0;
    for (const QString& line : run.out.split('\n')) {
        const auto m = at.match(line);
        if (!m.hasMatch() || line.contains(QStringLiteral("| ")))
            continue;
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
        const int side = checked == 0 ? 126 : 86;
        if (y + 7 + side > shot.height() - 38) // the app's area ends 38 px above the foot
            break;
        EXPECT_TRUE(plainWhite(shot, QRect(x + 7, y + 7, side, side))) << "row at " << y;
        ++checked;
    }
    EXPECT_GE(checked, 4);

    // The article of the first story: its text, no panel, no picture.
    EXPECT_FALSE(run.out.contains(QStringLiteral("Top stories are not available at the moment")));
    const int articleAt = run.indexOf(QStringLiteral("NewsArticle ("));
    ASSERT_GE(articleAt, 0) << run.out.right(4000).toStdString();
    const QString body = run.line({QStringLiteral("TextField \"bodyText\""), QStringLiteral("text=\"")});
    ASSERT_FALSE(body.isEmpty()) << run.out.right(4000).toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("No text available")));
    const QString content = run.line({QStringLiteral("MovieClip \"content\" (")});
    const auto yOf = [](const QString& l) {
        const auto m = QRegularExpression(QStringLiteral("\\((-?\\d+),(-?\\d+) ")).match(l);
        return m.hasMatch() ? m.captured(2).toInt() : -1;
    };
    EXPECT_EQ(yOf(body) - yOf(content), 20) << "the text stands 20 px below the top without a picture";
    EXPECT_FALSE(QImage(page).isNull());
}

} // namespace
