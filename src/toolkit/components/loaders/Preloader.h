#pragma once
#include "toolkit/data/loader/LoaderData.h"

#include "platform/display/Sprite.h"

namespace fenmark {

// Base of the single-item loaders. Each offers its own load for its own record type.
class Preloader : public rt::Sprite {
public:
    QString className() const override { return QStringLiteral("Preloader"); }
    // Throws std::logic_error: the single-item loaders do not take a general record.
    virtual void loader(const LoaderDataPtr& data);
};

} // namespace fenmark
