/*
 * Turns a SMIL document into a host name, a protocol and a list of renditions ordered by bit rate.
 * read() checks the root, takes the base address apart and then walks the video elements. It works
 * on local variables and fills the members only at its end, so a failed read leaves them as
 * reset() did. The helpers match elements by local name at whatever depth they sit.
 */
#include "player/controller/SmilParser.h"
#include "platform/xml/XmlDocument.h"
#include "player/model/SourceRecognizer.h"

#include <QRegularExpression>
#include <algorithm>

namespace fenmark::player {

namespace {

// Depth-first search for the first element of a local name in any namespace.
rt::XmlElement findFirst(const rt::XmlElement& from, const char* local) {
    for (const rt::XmlElement& c : from.children()) {
        if (c.localName() == QLatin1String(local))
            return c;
        if (auto f = findFirst(c, local))
            return f;
    }
    return {};
}

// Appends matches in document order. The children of a match are searched too, so nested matches
// are also found.
void collect(const rt::XmlElement& from, const char* local, std::vector<rt::XmlElement>& out) {
    for (const rt::XmlElement& c : from.children()) {
        if (c.localName() == QLatin1String(local))
            out.push_back(c);
        collect(c, local, out);
    }
}

// "10s" gives 10. Text that is not a number, a negative value, "inf" or "nan" gives 0, which
// VideoController::onLength treats as no stated length.
double seconds(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('s')))
        text.chop(1);
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

void SmilParser::reset() {
    hostName_.clear();
    protocol_.clear();
    dsi_.reset();
}

int SmilParser::read(const rt::XmlDocument& doc, QString& why) {
    const rt::XmlElement root = doc.root();
    if (root.localName() != QLatin1String("smil")) {
        why = QStringLiteral("root element is not smil");
        return ERROR_BAD_XML;
    }
    QString base;
    std::vector<rt::XmlElement> metas;
    collect(root, "meta", metas);
    for (const auto& m : metas)
        if (m.hasAttribute("base")) {
            base = m.attribute("base").trimmed();
            break;
        }
    const QString protocol = SourceRecognizer::protocol(base);
    static const QStringList rtmpFamily = {QStringLiteral("rtmp"), QStringLiteral("rtmpt"), QStringLiteral("rtmpe"),
                                           QStringLiteral("rtmpte")};
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9.\\-\\[\\]:]+/[^\\s?#]+$"));
    QString host = base.mid(protocol.size() + 3);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (!rtmpFamily.contains(protocol) || !base.mid(protocol.size()).startsWith(QLatin1String("://")) ||
        !hostForm.match(host).hasMatch()) {
        why = QStringLiteral("no rtmp base of the form scheme://host/application");
        return ERROR_BAD_XML;
    }

    auto set = std::make_shared<rt::StreamSet>();
    if (auto sw = findFirst(root, "switch"); sw && sw.hasAttribute("dur"))
        set->length = seconds(sw.attribute("dur"));
    std::vector<rt::XmlElement> videos;
    collect(root, "video", videos);
    for (const auto& v : videos) {
        rt::StreamSetItem s;
        s.name = v.attribute("src").trimmed();
        bool ok = false;
        const double bps = v.attribute("system-bitrate").toDouble(&ok);
        // One unusable video rejects the whole description; it is not skipped.
        if (s.name.isEmpty() || s.name.contains(QLatin1String("://")) || s.name.contains(QLatin1Char(' ')) || !ok ||
            !std::isfinite(bps) || bps <= 0) {
            why = QStringLiteral("a video without a stream name or a bit rate");
            return ERROR_BAD_XML;
        }
        s.bitrate = bps / 1000;
        // toInt() gives 0 for a missing or non-numeric size.
        s.width = std::clamp(v.attribute("width").toInt(), 0, 16384);
        s.height = std::clamp(v.attribute("height").toInt(), 0, 16384);
        set->streams.push_back(s);
    }
    if (set->streams.empty()) {
        why = QStringLiteral("no video in the description");
        return ERROR_BAD_XML;
    }
    // Renditions of equal bit rate keep their document order; index 0 is the lowest.
    std::stable_sort(set->streams.begin(), set->streams.end(),
                     [](const auto& a, const auto& b) { return a.bitrate < b.bitrate; });
    hostName_ = host;
    protocol_ = protocol;
    dsi_ = set;
    return 0;
}

} // namespace fenmark::player
