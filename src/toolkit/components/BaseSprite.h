/*
 * Gives plain sprites the shared stage hooks and recursive clean-up.
 */
#pragma once
#include "toolkit/components/BaseDisplay.h"

namespace fenmark {

class BaseSprite : public BaseDisplay<rt::Sprite> {
public:
    QString className() const override { return QStringLiteral("BaseSprite"); }
};

} // namespace fenmark
