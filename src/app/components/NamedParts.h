#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"

#include <memory>

namespace fenmark {

// The named part the art gives, or a fresh one in its place when the art has none, so a page
// never addresses a missing child.
inline std::shared_ptr<rt::TextField> ensureText(rt::DisplayObjectContainer& parent, const QString& name) {
    if (auto t = parent.child<rt::TextField>(name))
        return t;
    auto t = std::make_shared<rt::TextField>();
    t->setName(name);
    t->setMultiline(true);
    t->setWordWrap(true);
    parent.addChild(t);
    return t;
}

inline std::shared_ptr<rt::MovieClip> ensureClip(rt::DisplayObjectContainer& parent, const QString& name) {
    if (auto c = parent.child<rt::MovieClip>(name))
        return c;
    auto c = std::make_shared<rt::MovieClip>();
    c->setName(name);
    parent.addChild(c);
    return c;
}

} // namespace fenmark
