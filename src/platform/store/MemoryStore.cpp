#include "platform/store/MemoryStore.h"

namespace rt {

QJsonObject MemoryStore::data(const QString& name, const QString& path) {
    return objects_.value(keyOf(name, path));
}

bool MemoryStore::setValue(const QString& name, const QString& path, const QString& key,
                           const QJsonValue& value) {
    const QString k = keyOf(name, path);
    QJsonObject& obj = objects_[k];
    // As the file store: an unchanged value writes nothing unless the last write failed.
    if (!unsaved_.contains(k) && obj.value(key) == value)
        return true;
    obj.insert(key, value); // an undefined value removes the key
    return written(k);
}

bool MemoryStore::written(const QString& k) {
    if (failWrites_) {
        unsaved_.insert(k);
        return false;
    }
    unsaved_.remove(k);
    ++writeCount_;
    return true;
}

bool MemoryStore::clear(const QString& name, const QString& path) {
    const QString k = keyOf(name, path);
    if (!unsaved_.contains(k) && objects_.value(k).isEmpty())
        return true;
    objects_.remove(k);
    return written(k);
}

} // namespace rt
