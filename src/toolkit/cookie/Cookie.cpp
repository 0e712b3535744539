/*
 * Gives shared access to named objects in a local store through one static list of wrappers.
 * GET_COOKIE normalises the name and path, then reuses a matching wrapper or creates and lists a
 * new one. Reads and writes go through liveStore, so the raw store pointer is followed only while
 * its store is alive.
 */
#include "toolkit/cookie/Cookie.h"

#include <algorithm>

namespace fenmark {

Cookie::Cookie(Key, rt::LocalStore& store, const QString& name, const QString& path)
    : _id(name.toLower()), _path(path.toLower()), _so(&store), _soLife(&store) {}

std::vector<std::shared_ptr<Cookie>>& Cookie::_COOKIE_VECT() {
    // The list holds strong references, so a wrapper outlasts its callers until a later search
    // finds its store gone.
    static std::vector<std::shared_ptr<Cookie>> wrappers;
    return wrappers;
}

std::shared_ptr<Cookie> Cookie::GET_COOKIE(rt::LocalStore& store, const QString& name, const QString& path) {
    // Lower-casing has to come before the search, which compares exactly: "Prefs" and "prefs" then
    // share one wrapper.
    const QString id = name.toLower();
    const QString p = path.toLower();
    if (auto found = FIND_COOKIE(store, id, p))
        return found;
    auto made = CREATE_COOKIE(store, id, p);
    _COOKIE_VECT().push_back(made);
    return made;
}

std::shared_ptr<Cookie> Cookie::FIND_COOKIE(rt::LocalStore& store, const QString& name, const QString& path) {
    auto& list = _COOKIE_VECT();
    // Wrappers of stores that have gone are dropped, so a new store at the same address starts fresh.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return !c->_soLife.alive(); }),
               list.end());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Cookie& c = **it;
        if (c._so == &store && c._id == name && c._path == path)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<Cookie> Cookie::CREATE_COOKIE(rt::LocalStore& store, const QString& name, const QString& path) {
    return std::make_shared<Cookie>(Key(), store, name, path);
}

rt::LocalStore* Cookie::liveStore() const {
    return _soLife.alive() ? _so : nullptr;
}

QJsonValue Cookie::getVar(const QString& key) const {
    rt::LocalStore* so = liveStore();
    return so ? so->value(_id, _path, key) : QJsonValue(QJsonValue::Undefined);
}

bool Cookie::setVar(const QString& key, const QJsonValue& value) {
    rt::LocalStore* so = liveStore();
    return so && so->setValue(_id, _path, key, value);
}

} // namespace fenmark
