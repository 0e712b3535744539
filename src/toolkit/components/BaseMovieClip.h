/*
 * Gives movie clips the shared stage hooks and the recursive clean-up.
 */
#pragma once
#include "toolkit/components/BaseDisplay.h"

namespace fenmark {

class BaseMovieClip : public BaseDisplay<rt::MovieClip> {
public:
    QString className() const override { return QStringLiteral("BaseMovieClip"); }
};

} // namespace fenmark
