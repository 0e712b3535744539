// One libFuzzer target: FENMARK_FUZZ_TARGET names what the inputs are fed to (see FuzzApp).
#include "FuzzApp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer ends the process with exit(), after Qt's thread storage is gone.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    if (!fenmark::FuzzApp::targets().contains(QStringLiteral(FENMARK_FUZZ_TARGET))) {
        std::fprintf(stderr, "unknown fuzz target %s\n", FENMARK_FUZZ_TARGET);
        std::abort();
    }
    // FENMARK_FUZZ_SEEDS=DIR: copy the target's sample documents there as its first corpus, and stop.
    const QByteArray seeds = qgetenv("FENMARK_FUZZ_SEEDS");
    if (!seeds.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(seeds));
        int i = 0;
        for (const QString& f : fenmark::FuzzApp::seedFiles(QStringLiteral(FENMARK_FUZZ_TARGET)))
            QFile::copy(f, QDir(QString::fromLocal8Bit(seeds)).filePath(QStringLiteral("seed-%1").arg(++i)));
        std::exit(0);
    }
    // One run first, so fonts and caches made on first use are not taken for the input's own.
    fenmark::FuzzApp::instance().run(QStringLiteral(FENMARK_FUZZ_TARGET), QByteArray());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fenmark::FuzzApp::instance().run(QStringLiteral(FENMARK_FUZZ_TARGET),
                                     QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
