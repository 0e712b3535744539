/*
 * Lets gtest print Qt strings, string lists and JSON values as text in its failure messages.
 */
#pragma once
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable gtest failure output for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join("|").toStdString() << ']';
}
inline void PrintTo(const QJsonValue& v, std::ostream* os) {
    // QJsonDocument needs an array or object as its root, so other values are wrapped: 5 prints as
    // [5].
    if (v.isUndefined())
        *os << "undefined";
    else
        *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}
