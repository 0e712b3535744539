// The real app killed with SIGKILL while the user toggles follows in the picker, again and again at
// different moments: the store is a whole object after every kill, the players followed before the
// run are still followed, and the next start leaves no temporary file behind.
#include "Headless.h"
#include "platform/store/JsonFileStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString SEEDED = QStringLiteral("35787,98463"); // Holloway and Sandoval: not among the rows tapped

// Leaderboard, Following, the picker; then the first five rows (the Abernethys) toggled in turn.
QString togglingScript() {
    QString s = QStringLiteral("wait 4600\ntap 300 45\nwait 1500\ntap 239 105\nwait 1500\ntap 449 169\nwait 1500\n");
    for (int i = 0; i < 80; ++i)
        s += QStringLiteral("tap 300 %1\nwait 40\n").arg(180 + (i % 5) * 80);
    return s;
}

QString storedText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value("myplayersstr").toString();
}

// The object as it lies on disk; false when it is not one whole JSON object.
bool readWhole(const QString& file, QJsonObject& out, QString& why) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot open ") + file;
        return false;
    }
    const QByteArray bytes = f.readAll();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject() || !bytes.trimmed().endsWith('}')) {
        why = QStringLiteral("not a whole object: ") + QString::fromUtf8(bytes);
        return false;
    }
    out = doc.object();
    return true;
}

TEST(StoreKill, EveryKillLeavesAWholeStoreAndNoFollowLost) {
    QTemporaryDir data;
    const QString file = *rt::JsonFileStore(data.path()).fileFor(QStringLiteral("myplayers"), QStringLiteral("/"));
    ASSERT_TRUE(rt::JsonFileStore(data.path()).setValue("myplayers", "/", "myplayersstr", SEEDED));
    const QByteArray script = togglingScript().toUtf8();

    int changed = 0;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        QProcess p;
        p.setProgram(QStringLiteral(FENMARK_BINARY_DIR "/fenmark"));
        p.setArguments({"--headless", "--script", "-", "--data-dir", data.path()});
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        p.write(script);
        p.closeWriteChannel();
        p.waitForBytesWritten(10000); // nothing pumps the pipe while this thread sleeps
        // Once the first toggle has reached the store, the kill comes at a moment of its own in
        // each run, spread over the toggles that follow (a few runs are killed before any).
        if (k >= 2) {
            QElapsedTimer clock;
            clock.start();
            while (storedText(file) == SEEDED && clock.elapsed() < 30000 && p.state() == QProcess::Running)
                QThread::msleep(2);
        }
        QThread::msleep(k < 2 ? 100 * (k + 1) : (k * 37) % 250);
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(30000));

        QJsonObject stored;
        QString why;
        ASSERT_TRUE(readWhole(file, stored, why)) << why.toStdString();
        const QStringList ids = stored.value("myplayersstr").toString().split(',');
        EXPECT_TRUE(ids.contains("35787") && ids.contains("98463")) << ids.join(',').toStdString();
        EXPECT_LE(ids.size(), 7) << "the seeded two and at most the five rows tapped";
        if (ids.size() > 2)
            ++changed;
        EXPECT_TRUE(QDir(data.path()).entryList({"*.corrupt-*"}, QDir::AllEntries | QDir::System).isEmpty());
    }
    EXPECT_GT(changed, 3) << "few kills landed while a toggled player was followed: the toggles were not reached";

    // The next start removes what a kill left mid-write and finds the same players.
    auto run = HeadlessRun::of(QStringLiteral("wait 100\n"), data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList left = QDir(data.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    EXPECT_EQ(left, QStringList{QFileInfo(file).fileName()}) << left.join(", ").toStdString();
    QJsonObject stored;
    QString why;
    ASSERT_TRUE(readWhole(file, stored, why)) << why.toStdString();
    EXPECT_TRUE(stored.value("myplayersstr").toString().startsWith(SEEDED));
}

} // namespace
