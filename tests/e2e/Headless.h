/*
 * Hands a script to the program over standard input, blocks until it exits, and lets tests search
 * the dump text it printed; the searches read only `out`, so they work in any order once `of` has
 * returned.
 */
#pragma once
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the real app binary headless on a script and keeps what it printed.
struct HeadlessRun {
    // Stays -1 when the run does not finish, so a test expecting 0 fails.
    int exitCode = -1;
    QString out;
    QString err;

    static HeadlessRun of(const QString& script, const QString& dataDir, const QStringList& extra = {}) {
        QProcess p;
        p.setProgram(QStringLiteral(FENMARK_BINARY_DIR "/fenmark"));
        QStringList args{QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-"),
                         QStringLiteral("--data-dir"), dataDir};
        p.setArguments(args + extra);
        p.start();
        p.write(script.toUtf8());
        // Ends the program's input once the queued script has been written.
        p.closeWriteChannel();
        HeadlessRun r;
        // Waits up to two minutes, buffering output meanwhile so a long dump cannot block the
        // program on a full pipe. On failure `out` stays empty.
        if (!p.waitForFinished(120000)) {
            p.kill();
            r.err = QStringLiteral("timed out");
            return r;
        }
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The dump line of the first node whose line holds all the parts.
    QString line(const QStringList& parts) const {
        for (const QString& l : out.split('\n')) {
            bool all = true;
            for (const QString& part : parts)
                all = all && l.contains(part);
            if (all)
                return l;
        }
        return {};
    }
    // Every dump line that holds the part.
    QStringList lines(const QString& part) const {
        // Keeps output order: with one match per dump, entry 1 belongs to the second dump.
        QStringList r;
        for (const QString& l : out.split('\n'))
            if (l.contains(part))
                r << l;
        return r;
    }
    // Counts from 0 over all of `out`, not per dump; -1 means no match.
    int indexOf(const QString& part) const {
        const QStringList lines = out.split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(part))
                return i;
        return -1;
    }
};
