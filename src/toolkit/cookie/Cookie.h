#pragma once
#include "platform/store/LocalStore.h"

#include <QJsonValue>
#include <QString>
#include <memory>
#include <vector>

namespace fenmark {

// One named object of the local store, opened by name and path (both lower-cased). There is one
// wrapper per store, name and path; every set is written through to the store at once, and a
// store that cannot read the object gives an empty one. The store is passed in by whoever owns
// it (the app context); a wrapper whose store has gone reads undefined and writes nothing.
class Cookie final {
    struct Key {
    private:
        Key() = default;
        friend class Cookie;
    };

public:
    // Only CREATE_COOKIE can make the key, so wrappers come from GET_COOKIE alone.
    Cookie(Key, rt::LocalStore& store, const QString& name, const QString& path);

    static std::shared_ptr<Cookie> GET_COOKIE(rt::LocalStore& store, const QString& name,
                                              const QString& path = QStringLiteral("/"));

    const QString& id() const { return _id; }
    const QString& path() const { return _path; }

    // The value as stored; undefined when the key is absent.
    QJsonValue getVar(const QString& key) const;
    // Stores and writes through; false when the value could not reach storage (it still reads back
    // in this session) or the store has gone.
    bool setVar(const QString& key, const QJsonValue& value);

private:
    static std::vector<std::shared_ptr<Cookie>>& _COOKIE_VECT();
    static std::shared_ptr<Cookie> FIND_COOKIE(rt::LocalStore& store, const QString& name,
                                               const QString& path = QStringLiteral("/"));
    static std::shared_ptr<Cookie> CREATE_COOKIE(rt::LocalStore& store, const QString& name,
                                                 const QString& path = QStringLiteral("/"));
    rt::LocalStore* liveStore() const;

    QString _id;
    QString _path;
    rt::LocalStore* _so;
    rt::OwnerRef _soLife;
};

} // namespace fenmark
