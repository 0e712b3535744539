#pragma once
#include <QString>
#include <QStringList>

namespace fenmark::player {

// Tells from a source address alone which kind of source the player was given, and refuses the
// protocols it cannot play. The metafile hosts and the SMIL service marker are build settings.
class SourceRecognizer {
public:
    // Settings keys (comma-separated host domains; one marker word).
    static inline const QString METAFILE_HOSTS_SETTING = QStringLiteral("metafileHosts");
    static inline const QString SMIL_MARKER_SETTING = QStringLiteral("smilServiceMarker");

    struct Result {
        QString type;  // a Model::TYPE_ constant; empty with ERROR_INVALID_PROTOCOL
        QString error; // a Model::ERROR_ constant, or empty
    };

    SourceRecognizer(QStringList metafileHosts, QString smilMarker);
    // From the current platform's settings (none without a platform).
    static SourceRecognizer fromSettings();

    Result recognize(const QString& src) const;

    // The address's scheme by RFC 3986 (a letter, then letters, digits, "+", "-", "."; ending at
    // the first ":" before any "/", "?" or "#"), lower-cased; empty for a relative address.
    static QString protocol(const QString& src);
    // The fourth piece of the address cut at every "/"; null when there are fewer.
    static QString firstPathSegment(const QString& src);
    // After the last "." of the address up to its query or fragment (all of it without a "."), lower-cased.
    static QString extension(const QString& src);

    const QStringList& metafileHosts() const { return hosts_; }
    const QString& smilMarker() const { return marker_; }

private:
    QStringList hosts_;
    QString marker_;
};

} // namespace fenmark::player
