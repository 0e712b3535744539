/*
 * Sorts a source address into a Model::TYPE_ constant by running an ordered chain of tests in
 * recognize(), where the first match wins. The scheme, path segment and extension come from
 * rt::StreamAddress, and the hosts and marker that the tests compare with are normalised once in
 * the constructor. Broad tests stand after narrow ones, so moving a branch changes the answer for
 * addresses that fit several.
 */
#include "player/model/SourceRecognizer.h"
#include "platform/Platform.h"
#include "platform/media/StreamAddress.h"
#include "player/model/Model.h"

namespace fenmark::player {

SourceRecognizer::SourceRecognizer(QStringList metafileHosts, QString smilMarker)
    : marker_(smilMarker.trimmed().toLower()) {
    // Blank entries are dropped because an empty host would make the host test match on the path
    // alone. "A, ,b" leaves "a" and "b".
    for (const QString& h : metafileHosts) {
        const QString t = h.trimmed().toLower();
        if (!t.isEmpty())
            hosts_.append(t);
    }
}

SourceRecognizer SourceRecognizer::fromSettings() {
    auto* p = rt::Platform::currentOrNull();
    // With no hosts and an empty marker, neither the two BOSS types nor the marker test can match.
    if (!p)
        return SourceRecognizer({}, {});
    return SourceRecognizer(p->settings().value(METAFILE_HOSTS_SETTING).split(QLatin1Char(',')),
                            p->settings().value(SMIL_MARKER_SETTING));
}

QString SourceRecognizer::protocol(const QString& src) { return rt::StreamAddress::scheme(src); }

QString SourceRecognizer::firstPathSegment(const QString& src) { return rt::StreamAddress::firstPathSegment(src); }

QString SourceRecognizer::extension(const QString& src) { return rt::StreamAddress::extension(src); }

SourceRecognizer::Result SourceRecognizer::recognize(const QString& src) const {
    const QString proto = protocol(src);
    const QString segment = firstPathSegment(src);
    const QString ext = extension(src);
    const QString lower = src.toLower();

    static const QStringList allowed = {QStringLiteral("rtmp"), QStringLiteral("rtmpt"), QStringLiteral("rtmpte"),
                                        QStringLiteral("rtmpe"), QStringLiteral("http")};
    // An empty scheme passes, so relative addresses go on to the later tests.
    if (!proto.isEmpty() && !allowed.contains(proto))
        return {{}, Model::ERROR_INVALID_PROTOCOL};
    const bool rtmpFamily = proto.contains(QLatin1String("rtm"));
    if (rtmpFamily && segment != QLatin1String("live"))
        return {Model::TYPE_AMD_ONDEMAND, {}};
    if (rtmpFamily)
        return {Model::TYPE_AMD_LIVE, {}};

    const bool http = proto == QLatin1String("http");
    // Plain substring search: "/flash" also matches "/flash-live", so the caller compares the
    // whole segment as well.
    auto onMetafileHost = [&](const char* path) {
        for (const QString& h : hosts_)
            if (lower.contains(h + QLatin1String(path)))
                return true;
        return false;
    };
    const QString seg = segment.toLower();
    if (http && !segment.isNull() && onMetafileHost("/flash") &&
        (seg == QLatin1String("flash") || seg == QLatin1String("flash-live")))
        return {Model::TYPE_BOSS_STREAM, {}};
    if (http && !segment.isNull() && onMetafileHost("/download") && seg == QLatin1String("download"))
        return {Model::TYPE_BOSS_PROGRESSIVE, {}};
    // Must precede the general http answer below, which would take feeds as progressive files.
    if (http && (lower.contains(QLatin1String("genfeed.php")) || ext.isEmpty() || ext == QLatin1String("xml") ||
                 ext == QLatin1String("rss")))
        return {Model::TYPE_MEDIA_RSS, {}};
    // An empty marker is contained in every string, hence the guard.
    if (ext == QLatin1String("smil") ||
        (!marker_.isEmpty() && lower.contains(marker_) && lower.contains(QLatin1String("smil"))))
        return {Model::TYPE_MBR_SMIL, {}};
    if (http)
        return {Model::TYPE_AMD_PROGRESSIVE, {}};
    // Only addresses without a scheme get this far, such as "feed.xml" or "clip.mp4".
    if (ext == QLatin1String("rss") || ext == QLatin1String("xml"))
        return {Model::TYPE_MEDIA_RSS, {}};
    // "f4v" is the container's real name; "fv4" is kept as the older spelling addresses use.
    static const QStringList progressive = {QStringLiteral("flv"), QStringLiteral("mp4"), QStringLiteral("mov"),
                                            QStringLiteral("fv4"), QStringLiteral("f4v"), QStringLiteral("3gp")};
    if (progressive.contains(ext))
        return {Model::TYPE_AMD_PROGRESSIVE, {}};
    // Type and error are both set here, unlike the refused protocol, which leaves the type empty.
    return {Model::TYPE_UNRECOGNIZED, Model::ERROR_UNKNOWN_TYPE};
}

} // namespace fenmark::player
