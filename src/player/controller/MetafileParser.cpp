/*
 * Reads the connection details of an RTMP stream from a small XML document. Host and stream are
 * required, protocol and live are optional but checked when given. The fields are assigned only
 * after every check has passed, so a refused document never leaves a mix of old and new values.
 */
#include "player/controller/MetafileParser.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

namespace fenmark::player {

namespace {
// The comparison is exact, so the caller lowers the case and trims first.
bool isRtmpFamily(const QString& p) {
    return p == QLatin1String("rtmp") || p == QLatin1String("rtmpt") || p == QLatin1String("rtmpe") ||
           p == QLatin1String("rtmpte");
}
} // namespace

void MetafileParser::reset() {
    hostName_.clear();
    streamName_.clear();
    protocol_.clear();
    connectAuth_.clear();
    playAuth_.clear();
    isLive_ = false;
}

int MetafileParser::read(const rt::XmlDocument& doc, QString& why) {
    const rt::XmlElement root = doc.root();
    if (!root.is(rt::XmlName::none("streamMetafile"))) {
        why = QStringLiteral("root element is not streamMetafile");
        return ERROR_XML_NOT_BOSS;
    }
    auto text = [&](const char* name) { return root.childText(rt::XmlName::none(name)).trimmed(); };

    // host[:port]/application[/more]: a name, no scheme, no spaces, a non-empty application.
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9.\\-\\[\\]:]+(:[0-9]{1,5})?/[^\\s?#]+$"));
    const QString host = text("host");
    if (!hostForm.match(host).hasMatch() || host.contains(QLatin1String("//"))) {
        why = QStringLiteral("host missing or not host/application");
        return ERROR_XML_NOT_BOSS;
    }
    const QString stream = text("stream");
    if (stream.isEmpty() || stream.contains(QRegularExpression(QStringLiteral("\\s")))) {
        why = QStringLiteral("stream missing");
        return ERROR_XML_NOT_BOSS;
    }
    // "RTMP, RTMPT" becomes "rtmp,rtmpt". An empty entry, as in "rtmp,", is refused because it
    // matches no protocol, but a wholly empty value is accepted.
    const QString protocol = text("protocol").toLower().remove(QLatin1Char(' '));
    if (!protocol.isEmpty()) {
        for (const QString& p : protocol.split(QLatin1Char(',')))
            if (!isRtmpFamily(p.trimmed())) {
                why = QStringLiteral("protocol not of the RTMP family");
                return ERROR_XML_NOT_BOSS;
            }
    }
    const QString live = text("live").toLower();
    if (!live.isEmpty() && live != QLatin1String("true") && live != QLatin1String("false")) {
        why = QStringLiteral("live is neither true nor false");
        return ERROR_XML_NOT_BOSS;
    }
    hostName_ = host;
    streamName_ = stream;
    protocol_ = protocol;
    // A missing or empty element means not live.
    isLive_ = live == QLatin1String("true");
    connectAuth_ = text("connectAuth");
    playAuth_ = text("playAuth");
    return 0;
}

} // namespace fenmark::player
