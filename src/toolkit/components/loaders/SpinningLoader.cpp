/*
 * Puts the shared indicator into a parent and turns it on each frame event of the document object.
 * addLoader() and removeLoader() work as a pair around _loaderAdded, and the parent and document
 * are held weakly, so the indicator keeps neither alive.
 */
#include "toolkit/components/loaders/SpinningLoader.h"
#include "art/Library.h"
#include "toolkit/control/AppContext.h"

namespace fenmark {

SpinningLoader::SpinningLoader(SingletonKey) { Library::instance().build(QStringLiteral("SpinningLoader"), *this); }

SpinningLoader::~SpinningLoader() = default;

std::shared_ptr<SpinningLoader> SpinningLoader::getInstance() {
    return AppContext::current().single<SpinningLoader>(
        [] { return std::make_shared<SpinningLoader>(SingletonKey{}); });
}

bool SpinningLoader::shown() const {
    // Someone else may have taken the indicator off its parent: then it is not shown any more.
    auto p = _currentParent.lock();
    // All three must hold: added, parent still alive, and still sitting in that parent.
    return _loaderAdded && p && parentPtr() == p.get();
}

void SpinningLoader::addLoader(const std::shared_ptr<rt::DisplayObjectContainer>& parent, double x, double y) {
    if (!parent)
        return;
    // While it is shown, a further call changes neither parent nor position.
    if (shown())
        return;
    if (_loaderAdded)
        unsubscribe(); // it was taken away behind our back; start over cleanly
    _loaderAdded = true;
    _currentParent = parent;
    parent->addChild(sharedDisplay());
    setPosition(x, y);
    // The document must be set before this call, otherwise the indicator appears but does not
    // turn.
    if (auto doc = _docClass.lock()) {
        doc->addEventListener(rt::Event::ENTER_FRAME, this, &SpinningLoader::animateLoader);
        _subscribedTo = doc;
    }
}

void SpinningLoader::removeLoader() {
    if (!_loaderAdded)
        return;
    _loaderAdded = false;
    unsubscribe();
    // If it has since moved to another parent, it is left there.
    if (auto p = _currentParent.lock(); p && parentPtr() == p.get())
        p->removeChild(this);
    _currentParent.reset();
}

void SpinningLoader::unsubscribe() {
    if (auto d = _subscribedTo.lock())
        d->removeEventListener(rt::Event::ENTER_FRAME, this, &SpinningLoader::animateLoader);
    _subscribedTo.reset();
}

void SpinningLoader::animateLoader(rt::Event&) {
    for (const char* n : {"whiteSpinner", "blackSpinner"})
        if (auto s = getChildByName(QString::fromLatin1(n)))
            s->setRotation(s->rotation() + 25);
}

} // namespace fenmark
