#pragma once
// What the playback runs share: the loopback media fixture, the app run headless with the real
// engine and the fixture's sound server, a reading of `dump` as a tree, pixel checks of `shot`
// against the test pattern, and a recorder of the app's own sound with a tone detector.
#include "FeedServerProcess.h"
#include "Headless.h"
#include "media/MediaFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace playback {

// ---- the fixture ----

// The fixture's addresses, when its RTMP server answers (rig.env outlives a stopped fixture).
inline QHash<QString, QString> fixtureEnv() {
    QHash<QString, QString> env = mediatest::fixtureEnv();
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(QUrl(env.value(QStringLiteral("RIG_RTMP"))).port(19350)));
    if (!probe.waitForConnected(2000))
        env.clear();
    return env;
}

#define NEED_PLAYBACK_FIXTURE(env)                                                                                    \
    const auto env = playback::fixtureEnv();                                                                          \
    if (env.isEmpty())                                                                                                \
        GTEST_SKIP() << "media fixture not running: start it with scripts/media-fixture start";

inline QString rigDir(const QHash<QString, QString>& env) {
    return env.value(QStringLiteral("RIG_DIR"), QStringLiteral("/tmp/fenmark-media"));
}

// A log of the fixture read from where it stood when the mark was taken.
struct LogMark {
    QString path;
    qint64 at = 0;
    explicit LogMark(QString file) : path(std::move(file)) { at = QFileInfo(path).size(); }
    QString since() const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(at))
            return {};
        return QString::fromUtf8(f.readAll());
    }
};

// ---- the app ----

// The app headless on a script, its sound on the fixture's null sink, started without waiting so
// that the test may watch it (its sound) while it runs.
class AppRun {
public:
    QProcess process;
    QString program = QStringLiteral(FENMARK_BINARY_DIR "/fenmark");
    QString out, err;
    int exitCode = -1;
    bool timedOut = false;

    void start(const QString& script, const QString& dataDir, const QHash<QString, QString>& env,
               const QStringList& extra = {}) {
        process.setProgram(program);
        process.setArguments(QStringList{QStringLiteral("--headless"), QStringLiteral("--script"),
                                         QStringLiteral("-"), QStringLiteral("--data-dir"), dataDir} +
                             extra);
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"PULSE_SERVER", "XDG_RUNTIME_DIR"})
            if (env.contains(QLatin1String(key)))
                pe.insert(QLatin1String(key), env.value(QLatin1String(key)));
        process.setProcessEnvironment(pe);
        process.start();
        process.write(script.toUtf8());
        process.closeWriteChannel();
        // The app reads its whole script first: hand it over now, not at the first wait on the
        // process (a test may watch the app meanwhile).
        process.waitForBytesWritten(10000);
    }
    bool finish(int maxMs = 120000) {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(maxMs)) {
            process.kill();
            process.waitForFinished(5000);
            timedOut = true;
        }
        out += QString::fromUtf8(process.readAllStandardOutput());
        err += QString::fromUtf8(process.readAllStandardError());
        exitCode = timedOut ? -1 : process.exitCode();
        return !timedOut && process.exitStatus() == QProcess::NormalExit && exitCode == 0;
    }
    qint64 pid() const { return process.processId(); }
    // Every `dump -` of the run, in order.
    QStringList dumps() const {
        QStringList r;
        const QStringList parts = ('\n' + out).split(QStringLiteral("\nStage ("));
        for (int i = 1; i < parts.size(); ++i) {
            QString d = QStringLiteral("Stage (") + parts[i];
            // A dump ends at the first line that is not indented (log lines between dumps).
            const QStringList lines = d.split('\n');
            QStringList keep{lines[0]};
            for (int j = 1; j < lines.size() && lines[j].startsWith(' '); ++j)
                keep << lines[j];
            r << keep.join('\n');
        }
        return r;
    }
};

// Options that keep each fault's wait short: a connection attempt, a stream's silence and a live
// stream's first data.
inline QStringList shortMediaTimeouts() {
    return {QStringLiteral("--set"), QStringLiteral("mediaConnectTimeoutMs=2000"), QStringLiteral("--set"),
            QStringLiteral("mediaReadTimeoutMs=4000"), QStringLiteral("--set"), QStringLiteral("mediaLiveTimeoutMs=5000")};
}

// A headless script, line by line.
struct Script {
    QString text;
    Script& wait(int ms) { return add(QStringLiteral("wait %1").arg(ms)); }
    Script& tap(QPoint p) { return add(QStringLiteral("tap %1 %2").arg(p.x()).arg(p.y())); }
    Script& drag(QPoint a, QPoint b, int ms) {
        return add(QStringLiteral("drag %1 %2 %3 %4 %5").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(ms));
    }
    Script& dump() { return add(QStringLiteral("dump -")); }
    Script& shot(const QString& file) { return add(QStringLiteral("shot ") + file); }
    Script& add(const QString& line) {
        text += line + '\n';
        return *this;
    }
};

// ---- the dump as a tree ----

struct Node {
    int depth = 0;
    int parent = -1;
    QString type, name, text, line;
    QRect rect;
    bool hidden = false;
    double alpha = 1;
    QSize bitmap; // a Bitmap's pixels
};

class Tree {
public:
    std::vector<Node> nodes;

    explicit Tree(const QString& dump) {
        static const QRegularExpression head(
            QStringLiteral("^( *)(\\S+)(?: \"([^\"]*)\")? \\((-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\)(.*)$"));
        static const QRegularExpression textRe(QStringLiteral(" text=\"(.*)\"$"));
        static const QRegularExpression alphaRe(QStringLiteral(" alpha=([0-9.e-]+)"));
        static const QRegularExpression bitmapRe(QStringLiteral(" bitmap=(\\d+)x(\\d+)"));
        std::vector<int> stack;
        for (const QString& l : dump.split('\n')) {
            const auto m = head.match(l);
            if (!m.hasMatch())
                continue;
            Node n;
            n.depth = int(m.captured(1).size() / 2);
            n.type = m.captured(2);
            n.name = m.captured(3);
            n.rect = QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
            const QString rest = m.captured(8);
            n.hidden = rest.startsWith(QStringLiteral(" hidden"));
            if (const auto a = alphaRe.match(rest); a.hasMatch())
                n.alpha = a.captured(1).toDouble();
            if (const auto b = bitmapRe.match(rest); b.hasMatch())
                n.bitmap = QSize(b.captured(1).toInt(), b.captured(2).toInt());
            if (const auto t = textRe.match(rest); t.hasMatch())
                n.text = t.captured(1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            n.line = l;
            while (int(stack.size()) > n.depth)
                stack.pop_back();
            n.parent = stack.empty() ? -1 : stack.back();
            stack.push_back(int(nodes.size()));
            nodes.push_back(n);
        }
    }

    // Drawn: neither it nor an ancestor hidden or transparent.
    bool shown(int i) const {
        for (; i >= 0; i = nodes[size_t(i)].parent)
            if (nodes[size_t(i)].hidden || nodes[size_t(i)].alpha == 0)
                return false;
        return true;
    }
    bool within(int i, int ancestor) const {
        for (i = nodes[size_t(i)].parent; i >= 0; i = nodes[size_t(i)].parent)
            if (i == ancestor)
                return true;
        return false;
    }
    // The first node (under `under` when given) whose type and name match; an empty part matches any.
    int find(const QString& type, const QString& name = {}, int under = -1, bool shownOnly = false) const {
        for (int i = 0; i < int(nodes.size()); ++i) {
            const Node& n = nodes[size_t(i)];
            if ((type.isEmpty() || n.type == type) && (name.isEmpty() || n.name == name) &&
                (under < 0 || within(i, under)) && (!shownOnly || shown(i)))
                return i;
        }
        return -1;
    }
    // The first shown text field whose text holds `part`.
    int findText(const QString& part, int under = -1) const {
        for (int i = 0; i < int(nodes.size()); ++i)
            if (nodes[size_t(i)].text.contains(part) && (under < 0 || within(i, under)) && shown(i))
                return i;
        return -1;
    }
    const Node& at(int i) const { return nodes.at(size_t(i)); }
    QPoint centre(int i) const { return at(i).rect.center(); }
    // The dump's lines under a node, the node's own included, as text.
    QString subtree(int i) const {
        QString r;
        for (int j = 0; j < int(nodes.size()); ++j)
            if (j == i || within(j, i))
                r += nodes[size_t(j)].line + '\n';
        return r;
    }
};

// The lines where two dumps part, for a failure message.
inline std::string dumpDifference(const QString& a, const QString& b, int most = 12) {
    const QStringList x = a.split('\n'), y = b.split('\n');
    QString r;
    int shown = 0;
    for (int i = 0; i < std::max(x.size(), y.size()) && shown < most; ++i) {
        const QString l = x.value(i), m = y.value(i);
        if (l == m)
            continue;
        r += QStringLiteral("line %1:\n  - %2\n  + %3\n").arg(i + 1).arg(l, m);
        ++shown;
    }
    return r.toStdString();
}

// "02:07" or "1:02:07" -> seconds; the first time code in the text, or nullopt.
inline std::optional<int> firstTimeCode(const QString& text) {
    static const QRegularExpression re(QStringLiteral("(?:(\\d+):)?(\\d{1,2}):(\\d{2})"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}

// ---- the test pattern ----

// A point of the picture by its share of the frame's width and height, and the colour there.
struct PatternPoint {
    double fx, fy;
    QRgb rgb;
};

// The colour bars of the ffmpeg `testsrc` source (the sample's test card, the fixture's clips and
// live renditions): of its eight bars the six that the moving circle leaves alone, in the upper
// third, above the counter (which grows leftwards with its digits: the fixture's live renditions
// run for hours), where no control bar lies over the picture.
inline const std::vector<PatternPoint>& testCardBars() {
    static const std::vector<PatternPoint> points = [] {
        const QRgb bars[8] = {0x000000, 0, 0xff00ff, 0x0000ff, 0xffff00, 0x00ff00, 0, 0xffffff};
        std::vector<PatternPoint> p;
        for (double fy : {0.12, 0.28})
            for (int i : {0, 2, 3, 4, 5, 7})
                p.push_back({(i + 0.5) / 8, fy, bars[i]});
        return p;
    }();
    return points;
}

// The seven bars of the ffmpeg `smptebars` source (75 % colours) in its upper part, clear of the
// square that crosses the lower band and of a control bar over the picture's foot.
inline const std::vector<PatternPoint>& smpteBars() {
    static const std::vector<PatternPoint> points = [] {
        const QRgb bars[7] = {0xbebebe, 0xbebe00, 0x00bebe, 0x00be00, 0xbe00be, 0xbe0000, 0x0000be};
        std::vector<PatternPoint> p;
        for (double fy : {0.2, 0.5})
            for (int i = 0; i < 7; ++i)
                p.push_back({(i + 0.5) / 7, fy, bars[i]});
        return p;
    }();
    return points;
}

// Where a point of the frame lands in the stage's upright picture, the picture shown in `box`
// (the surface's bounds on the stage). A quarter turn clockwise puts the frame's top edge on the
// right of the box and its left edge at the top.
inline QPoint stagePoint(const QRect& box, double fx, double fy, bool quarterTurn) {
    if (quarterTurn)
        return QPoint(int(box.x() + box.width() * (1 - fy)), int(box.y() + box.height() * fx));
    return QPoint(int(box.x() + box.width() * fx), int(box.y() + box.height() * fy));
}

// The points of the pattern the shot does not show (empty: the picture is the pattern).
inline QStringList patternMismatches(const QImage& shot, const QRect& box, bool quarterTurn,
                                     const std::vector<PatternPoint>& points = testCardBars(), int tolerance = 64) {
    QStringList bad;
    if (shot.isNull() || box.isEmpty())
        return {QStringLiteral("no picture")};
    for (const PatternPoint& p : points) {
        const QPoint at = stagePoint(box, p.fx, p.fy, quarterTurn);
        if (!shot.rect().contains(at)) {
            bad << QStringLiteral("(%1,%2) off the shot").arg(at.x()).arg(at.y());
            continue;
        }
        const QRgb c = shot.pixel(at);
        const bool near = std::abs(qRed(c) - qRed(p.rgb)) <= tolerance && std::abs(qGreen(c) - qGreen(p.rgb)) <= tolerance &&
                          std::abs(qBlue(c) - qBlue(p.rgb)) <= tolerance;
        if (!near)
            bad << QStringLiteral("(%1,%2) is #%3, not #%4")
                       .arg(at.x())
                       .arg(at.y())
                       .arg(c & 0xffffff, 6, 16, QLatin1Char('0'))
                       .arg(p.rgb & 0xffffff, 6, 16, QLatin1Char('0'));
    }
    return bad;
}

// Pixels of two shots that differ inside the box, beyond a small tolerance.
inline int differingPixels(const QImage& a, const QImage& b, const QRect& box, int tolerance = 8) {
    int n = 0;
    const QRect r = box & a.rect() & b.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++n;
        }
    return n;
}

// ---- sound ----

// Power of one frequency in mono samples against the signal's whole power (0 to 1): a pure tone
// at the frequency reads near 1, silence and other tones near 0.
inline double goertzelShare(const std::vector<int16_t>& s, int rate, double freq) {
    if (s.empty())
        return 0;
    const double k = 2 * std::cos(2 * M_PI * freq / rate);
    double s1 = 0, s2 = 0, energy = 0;
    for (int16_t v : s) {
        const double x = v / 32768.0;
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += x * x;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2; // |X(f)|^2
    return energy > 0 ? 2 * power / (double(s.size()) * energy) : 0;
}

// Blocks of a tenth of a second: how many carry sound, and how many of those carry the tone (most
// of their power at the frequency). Dropouts of a loaded machine cost blocks, not the verdict.
struct ToneBlocks {
    int sounding = 0, toned = 0;
};
inline ToneBlocks toneBlocks(const std::vector<int16_t>& s, int rate, double freq) {
    ToneBlocks r;
    const size_t n = size_t(rate / 10);
    for (size_t at = 0; at + n <= s.size(); at += n) {
        const std::vector<int16_t> block(s.begin() + std::ptrdiff_t(at), s.begin() + std::ptrdiff_t(at + n));
        double e = 0;
        for (int16_t v : block)
            e += double(v) * v;
        if (std::sqrt(e / double(n)) / 32768.0 < 0.005)
            continue;
        ++r.sounding;
        if (goertzelShare(block, rate, freq) > 0.5)
            ++r.toned;
    }
    return r;
}

// The sound one process plays into the fixture's sound server, recorded from its own stream's
// monitor (other tests share the null sink).
class SoundRecorder {
public:
    static constexpr int RATE = 44100;

    // The sound server's index of the process's playback stream, once it has one.
    static int streamOf(qint64 pid, const QHash<QString, QString>& env) {
        QProcess p;
        p.setProcessEnvironment(pulseEnv(env));
        p.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
        if (!p.waitForFinished(5000))
            return -1;
        int index = -1;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const QString t = l.trimmed();
            if (t.startsWith(QStringLiteral("Sink Input #")))
                index = t.mid(12).toInt();
            else if (t == QStringLiteral("application.process.id = \"%1\"").arg(pid))
                return index;
        }
        return -1;
    }
    // Waits up to maxMs for the stream, then records it for ms milliseconds; empty without one.
    static std::vector<int16_t> record(qint64 pid, const QHash<QString, QString>& env, int ms, int maxMs = 20000) {
        int index = -1;
        QElapsedTimer t;
        t.start();
        while ((index = streamOf(pid, env)) < 0 && t.elapsed() < maxMs)
            QThread::msleep(200);
        if (index < 0)
            return {};
        QProcess rec;
        rec.setProcessEnvironment(pulseEnv(env));
        rec.start(QStringLiteral("parec"), {QStringLiteral("--monitor-stream=%1").arg(index), QStringLiteral("--raw"),
                                            QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                            QStringLiteral("--rate=%1").arg(RATE), QStringLiteral("--latency-msec=50")});
        if (!rec.waitForStarted(5000))
            return {};
        QByteArray bytes;
        QElapsedTimer r;
        r.start();
        while (r.elapsed() < ms && rec.state() == QProcess::Running) {
            rec.waitForReadyRead(100);
            bytes += rec.readAllStandardOutput();
        }
        rec.terminate();
        rec.waitForFinished(3000);
        std::vector<int16_t> s(size_t(bytes.size() / 2));
        std::memcpy(s.data(), bytes.constData(), s.size() * 2);
        return s;
    }
    static double rms(const std::vector<int16_t>& s) {
        double e = 0;
        for (int16_t v : s)
            e += double(v) * v;
        return s.empty() ? 0 : std::sqrt(e / double(s.size())) / 32768.0;
    }

private:
    static QProcessEnvironment pulseEnv(const QHash<QString, QString>& env) {
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"PULSE_SERVER", "XDG_RUNTIME_DIR"})
            pe.insert(QLatin1String(key), env.value(QLatin1String(key)));
        return pe;
    }
};

// ---- a server of the test's own ----

// A folder of files over plain HTTP on a free loopback port (descriptions the feed server does not
// serve, such as a broken SMIL set).
class FolderServer {
public:
    QTemporaryDir dir;
    QProcess process;
    QString base; // http://127.0.0.1:PORT

    bool start() {
        process.setProgram(QStringLiteral("python3"));
        process.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                              QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--directory"), dir.path()});
        process.start();
        QByteArray out;
        static const QRegularExpression re(QStringLiteral("port (\\d+)"));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && !re.match(QString::fromUtf8(out)).hasMatch() && process.waitForReadyRead(1000))
            out += process.readAllStandardOutput();
        const auto m = re.match(QString::fromUtf8(out));
        base = m.hasMatch() ? QStringLiteral("http://127.0.0.1:") + m.captured(1) : QString();
        return !base.isEmpty();
    }
    bool put(const QString& name, const QByteArray& body) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(body) == body.size();
    }
    ~FolderServer() {
        process.kill();
        process.waitForFinished(3000);
    }
};

} // namespace playback
