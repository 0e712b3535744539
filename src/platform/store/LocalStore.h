#pragma once
#include "platform/core/Object.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace rt {

// The phone's local key-value store: named objects (a name and a path), each a map from key to
// value. Values are JSON values, so numbers stay numbers and text stays text between runs.
// Every change is written through before the call returns (a set that changes nothing writes
// nothing; after a failed write the next set writes the object again); a missing or unreadable
// object reads as empty, or as what could be salvaged from it. Derives from Object so that holders can tell when the store has gone.
class LocalStore : public Object {
public:
    ~LocalStore() override = default;

    // The object's whole data; empty when it does not exist, cannot be read or its name is refused.
    virtual QJsonObject data(const QString& name, const QString& path = QStringLiteral("/")) = 0;

    // Stores the value under the key (an undefined value removes the key) and writes the object
    // out. False when the change could not reach storage; it still holds for this session.
    virtual bool setValue(const QString& name, const QString& path, const QString& key,
                          const QJsonValue& value) = 0;

    // Empties the object on storage.
    virtual bool clear(const QString& name, const QString& path = QStringLiteral("/")) = 0;

    // The value under the key; undefined when the key is absent.
    QJsonValue value(const QString& name, const QString& path, const QString& key) {
        return data(name, path).value(key);
    }
    bool removeValue(const QString& name, const QString& path, const QString& key) {
        return setValue(name, path, key, QJsonValue(QJsonValue::Undefined));
    }
};

} // namespace rt
