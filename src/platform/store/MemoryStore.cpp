#include "platform/store/MemoryStore.h"

namespace rt {

QJsonObject MemoryStore::data(const QString& name, const QString& path) {
    return objects_.value(keyOf(name, path));
}

bool MemoryStore::setValue(const QString& name, const QString& path, const QString& key,
                           const QJsonValue& value) {
    QJsonObject& obj = objects_[keyOf(name, path)];
    obj.insert(key, value); // an undefined value removes the key
    if (failWrites_)
        return false;
    ++writeCount_;
    return true;
}

bool MemoryStore::clear(const QString& name, const QString& path) {
    objects_.remove(keyOf(name, path));
    if (failWrites_)
        return false;
    ++writeCount_;
    return true;
}

} // namespace rt
