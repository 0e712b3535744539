// Every fuzz target on its sample seeds, and every input the fuzzers ever found (tests/data/fuzz/
// TARGET/*), run through the same app as the fuzzers: none may crash, hang or trip a sanitizer.
#include "FuzzApp.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

TEST(FuzzReplay, EveryTargetRunsItsSampleSeeds) {
    for (const QString& target : fenmark::FuzzApp::targets()) {
        SCOPED_TRACE(target.toStdString());
        const QStringList seeds = fenmark::FuzzApp::seedFiles(target);
        ASSERT_FALSE(seeds.isEmpty()) << "a target without seeds starts from nothing";
        for (const QString& seed : seeds) {
            EXPECT_TRUE(fenmark::FuzzApp::instance().run(target, read(seed)));
            EXPECT_FALSE(fenmark::FuzzApp::instance().busy()) << "the screen was built: " << seed.toStdString();
        }
        EXPECT_TRUE(fenmark::FuzzApp::instance().run(target, QByteArray()));
    }
}

TEST(FuzzReplay, FoundInputsStayHarmless) {
    const QDir root(QStringLiteral(FENMARK_SOURCE_DIR "/tests/data/fuzz"));
    for (const QString& target : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(fenmark::FuzzApp::targets().contains(target)) << "a folder named after no target";
        const QDir dir(root.filePath(target));
        for (const QString& name : dir.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(fenmark::FuzzApp::instance().run(target, read(dir.filePath(name))));
        }
    }
}

} // namespace
