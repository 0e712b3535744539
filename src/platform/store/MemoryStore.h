#pragma once
#include "platform/store/LocalStore.h"

#include <QHash>
#include <QSet>

namespace rt {

// In-memory store for tests. Can be told to fail writes, as a full or read-only disk would.
class MemoryStore final : public LocalStore {
public:
    QJsonObject data(const QString& name, const QString& path = QStringLiteral("/")) override;
    bool setValue(const QString& name, const QString& path, const QString& key,
                  const QJsonValue& value) override;
    bool clear(const QString& name, const QString& path = QStringLiteral("/")) override;

    void setFailWrites(bool fail) { failWrites_ = fail; }
    // Number of successful writes, so tests can see that every change was written through and an
    // unchanged set wrote nothing.
    int writeCount() const { return writeCount_; }

private:
    static QString keyOf(const QString& name, const QString& path) { return path + QChar(0) + name; }
    bool written(const QString& key);

    QHash<QString, QJsonObject> objects_;
    QSet<QString> unsaved_; // objects whose last write failed
    bool failWrites_ = false;
    int writeCount_ = 0;
};

} // namespace rt
