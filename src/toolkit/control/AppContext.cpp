/*
 * Maintains a per-thread chain of contexts: constructing one makes it current, and destroying the
 * current one restores its predecessor.
 */
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

namespace {
thread_local AppContext* currentContext = nullptr;
}

AppContext::AppContext(rt::Platform& platform) : platform_(platform) {
    previous_ = currentContext;
    currentContext = this;
}

AppContext::~AppContext() {
    // Erasing drops only the map's reference, so an instance still held elsewhere lives on.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        singles_.erase(*it);
    if (currentContext == this)
        currentContext = previous_;
}

AppContext& AppContext::current() {
    if (!currentContext)
        throw std::logic_error("no app context");
    return *currentContext;
}

AppContext* AppContext::currentOrNull() { return currentContext; }

} // namespace fenmark
