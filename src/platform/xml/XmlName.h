#pragma once
#include <QByteArray>
#include <QString>

namespace rt {

// What a feed reader looks for: a local name in any namespace, in no namespace, or in one namespace.
struct XmlName {
    enum Mode { AnyNamespace, NoNamespace, InNamespace };

    QByteArray local;
    Mode mode = AnyNamespace;
    QByteArray uri; // UTF-8, for InNamespace

    static XmlName any(const char *local) { return XmlName{QByteArray(local), AnyNamespace, {}}; }
    static XmlName none(const char *local) { return XmlName{QByteArray(local), NoNamespace, {}}; }
    static XmlName in(const QString &uri, const char *local) {
        return XmlName{QByteArray(local), InNamespace, uri.toUtf8()};
    }
};

} // namespace rt
