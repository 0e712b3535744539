#pragma once
#include <QList>
#include <QVariant>

namespace fenmark {

// Content rows travel as ordered lists of fields, in the field order that their feed's reader fixes.
using FeedRow = QVariantList;
using FeedRows = QList<FeedRow>;

} // namespace fenmark
